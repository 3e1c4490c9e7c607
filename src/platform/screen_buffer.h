// The screen as the toolkit sees it: a grid of cells, each a CP437 code and
// a PC attribute byte (low nibble foreground, high nibble background).
#pragma once

#include <cstdint>
#include <vector>

namespace vx {

struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct CursorState {
    int x = 0;
    int y = 0;
    bool visible = false;
    bool block = false;  // insert mode shows a block cursor
    friend bool operator==(const CursorState&, const CursorState&) = default;
};

class ScreenBuffer {
  public:
    ScreenBuffer() = default;
    ScreenBuffer(int width, int height) { resize(width, height); }

    void resize(int width, int height) {
        width_ = width > 0 ? width : 0;
        height_ = height > 0 ? height : 0;
        cells_.assign(size_t(width_) * size_t(height_), Cell{});
    }
    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Out-of-range reads give a blank cell, out-of-range writes are dropped.
    Cell at(int x, int y) const { return contains(x, y) ? cells_[index(x, y)] : Cell{}; }
    void put(int x, int y, Cell cell) {
        if (contains(x, y)) cells_[index(x, y)] = cell;
    }
    void fill(Cell cell) { cells_.assign(cells_.size(), cell); }

    CursorState cursor;

    friend bool operator==(const ScreenBuffer&, const ScreenBuffer&) = default;

  private:
    size_t index(int x, int y) const { return size_t(y) * size_t(width_) + size_t(x); }
    int width_ = 0;
    int height_ = 0;
    std::vector<Cell> cells_;
};

}  // namespace vx
