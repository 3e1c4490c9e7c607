// The ROM character shapes the build generated from the system's 8 x 8
// console font (cmake/rom_font.cmake); the source is not kept in the tree.
#pragma once

#include "platform/rom_font.h"

namespace vx {

// Null when the build found no font: big letters are then refused.
const RomGlyphs* BuiltRomGlyphs();

}  // namespace vx
