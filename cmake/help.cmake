# Help files compiled by velkorix-hc: ORK_HELP.HLP, the help of the built-in
# commands, beside the programs; the demo's DEMO.HLP in build/examples/,
# whose contents `make run` copies beside the demo menu.

function(vx_help_file output source)
  cmake_parse_arguments(VX "" "MENU" "" ${ARGN})
  set(menu_option "")
  set(inputs ${CMAKE_SOURCE_DIR}/${source})
  if(VX_MENU)
    set(menu_option --menu ${CMAKE_SOURCE_DIR}/${VX_MENU})
    list(APPEND inputs ${CMAKE_SOURCE_DIR}/${VX_MENU})
  endif()
  get_filename_component(directory ${output} DIRECTORY)
  file(MAKE_DIRECTORY ${directory})
  add_custom_command(OUTPUT ${output}
    COMMAND velkorix-hc ${menu_option} ${CMAKE_SOURCE_DIR}/${source} ${output}
    DEPENDS velkorix-hc ${inputs}
    COMMENT "Compiling the help file ${source}"
    VERBATIM)
  get_filename_component(name ${output} NAME_WE)
  add_custom_target(vx_help_${name} ALL DEPENDS ${output})
endfunction()

vx_help_file(${CMAKE_BINARY_DIR}/ORK_HELP.HLP data/help/ORK_HELP.HTX)
vx_help_file(${CMAKE_BINARY_DIR}/examples/DEMO.HLP examples/DEMO.HTX MENU examples/DEMO.MNU)

# The demo's scratch copy gets ORK_HELP.HLP too: F1 on a built-in item, and
# the demo's link to it, look in the current directory first.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/examples/ORK_HELP.HLP
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_BINARY_DIR}/ORK_HELP.HLP
          ${CMAKE_BINARY_DIR}/examples/ORK_HELP.HLP
  DEPENDS ${CMAKE_BINARY_DIR}/ORK_HELP.HLP
  VERBATIM)
add_custom_target(vx_help_demo_copy ALL DEPENDS ${CMAKE_BINARY_DIR}/examples/ORK_HELP.HLP)

# F1 looks for ORK_HELP.HLP along PATH: it is installed beside the programs.
include(GNUInstallDirs)
install(FILES ${CMAKE_BINARY_DIR}/ORK_HELP.HLP DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/examples/DEMO.HLP
        DESTINATION ${CMAKE_INSTALL_DATADIR}/velkorix/examples)
# A build of the programs alone (`make run`) makes the help files too.
if(TARGET vx_programs)
  add_dependencies(vx_programs vx_help_ORK_HELP vx_help_DEMO vx_help_demo_copy)
endif()
