/*
 * Composes a line of cells, with each writer clipping at both ends so that a caller may pass an
 * indent outside the line. Text that starts left of cell 0 still advances the position, which
 * keeps its visible rest in the right column. The two-colour writer and CStrLen both leave '~' out
 * of their counts, so a caption's measured and drawn widths agree unless the right end cuts it.
 */
#include "toolkit/draw_buffer.h"

#include <algorithm>

namespace vx {

void DrawBuffer::moveChar(int indent, uint8_t ch, uint8_t attr, int count) {
    const int end = std::min(width(), indent + std::max(count, 0));
    for (int i = std::max(indent, 0); i < end; ++i) {
        Cell& cell = cells_[size_t(i)];
        if (ch != 0) cell.ch = ch;
        if (attr != 0) cell.attr = attr;
    }
}

int DrawBuffer::moveStr(int indent, std::string_view text, uint8_t attr) {
    int written = 0;
    for (char c : text) {
        const int i = indent + written;
        if (i >= width()) break;
        if (i >= 0) {
            cells_[size_t(i)].ch = uint8_t(c);
            if (attr != 0) cells_[size_t(i)].attr = attr;
        }
        // Cells left of 0 count too: "abcd" at indent -2 stores c and d but returns 4.
        ++written;
    }
    return written;
}

int DrawBuffer::moveCStr(int indent, std::string_view text, uint16_t attrs) {
    const uint8_t colours[2] = {uint8_t(attrs & 0xFF), uint8_t(attrs >> 8)};
    int which = 0;
    int written = 0;
    for (char c : text) {
        if (c == '~') {
            which ^= 1;
            continue;
        }
        const int i = indent + written;
        if (i >= width()) break;
        // Unlike in moveStr, an attribute of 0 is stored as it is.
        if (i >= 0) cells_[size_t(i)] = Cell{uint8_t(c), colours[which]};
        ++written;
    }
    return written;
}

void DrawBuffer::moveBuf(int indent, const Cell* cells, int count) {
    for (int k = 0; k < count; ++k) {
        const int i = indent + k;
        if (i >= width()) break;
        if (i >= 0) cells_[size_t(i)] = cells[k];
    }
}

void DrawBuffer::putChar(int indent, uint8_t ch) {
    if (indent >= 0 && indent < width()) cells_[size_t(indent)].ch = ch;
}

void DrawBuffer::putAttribute(int indent, uint8_t attr) {
    if (indent >= 0 && indent < width()) cells_[size_t(indent)].attr = attr;
}

int CStrLen(std::string_view text) {
    return int(std::count_if(text.begin(), text.end(), [](char c) { return c != '~'; }));
}

}  // namespace vx
