# The message catalogue: data/catalogue/*.txt compiled by velkorix-res into
# ORK{CUR}.RES beside the programs, and the same block appended to the
# executables that ask for it with vx_append_catalogue(target). The texts the
# POSIX build adds (host_texts.txt) are compiled into the catalogue library instead.

file(GLOB VX_CATALOGUE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/catalogue/*.txt)
list(REMOVE_ITEM VX_CATALOGUE_SOURCES ${CMAKE_SOURCE_DIR}/data/catalogue/host_texts.txt)
list(SORT VX_CATALOGUE_SOURCES)
set(VX_CATALOGUE_FILE "${CMAKE_BINARY_DIR}/ORK{CUR}.RES")

add_custom_command(OUTPUT ${VX_CATALOGUE_FILE}
  COMMAND velkorix-res compile ${VX_CATALOGUE_FILE} ${VX_CATALOGUE_SOURCES}
  DEPENDS velkorix-res ${VX_CATALOGUE_SOURCES}
  COMMENT "Compiling the message catalogue"
  VERBATIM)
add_custom_target(vx_catalogue_file ALL DEPENDS ${VX_CATALOGUE_FILE})

# Appends the catalogue block to the target's executable after every link.
# The link depends on the .RES file, so a changed catalogue source relinks
# the target and appends the new block.
function(vx_append_catalogue target)
  add_dependencies(${target} vx_catalogue_file)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${VX_CATALOGUE_FILE})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND velkorix-res append ${VX_CATALOGUE_FILE} $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()

# The test programs that carry the block are declared after this file is
# read, so they get it once the whole tree is configured.
function(vx_append_catalogue_to_test_programs)
  foreach(program IN ITEMS catalogue-probe catalogue-probe-bss)
    if(TARGET ${program})
      vx_append_catalogue(${program})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL vx_append_catalogue_to_test_programs)
