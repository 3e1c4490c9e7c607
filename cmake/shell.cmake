# The shell itself, with the message catalogue appended to its executable.
add_executable(velkorix ${CMAKE_SOURCE_DIR}/src/shell/main.cpp)
target_link_libraries(velkorix PRIVATE vx_shell)
if(NOT VX_SANITIZE AND NOT VX_FUZZ)
  # Its C++ runtime linked in: binding libstdc++'s symbols at start took
  # about a third of the time to the first frame.
  target_link_options(velkorix PRIVATE -static-libstdc++ -static-libgcc)
endif()
vx_append_catalogue(velkorix)
