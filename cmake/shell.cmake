# The shell itself, with the message catalogue appended to its executable.
add_executable(velkorix ${CMAKE_SOURCE_DIR}/src/shell/main.cpp)
target_link_libraries(velkorix PRIVATE vx_shell)
vx_append_catalogue(velkorix)
