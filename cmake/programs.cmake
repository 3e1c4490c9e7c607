# The suite's stand-alone programs, each from programs/<dir>/*.cpp, linked to
# the layers it names.
function(vx_program name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/programs/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN})
endfunction()

vx_program(velkorix-res rescomp vx_catalogue)
vx_program(velkorix-cmd cmd vx_exec)
vx_program(velkorix-hc helpc vx_help vx_menulang)
vx_program(velkorix-fontgen fontgen vx_platform)
