/*
 * Small screens are built cell by cell and the exact terminal bytes for going from one to the next
 * are compared. RenderFrame takes the previous frame, or null for none, and sends only the
 * differences: cursor moves, colour changes and text. AttributeSgr turns one attribute byte into
 * the colour sequence for a colour, black-and-white or monochrome screen. As whole strings are
 * compared, the tests also fix the order of the sequences and the choice of the shorter one.
 */
#include "platform/render_screen.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

// The default 0x07 is light grey on black, so an untouched cell is a blank with that attribute.
ScreenBuffer Screen(int w, int h, uint8_t attr = 0x07) {
    ScreenBuffer screen(w, h);
    screen.fill(Cell{' ', attr});
    return screen;
}

// Places one byte per cell without wrapping. The cast keeps bytes above 0x7F as their CP437 codes
// where char is signed.
void Write(ScreenBuffer& screen, int x, int y, std::string_view text, uint8_t attr) {
    for (char c : text) screen.put(x++, y, Cell{uint8_t(c), attr});
}

const RenderOptions kColor{};

TEST(RenderFrame, FirstFrameRepaintsEverything) {
    ScreenBuffer screen = Screen(3, 2);
    Write(screen, 0, 0, "ab", 0x1F);
    // 0x1F is bright white (97) on blue (44). The third cell returns to 37;40, and the second row
    // needs no colour sequence since that one still holds.
    EXPECT_EQ(RenderFrame(nullptr, screen, kColor),
              "\x1b[?25l\x1b[0m"
              "\x1b[H\x1b[97;44mab\x1b[37;40m "
              "\x1b[2H   ");
}

TEST(RenderFrame, UnchangedFrameWritesNothing) {
    const ScreenBuffer screen = Screen(80, 25);
    EXPECT_EQ(RenderFrame(&screen, screen, kColor), "");
}

TEST(RenderFrame, ChangedCellsOnly) {
    const ScreenBuffer before = Screen(80, 25);
    ScreenBuffer after = before;
    Write(after, 2, 1, "x", 0x07);
    // Cells count from 0 and the terminal from 1, so x 2, y 1 becomes row 2, column 3.
    EXPECT_EQ(RenderFrame(&before, after, kColor), "\x1b[2;3H\x1b[37;40mx");
}

TEST(RenderFrame, ShortGapIsRewrittenLongGapIsSkipped) {
    const ScreenBuffer before = Screen(80, 25);
    ScreenBuffer after = before;
    Write(after, 0, 0, "a", 0x07);
    Write(after, 3, 0, "b", 0x07);   // gap of 2 blanks: cheaper to rewrite
    Write(after, 20, 0, "c", 0x07);  // gap of 16: move right
    // Two blanks cost two bytes, a move over them four. After b the cursor is at column 4, so
    // reaching column 20 takes a move of 16.
    EXPECT_EQ(RenderFrame(&before, after, kColor), "\x1b[H\x1b[37;40ma  b\x1b[16Cc");
}

TEST(RenderFrame, GapWithOtherAttributeIsNotRewritten) {
    ScreenBuffer before = Screen(80, 25);
    Write(before, 1, 0, "z", 0x70);
    ScreenBuffer after = before;
    Write(after, 0, 0, "a", 0x07);
    Write(after, 2, 0, "b", 0x07);
    // Rewriting the z would need its colours and then the old ones again, so even a gap of one
    // cell is skipped.
    EXPECT_EQ(RenderFrame(&before, after, kColor), "\x1b[H\x1b[37;40ma\x1b[Cb");
}

TEST(RenderFrame, OnlyTheChangedColourIsSent) {
    const ScreenBuffer before = Screen(80, 25);
    ScreenBuffer after = before;
    Write(after, 0, 3, "a", 0x07);
    Write(after, 1, 3, "b", 0x0F);
    Write(after, 2, 3, "c", 0x1F);
    // From 0x07 to 0x0F only the foreground changes (97), from 0x0F to 0x1F only the background
    // (44).
    EXPECT_EQ(RenderFrame(&before, after, kColor), "\x1b[4H\x1b[37;40ma\x1b[97mb\x1b[44mc");
}

TEST(RenderFrame, LastColumnIsFollowedByAnExplicitMove) {
    const ScreenBuffer before = Screen(4, 2);
    ScreenBuffer after = before;
    Write(after, 3, 0, "x", 0x07);
    Write(after, 0, 1, "y", 0x07);
    // After a character in the last column, terminals differ on whether the cursor has wrapped, so
    // the next position is given in full.
    EXPECT_EQ(RenderFrame(&before, after, kColor), "\x1b[1;4H\x1b[37;40mx\x1b[2Hy");
}

TEST(RenderFrame, ResizeRepaintsEverything) {
    const ScreenBuffer before = Screen(2, 1);
    const ScreenBuffer after = Screen(3, 1);
    // Frames of different sizes cannot be compared cell by cell, so the output is the same as with
    // no previous frame.
    EXPECT_EQ(RenderFrame(&before, after, kColor), "\x1b[?25l\x1b[0m\x1b[H\x1b[37;40m   ");
}

TEST(RenderFrame, Cp437GlyphsAndAsciiFallback) {
    const ScreenBuffer before = Screen(80, 25);
    ScreenBuffer after = before;
    Write(after, 0, 0, "\xC4\x01\x82", 0x07);
    EXPECT_EQ(RenderFrame(&before, after, kColor), "\x1b[H\x1b[37;40m\u2500\u263A\u00E9");
    RenderOptions ascii;
    ascii.utf8 = false;
    EXPECT_EQ(RenderFrame(&before, after, ascii), "\x1b[H\x1b[37;40m-@e");
}

