/*
 * Tests the ASCII table window: its drawing, the cursor moved by typing, keys and mouse, the
 * report line, copying and closing. The fixture opens the table over the base fixture's
 * application and clipboard, so a test only queues input and checks, then calls app.run() to play
 * them. The grid is 32 columns by 8 rows, and the character at column x of row y has the code 32 *
 * y + x.
 */
#include "tools/ascii_table.h"

#include "accessory_screen.h"
#include "common/shell_commands.h"
#include "platform/keys.h"

namespace vx {
namespace {

using testing::AccessoryScreen;
using testing::Cells;

// 34 x 12, centred on the 80 x 23 desktop (screen rows 1-23): screen
// columns 23-56, rows 6-17; the grid from (24, 7), the report on row 16.
constexpr int kLeft = 23, kTop = 6;
constexpr int kGridLeft = kLeft + 1, kGridTop = kTop + 1;
constexpr int kReportRow = kTop + 10;

struct AsciiScreen : AccessoryScreen {
    AsciiScreen() { OpenAsciiTable(app, clipboard); }
    std::string report() const { return Cells(console.row(kReportRow), kGridLeft, kGridLeft + 32); }
    // Turns the console's cursor from screen coordinates into a grid cell.
    Point cursor() const {
        return {console.frame().cursor.x - kGridLeft, console.frame().cursor.y - kGridTop};
    }
};

TEST_F(AsciiScreen, GridDividerAndReportOfCharacterZero) {
    console.pause().then([&] {
        EXPECT_EQ(Cells(console.row(kTop), kLeft, kLeft + 34),
                  "╔═[■]═════ Table ASCII ══════════╗");
        // Grid row 1 holds codes 32 to 63, the space first.
        EXPECT_EQ(Cells(console.row(kGridTop + 1), kGridLeft, kGridLeft + 32),
                  " !\"#$%&'()*+,-./0123456789:;<=>?");
        EXPECT_EQ(Cells(console.row(kGridTop), kGridLeft + 1, kGridLeft + 4), "☺☻♥");
        std::string divider = "╟";
        for (int i = 0; i < 32; ++i) divider += "─";
        EXPECT_EQ(Cells(console.row(kTop + 9), kLeft, kLeft + 34), divider + "╢");
        EXPECT_EQ(Cells(report(), 0, 8), " Signe: ");
        EXPECT_EQ(Cells(report(), 9, 32), " Decimal:   0 Hexa: 00 ");
        EXPECT_EQ(cursor(), (Point{0, 0}));
        EXPECT_TRUE(console.frame().cursor.visible);
        EXPECT_TRUE(console.frame().cursor.block);
    });
    app.run();
    EXPECT_TRUE(console.scriptDone());
}

// Typing a character moves the cursor to it; the report shows it three ways.
TEST_F(AsciiScreen, TypingACharacterReportsIt) {
    console.type("A").then([&] {
        // A is 65 = 2 * 32 + 1, hence column 1 of row 2.
        EXPECT_EQ(cursor(), (Point{1, 2}));
        EXPECT_EQ(report(), " Signe: A Decimal:  65 Hexa: 41 ");
    });
    console.type("\xFE").then([&] {  // ■, 254
        EXPECT_EQ(cursor(), (Point{30, 7}));
        EXPECT_EQ(report(), " Signe: ■ Decimal: 254 Hexa: FE ");
    });
    app.run();
    EXPECT_TRUE(console.scriptDone());
}

struct MoveCase {
    uint16_t key;
    Point expected;
};

// From A (1, 2): the arrows stop at the edges; keys without a character go to 0.
TEST_F(AsciiScreen, KeysMoveTheCursorWithoutWrapping) {
    // The cases form one walk: each starts where the one before it left the cursor, so their order
    // matters.
    const MoveCase cases[] = {
        {kb::End, {31, 7}},  {kb::Right, {31, 7}}, {kb::Down, {31, 7}}, {kb::Left, {30, 7}},
        {kb::Up, {30, 6}},   {kb::Home, {0, 0}},   {kb::Up, {0, 0}},    {kb::Left, {0, 0}},
        {kb::Right, {1, 0}}, {kb::Down, {1, 1}},   {kb::PgUp, {0, 0}},
    };
    for (const MoveCase& c : cases) {
        // The check runs later, inside app.run(), and holds c by reference; that works because c
        // names an element of cases, which outlives the run.
        console.key(c.key).then([&] { EXPECT_EQ(cursor(), c.expected) << std::hex << c.key; });
    }
    console.key(kb::Enter).key(kb::F3).then([&] {
        EXPECT_EQ(cursor(), (Point{0, 0}));
        EXPECT_EQ(Cells(report(), 9, 32), " Decimal:   0 Hexa: 00 ");
    });
    app.run();
    EXPECT_TRUE(console.scriptDone());
}

TEST_F(AsciiScreen, TheMouseHeldOverTheGridMovesTheCursor) {
    console.mouseDown(kGridLeft + 5, kGridTop + 3).then([&] {
        EXPECT_EQ(report(), " Signe: e Decimal: 101 Hexa: 65 ");
    });
    // Column 50 is past the grid's last column, 31, so the cursor stays where the previous move
    // put it.
    console.mouseMove(kGridLeft + 6, kGridTop + 3).mouseMove(kGridLeft + 50, kGridTop + 3);
    console.mouseUp(kGridLeft + 50, kGridTop + 3).then([&] {
        EXPECT_EQ(cursor(), (Point{6, 3}));
        EXPECT_EQ(report(), " Signe: f Decimal: 102 Hexa: 66 ");
    });
    app.run();
    EXPECT_TRUE(console.scriptDone());
}

// Copy puts exactly the one byte on the clipboard, a control code too.
TEST_F(AsciiScreen, CopyPutsTheCharacterOnTheClipboard) {
    console.type("A");
    // Queued as a script step, so the copy comes after the typed A and not before the run starts.
    command(cmEdCopy);
    // From 0, seven Rights lead to code 7, the control code expected below.
    console.key(kb::Home).key(kb::Right).key(kb::Right).key(kb::Right).key(kb::Right);
    console.key(kb::Right).key(kb::Right).key(kb::Right);
    command(cmEdCopy);
    app.run();
    EXPECT_EQ(clipboard.texts, (std::vector<std::string>{"A", "\x07"}));
    // One beep for each copy; code 7 in the text adds none.
    EXPECT_EQ(console.beeps, 2);
}

TEST_F(AsciiScreen, EscClosesIt) {
    console.key(kb::Esc).pause().then(
        [&] { EXPECT_EQ(console.row(kTop).find("Table ASCII"), std::string::npos); });
    app.run();
    EXPECT_TRUE(console.scriptDone());
}

}  // namespace
}  // namespace vx
