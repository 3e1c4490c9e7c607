// Turns a screen into the bytes that make the terminal show it. Pure: it
// compares the previous frame with the new one and writes only what
// changed, so that the driver can flush a frame in one write.
#pragma once

#include <cstdint>
#include <string>

#include "platform/screen_buffer.h"
#include "platform/screen_kind.h"

namespace vx {

// Colour, black-and-white (grey levels only) or monochrome (normal, bold,
// reverse, underline and hidden; never a colour), as ScreenKind says.
struct RenderOptions {
    ScreenKind kind = ScreenKind::Color;
    bool utf8 = true;          // otherwise CP437 codes are drawn as ASCII look-alikes
    bool cursorShape = true;   // the terminal understands DECSCUSR (CSI n SP q)
    bool linuxCursor = false;  // the Linux console's own cursor-size sequence instead
};

// Bytes that update a terminal showing `previous` (its cells and cursor) to
// show `next`. Without a previous frame, or when the size differs, every
// cell is written (a full repaint).
std::string RenderFrame(const ScreenBuffer* previous, const ScreenBuffer& next,
                        const RenderOptions& options);

// The SGR sequence (ESC [ … m) that selects a PC attribute byte.
std::string AttributeSgr(uint8_t attr, ScreenKind kind);

}  // namespace vx
