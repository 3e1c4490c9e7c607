/*
 * Compares two screens cell by cell and builds the escape sequences and characters that turn one
 * into the other. RenderFrame walks the rows and hands each cell to be drawn to a FrameWriter,
 * which remembers where the terminal's cursor stands and which pen is active, and writes a move or
 * an attribute change only when one is needed. PenOf turns an attribute byte into that pen for the
 * screen kind. The cursor is placed last, because drawing cells moves it.
 */
#include "platform/render_screen.h"

#include <algorithm>

#include "platform/cp437.h"

namespace vx {
namespace {

// DOS colour order (black, blue, green, cyan, red, magenta, brown, grey) to
// ANSI order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int kDosToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Black-and-white keeps the four grey levels: black, dark grey, light grey
// and white.
uint8_t GreyLevel(uint8_t colour) {
    // Black and dark grey stay as they are; other colours keep only their brightness, so 4 becomes
    // 7 and 12 becomes 15.
    if (colour == 0 || colour == 8) return colour;
    return colour & 8 ? 15 : 7;
}

void AppendNumber(std::string& out, int value) {
    out += std::to_string(value);
}

// One SGR state as the terminal holds it; colour kinds use fg and bg, the
// monochrome kind the flag set.
struct Pen {
    // -1 means unknown and equals no value PenOf sets, so the first cell after a default Pen
    // writes its attributes in full.
    int fg = -1, bg = -1;
    int mono = -1;
    friend bool operator==(const Pen&, const Pen&) = default;
};

enum MonoFlags { kBold = 1, kUnderline = 2, kReverse = 4, kHidden = 8 };

// The order of the tests matters: 0x08 is hidden despite its bold bit, 0x70 is reverse, 0x09 is
// underlined and bold, and 0x17 falls through to normal. Bit 7 is ignored.
int MonoFlagsOf(uint8_t attr) {
    const int fg = attr & 7, bg = (attr >> 4) & 7;
    const int bold = attr & 8 ? kBold : 0;
    if (fg == 0 && bg == 0) return kHidden;
    if (bg != 0 && fg == 0) return kReverse | bold;
    if (bg == 7) return kReverse | bold;
    if (fg == 1) return kUnderline | bold;
    return bold;
}

Pen PenOf(uint8_t attr, ScreenKind kind) {
    Pen pen;
    if (kind == ScreenKind::Mono) {
        pen.mono = MonoFlagsOf(attr);
        return pen;
    }
    // Bit 7 gives a bright background here. For colour 0x1E, foreground 14 becomes 90 + 3 = 93 and
    // background 1 becomes 40 + 4 = 44.
    uint8_t fg = attr & 0x0F, bg = attr >> 4;
    if (kind == ScreenKind::BlackWhite) fg = GreyLevel(fg), bg = GreyLevel(bg);
    pen.fg = (fg & 8 ? 90 : 30) + kDosToAnsi[fg & 7];
    pen.bg = (bg & 8 ? 100 : 40) + kDosToAnsi[bg & 7];
    return pen;
}

void AppendPenChange(std::string& out, const Pen& from, const Pen& to) {
    out += "\x1b[";
    if (to.mono >= 0) {
        // Starting from a reset clears flags the old pen had, so `from` is not needed: bold to
        // underline gives 0;4.
        out += '0';
        if (to.mono & kBold) out += ";1";
        if (to.mono & kUnderline) out += ";4";
        if (to.mono & kReverse) out += ";7";
        if (to.mono & kHidden) out += ";8";
    } else if (from.fg == to.fg) {
        // Callers pass two different pens, so an equal foreground means that just the background
        // changed.
        AppendNumber(out, to.bg);
    } else if (from.bg == to.bg) {
        AppendNumber(out, to.fg);
    } else {
        AppendNumber(out, to.fg);
        out += ';';
        AppendNumber(out, to.bg);
    }
    out += 'm';
}

void AppendGlyph(std::string& out, uint8_t code, bool utf8) {
    if (utf8)
        AppendUtf8(out, Cp437Glyph(code));
    else
        out += Cp437AsciiFallback(code);
}

size_t GlyphSize(uint8_t code, bool utf8) {
    if (!utf8) return 1;
    const char32_t glyph = Cp437Glyph(code);
    return glyph < 0x80 ? 1 : glyph < 0x800 ? 2 : 3;
}

class FrameWriter {
  public:
    FrameWriter(const ScreenBuffer& next, const RenderOptions& options)
        : next_(next), options_(options) {}

    std::string& out() { return out_; }

    // Records where the terminal's cursor already is; nothing is written.
    void placeCursor(int x, int y) { x_ = x, y_ = y; }

