// One line of cells that a view composes before writing it to the screen
// with View::writeLine. Writes past the end are dropped.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/screen_buffer.h"

namespace vx {

inline constexpr int kMaxLineWidth = 512;

class DrawBuffer {
  public:
    explicit DrawBuffer(int width = kMaxLineWidth) : cells_(size_t(width > 0 ? width : 0)) {}

    int width() const { return int(cells_.size()); }
    const Cell* data() const { return cells_.data(); }
    Cell at(int indent) const {
        return indent >= 0 && indent < width() ? cells_[size_t(indent)] : Cell{};
    }

    // `count` copies of `ch` in `attr`; a 0 character or a 0 attribute keeps
    // what the cells hold.
    void moveChar(int indent, uint8_t ch, uint8_t attr, int count);
    // Returns the number of cells written. An attribute of 0 keeps the cells'.
    int moveStr(int indent, std::string_view text, uint8_t attr);
    // The two-colour writer: each '~' switches between the low byte of
    // `attrs` (normal) and its high byte (highlight, the hot key); the '~'
    // themselves take no cell. Returns the number of cells written.
    int moveCStr(int indent, std::string_view text, uint16_t attrs);
    void moveBuf(int indent, const Cell* cells, int count);
    void putChar(int indent, uint8_t ch);
    void putAttribute(int indent, uint8_t attr);

  private:
    std::vector<Cell> cells_;
};

// Width of a caption on screen: its length without the '~' marks.
int CStrLen(std::string_view text);

}  // namespace vx
