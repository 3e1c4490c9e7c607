# The ROM character shapes that big letters are drawn with, generated at
# build time from an 8 x 8 console font of the system (Debian ships them in
# console-setup-linux; the Makefile installs it). gzip, which every Debian
# system has, unpacks the font; velkorix-fontgen writes the table. With
# VX_ROM_FONT empty or naming no file the build still succeeds, and the shell
# refuses big letters with a message.
set(VX_ROM_FONT /usr/share/consolefonts/Uni2-VGA8.psf.gz CACHE FILEPATH
  "8 x 8 PSF console font (.psf or .psf.gz) for big letters; empty for none")

set(vx_rom_font_dir ${CMAKE_BINARY_DIR}/generated)
set(vx_rom_font_source ${vx_rom_font_dir}/built_rom_font.cpp)
file(MAKE_DIRECTORY ${vx_rom_font_dir})
set(vx_rom_font_depends velkorix-fontgen ${CMAKE_SOURCE_DIR}/cmake/rom_font_step.cmake)
set(vx_rom_font_input "")
if(VX_ROM_FONT AND EXISTS "${VX_ROM_FONT}")
  set(vx_rom_font_input ${VX_ROM_FONT})
  list(APPEND vx_rom_font_depends ${VX_ROM_FONT})
  message(STATUS "Big letters: shapes from ${VX_ROM_FONT}")
else()
  message(STATUS "Big letters: no console font at '${VX_ROM_FONT}'; the shell will refuse them")
endif()
find_program(VX_GZIP gzip)

add_custom_command(OUTPUT ${vx_rom_font_source}
  COMMAND ${CMAKE_COMMAND} -DFONT=${vx_rom_font_input} -DGZIP=${VX_GZIP}
          -DGENERATOR=$<TARGET_FILE:velkorix-fontgen> -DOUTPUT=${vx_rom_font_source}
          -P ${CMAKE_SOURCE_DIR}/cmake/rom_font_step.cmake
  DEPENDS ${vx_rom_font_depends}
  COMMENT "Generating the ROM character shapes"
  VERBATIM)
target_sources(vx_dialogs PRIVATE ${vx_rom_font_source})
