# The shell itself, with the message catalogue appended to its executable.
add_executable(velkorix ${CMAKE_SOURCE_DIR}/src/shell/main.cpp)
target_link_libraries(velkorix PRIVATE vx_shell)
if(NOT VX_SANITIZE AND NOT VX_FUZZ)
  # Its C++ runtime linked in: binding libstdc++'s symbols at start took
  # about a third of the time to the first frame.
  target_link_options(velkorix PRIVATE -static-libstdc++ -static-libgcc)
endif()
vx_append_catalogue(velkorix)

# What `make run` builds and `make install` installs: the programs and the
# catalogue, none of the tests. The installed shell finds its catalogue in
# itself, or in share/velkorix beside bin (kInstalledDataDirectory).
include(GNUInstallDirs)
add_custom_target(vx_programs)
add_dependencies(vx_programs vx_catalogue_file)
foreach(program IN ITEMS velkorix velkorix-cmd velkorix-hc velkorix-res)
  if(TARGET ${program})
    add_dependencies(vx_programs ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(FILES ${VX_CATALOGUE_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/velkorix)
file(GLOB vx_examples CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples/*)
install(FILES ${vx_examples} DESTINATION ${CMAKE_INSTALL_DATADIR}/velkorix/examples)
file(GLOB vx_man_pages CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/man/*.1)
install(FILES ${vx_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
