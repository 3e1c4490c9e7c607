#include "toolkit/static_text.h"

namespace vx {

StaticText::StaticText(const Rect& bounds, std::string text) : View(bounds), text(std::move(text)) {
    growMode |= gfGrowHiX;
}

const Palette& StaticText::getPalette() const {
    static const Palette palette{6};
    return palette;
}

std::vector<WrappedRow> WrapStaticText(std::string_view text, int width, int maxRows) {
    std::vector<WrappedRow> rows;
    if (width <= 0) return rows;
    const size_t n = text.size();
    auto isBreak = [&](size_t i) { return text[i] == '\r' || text[i] == '\n'; };
    size_t p = 0;
    bool centred = false;
    while (p < n && int(rows.size()) < maxRows) {
        // The longest run of whole words that fits; a word longer than the
        // row is cut at the row's end. The centring mark takes no column and
        // starts no row: it centres the rest of its line.
        size_t end = p;
        int shown = 0;
        while (end < n && !isBreak(end) && (shown < width || text[end] == kCenterMark)) {
            if (text[end] != kCenterMark) ++shown;
            ++end;
        }
        if (end < n && !isBreak(end) && text[end] != ' ') {
            size_t blank = end;
            while (blank > p && text[blank - 1] != ' ') --blank;
            // A word wider than the row (a long path) breaks after a '/'.
            if (blank == p) {
                size_t slash = end;
                while (slash > p + 1 && text[slash - 1] != '/') --slash;
                if (slash > p + 1) blank = slash;
            }
            if (blank > p) end = blank;
        }
        std::string row;
        for (size_t i = p; i < end; ++i) {
            if (text[i] == kCenterMark)
                centred = true;
            else
                row.push_back(text[i]);
        }
        while (!row.empty() && row.back() == ' ') row.pop_back();
        rows.push_back({row, centred});
        p = end;
        while (p < n && text[p] == ' ') ++p;
        if (p < n && isBreak(p)) {
            centred = false;
            if (text[p] == '\r' && p + 1 < n && text[p + 1] == '\n') ++p;
            ++p;
        }
    }
    return rows;
}

void StaticText::draw() {
    const uint8_t color = mapColor(1);
    const std::vector<WrappedRow> rows = WrapStaticText(text, size.x, size.y);
    for (int y = 0; y < size.y; ++y) {
        DrawBuffer line(size.x);
        line.moveChar(0, ' ', color, size.x);
        if (y < int(rows.size())) {
            const WrappedRow& row = rows[size_t(y)];
            const int x = row.centred ? (size.x - int(row.text.size())) / 2 : 0;
            line.moveStr(x, row.text, color);
        }
        writeLine(0, y, size.x, 1, line);
    }
}

}  // namespace vx