    void moveTo(int x, int y) {
        if (x_ == x && y_ == y) return;
        if (y_ == y && x_ >= 0 && x_ < x && tryRewriteGap(x)) return;
        if (y_ == y && x_ >= 0 && x_ < x) {
            out_ += "\x1b[";
            // The terminal takes a missing count as 1.
            if (x - x_ > 1) AppendNumber(out_, x - x_);
            out_ += 'C';
        } else {
            out_ += "\x1b[";
            // Terminal positions count from 1 and missing numbers mean 1: (0, 0) gives ESC[H, (0,
            // 4) gives ESC[5H and (9, 0) gives ESC[1;10H.
            if (x > 0 || y > 0) AppendNumber(out_, y + 1);
            if (x > 0) {
                out_ += ';';
                AppendNumber(out_, x + 1);
            }
            out_ += 'H';
        }
        x_ = x, y_ = y;
    }

    void writeCell(int x, int y) {
        moveTo(x, y);
        const Cell cell = next_.at(x, y);
        const Pen pen = PenOf(cell.attr, options_.kind);
        if (!(pen == pen_)) {
            AppendPenChange(out_, pen_, pen);
            pen_ = pen;
        }
        AppendGlyph(out_, cell.ch, options_.utf8);
        // After the last column the terminal waits to wrap: position unknown.
        x_ = x + 1 < next_.width() ? x + 1 : -1;
    }

    void resetPen() {
        out_ += "\x1b[0m";
        // Left unknown although the terminal was just reset, so the next cell sets its attributes
        // explicitly.
        pen_ = Pen{};
    }

  private:
    // Writing the unchanged cells again is cheaper than a move when the gap
    // is short and needs no pen change.
    bool tryRewriteGap(int x) {
        // RenderFrame goes left to right, so the cells of the gap already show what `next` holds.
        // Three one-byte cells cost 3 against 4 for ESC[3C and are rewritten; three three-byte
        // glyphs cost 9 and are not.
        size_t cost = 0;
        for (int gx = x_; gx < x; ++gx) {
            const Cell cell = next_.at(gx, y_);
            if (!(PenOf(cell.attr, options_.kind) == pen_)) return false;
            cost += GlyphSize(cell.ch, options_.utf8);
        }
        const int distance = x - x_;
        const size_t moveCost = distance == 1 ? 3 : 3 + std::to_string(distance).size();
        if (cost > moveCost) return false;
        for (int gx = x_; gx < x; ++gx) AppendGlyph(out_, next_.at(gx, y_).ch, options_.utf8);
        x_ = x;
        return true;
    }

    const ScreenBuffer& next_;
    const RenderOptions& options_;
    std::string out_;
    int x_ = -1, y_ = -1;
    Pen pen_;  // unknown at the start of a frame
};

void AppendCursorShape(std::string& out, bool block, const RenderOptions& options) {
    if (options.linuxCursor)
        out += block ? "\x1b[?6c" : "\x1b[?2c";
    else if (options.cursorShape)
        out += block ? "\x1b[2 q" : "\x1b[4 q";
}

}  // namespace

std::string AttributeSgr(uint8_t attr, ScreenKind kind) {
    std::string out;
    AppendPenChange(out, Pen{}, PenOf(attr, kind));
    return out;
}

std::string RenderFrame(const ScreenBuffer* previous, const ScreenBuffer& next,
                        const RenderOptions& options) {
    // The null test must come first, since the others read through `previous`. Equal sizes also
    // make every position of `next` valid in it.
    const bool full = previous == nullptr || previous->width() != next.width() ||
                      previous->height() != next.height();
    const CursorState& cursor = next.cursor;
    const CursorState before = full ? CursorState{} : previous->cursor;
    FrameWriter writer(next, options);
    std::string& out = writer.out();
    if (full) {
        out += "\x1b[?25l";
        writer.resetPen();
    } else if (before.visible) {
        // A hidden cursor's place is not relied on; the position then stays unknown and the first
        // move is absolute.
        writer.placeCursor(before.x, before.y);
    }
    bool cursorHidden = full || !before.visible;
    for (int y = 0; y < next.height(); ++y) {
        for (int x = 0; x < next.width(); ++x) {
            if (!full && previous->at(x, y) == next.at(x, y)) continue;
            // Hiding waits for the first changed cell, so a frame that only moves the cursor never
            // hides it.
            if (!cursorHidden) {
                out += "\x1b[?25l";  // no cursor flicker across the update
                cursorHidden = true;
            }
            writer.writeCell(x, y);
        }
    }
    if (cursor.visible && next.contains(cursor.x, cursor.y)) {
        writer.moveTo(cursor.x, cursor.y);
        // The shape is sent again whenever the cursor reappears, not just when it changes.
        if (full || before.block != cursor.block || !before.visible)
            AppendCursorShape(out, cursor.block, options);
        if (cursorHidden) out += "\x1b[?25h";
    } else if (!cursorHidden) {
        out += "\x1b[?25l";
    }
    return out;
}

}  // namespace vx