TEST(RenderFrame, CursorPositionVisibilityAndShape) {
    ScreenBuffer hidden = Screen(80, 25);
    ScreenBuffer shown = hidden;
    shown.cursor = {5, 1, true, false};
    // The cursor fields are x, y, visible and block. It is moved and shaped before it is shown; 4
    // q is an underline and 2 q a block.
    EXPECT_EQ(RenderFrame(&hidden, shown, kColor), "\x1b[2;6H\x1b[4 q\x1b[?25h");
    ScreenBuffer block = shown;
    block.cursor.block = true;
    EXPECT_EQ(RenderFrame(&shown, block, kColor), "\x1b[2 q");
    ScreenBuffer moved = block;
    moved.cursor.x = 9;
    EXPECT_EQ(RenderFrame(&block, moved, kColor), "\x1b[4C");
    EXPECT_EQ(RenderFrame(&moved, hidden, kColor), "\x1b[?25l");
    RenderOptions linuxConsole;
    linuxConsole.linuxCursor = true;
    // The Linux console has its own sequence for the cursor shape, used here in place of 2 q.
    EXPECT_EQ(RenderFrame(&shown, block, linuxConsole), "\x1b[?6c");
}

TEST(RenderFrame, VisibleCursorIsHiddenWhileCellsChange) {
    ScreenBuffer before = Screen(80, 25);
    before.cursor = {0, 0, true, false};
    ScreenBuffer after = before;
    Write(after, 1, 0, "x", 0x07);
    // The move to the x is relative to the old cursor at column 0. Afterwards the cursor goes back
    // to its place before it is shown again.
    EXPECT_EQ(RenderFrame(&before, after, kColor), "\x1b[?25l\x1b[C\x1b[37;40mx\x1b[H\x1b[?25h");
}

TEST(AttributeSgr, ColourOrderAndBrightBackgrounds) {
    // The low four bits are the foreground, the high four the background. The PC has blue as bit 0
    // and red as bit 2, ANSI the reverse: in 0x4E background 4 is red, 41. Backgrounds from 8 up
    // use 100 to 107 instead of blinking, so 0x9C gives 104.
    const std::pair<uint8_t, const char*> cases[] = {
        {0x07, "\x1b[37;40m"},  {0x1F, "\x1b[97;44m"},  {0x4E, "\x1b[93;41m"},
        {0x30, "\x1b[30;46m"},  {0x25, "\x1b[35;42m"},  {0x68, "\x1b[90;43m"},
        {0xF0, "\x1b[30;107m"}, {0x9C, "\x1b[91;104m"},
    };
    for (const auto& [attr, sgr] : cases) EXPECT_EQ(AttributeSgr(attr, ScreenKind::Color), sgr);
}

TEST(AttributeSgr, BlackWhiteUsesGreysOnly) {
    // The blue background becomes grey, 47, and the yellow text bright white, 97.
    EXPECT_EQ(AttributeSgr(0x1E, ScreenKind::BlackWhite), "\x1b[97;47m");
    EXPECT_EQ(AttributeSgr(0x70, ScreenKind::BlackWhite), "\x1b[30;47m");
    EXPECT_EQ(AttributeSgr(0x08, ScreenKind::BlackWhite), "\x1b[90;40m");
    for (int attr = 0; attr < 256; ++attr) {
        const std::string sgr = AttributeSgr(uint8_t(attr), ScreenKind::BlackWhite);
        for (const char* colour : {"31", "32", "33", "34", "35", "36", "41", "42", "43", "44"})
            EXPECT_EQ(sgr.find(std::string("[") + colour), std::string::npos) << attr;
    }
}

TEST(AttributeSgr, MonochromeNeverUsesColours) {
    // Each sequence starts with 0, which clears what the last one set. Then 1 is bold, 4
    // underline, 7 reverse and 8 hidden, so 0x09 gives bold and underline.
    const std::pair<uint8_t, const char*> cases[] = {
        {0x07, "\x1b[0m"},     {0x0F, "\x1b[0;1m"}, {0x70, "\x1b[0;7m"},   {0x01, "\x1b[0;4m"},
        {0x09, "\x1b[0;1;4m"}, {0x00, "\x1b[0;8m"}, {0x78, "\x1b[0;1;7m"}, {0x1F, "\x1b[0;1m"},
    };
    for (const auto& [attr, sgr] : cases) EXPECT_EQ(AttributeSgr(attr, ScreenKind::Mono), sgr);
    for (int attr = 0; attr < 256; ++attr) {
        const std::string sgr = AttributeSgr(uint8_t(attr), ScreenKind::Mono);
        // Foreground colours 30 to 37 all contain a 3, so they would be caught here. The message
        // drops the escape byte, or printing it would change the terminal's own style.
        EXPECT_EQ(sgr.find_first_of("2356"), std::string::npos) << attr << " " << sgr.substr(1);
    }
}

TEST(RenderFrame, MonochromeFrameResetsEachChange) {
    const ScreenBuffer before = Screen(80, 25);
    ScreenBuffer after = before;
    Write(after, 0, 0, "ab", 0x70);
    RenderOptions mono;
    mono.kind = ScreenKind::Mono;
    // The b has the same attribute as the a, so the sequence is sent once for both.
    EXPECT_EQ(RenderFrame(&before, after, mono), "\x1b[H\x1b[0;7mab");
}

}  // namespace
}  // namespace vx
