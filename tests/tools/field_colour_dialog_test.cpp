// The field-colour dialog at 80 x 25 in both forms: the swatches, the
// sample, the attribute buttons, keys and mouse.
#include "tools/field_colour_dialog.h"

#include <gtest/gtest.h>

#include "harness/built_catalogue.h"
#include "harness/screen_console.h"
#include "platform/keys.h"
#include "toolkit/application.h"
#include "toolkit/desktop.h"
#include "tools/colour_swatches.h"

namespace vx {
namespace {

struct ColourDialogScreen : test::BuiltCatalogueTest {
    ColourDialogScreen() : app(console) {
        app.setTimeSource(console.clock());
        app.initialize();
    }
    // Runs the dialog on `record` under the script; the palette it ended with.
    SharedConfigPalette run(FieldColourForm form, const SharedConfig& record = {}) {
        FieldColourDialog dialog(form, FieldColourElements());
        dialog.setPalette(FieldColourPalette(record));
        ended = app.desktop()->execView(&dialog);
        return dialog.palette();
    }
    void capture(std::vector<std::string>& rows) {
        console.then([&] { rows = console.rows(); });
    }
    test::ScreenConsole console;
    Application app;
    uint16_t ended = 0;
};

// The dialog is centred: its interior cell (x, y) is screen cell (12 + x, 6 + y).
constexpr int kLeft = 12, kTop = 6;
constexpr int kSampleX = kLeft + 2, kSampleY = kTop + 7;
constexpr int kForegroundX = kLeft + 25, kBackgroundX = kLeft + 40, kSwatchY = kTop + 2;

// Where a swatch grid marks colour c: the middle of its cell.
Point MarkOf(int gridX, int colour) {
    return {gridX + colour % 4 * 3 + 1, kSwatchY + colour / 4};
}

TEST_F(ColourDialogScreen, TheColourFormChoosesWithTheSwatchKeys) {
    std::vector<std::string> opened, fore;
    uint8_t sampleAttr = 0, foreAttr = 0, bothAttr = 0;
    console.pause();
    capture(opened);
    console.then([&] { sampleAttr = console.attrAt(kSampleX, kSampleY); });
    console.key(kb::Tab).key(kb::Right);  // the text's foreground: 14 -> 15
    capture(fore);
    console.then([&] { foreAttr = console.attrAt(kSampleX, kSampleY); });
    console.key(kb::Tab).key(kb::Down);  // its background: 0 -> 4
    console.then([&] { bothAttr = console.attrAt(kSampleX, kSampleY); });
    console.key(kb::Enter);
    const SharedConfigPalette edited = run(FieldColourForm::Colour);

    EXPECT_NE(opened[kTop].find("Configure les couleurs des champs"), std::string::npos);
    EXPECT_EQ(test::Cells(opened[kTop + 2], kLeft + 3, kLeft + 21), "Texte             ");
    EXPECT_EQ(test::Cells(opened[kTop + 5], kLeft + 3, kLeft + 7), "Fond");
    EXPECT_EQ(test::Cells(opened[kSampleY], kSampleX, kSampleX + 24), " Velkorix 6  Velkorix 6 ");
    EXPECT_EQ(sampleAttr, 0x0E);
    // Yellow on black is marked in the foreground grid, black in the background one.
    const Point yellow = MarkOf(kForegroundX, 14), black = MarkOf(kBackgroundX, 0);
    EXPECT_EQ(test::Cells(opened[yellow.y], yellow.x - 1, yellow.x + 2), "█◘█");
    EXPECT_EQ(test::Cells(opened[black.y], black.x - 1, black.x + 2), "█◘█");
    for (const std::string& row : opened) EXPECT_EQ(row.find("Normal"), std::string::npos);

    const Point white = MarkOf(kForegroundX, 15);
    EXPECT_EQ(test::Cells(fore[white.y], white.x - 1, white.x + 2), "█◘█");
    EXPECT_EQ(foreAttr, 0x0F);
    EXPECT_EQ(bothAttr, 0x4F);

    EXPECT_EQ(ended, cmOK);
    SharedConfigPalette expected = FieldColourPalette(SharedConfig());
    expected[kTextColourAt] = 0x4F;
    EXPECT_EQ(edited, expected);
}

// "Fond" edits only a background: the foreground grid goes, the sample is blank.
TEST_F(ColourDialogScreen, TheBackgroundElementShowsOnlyItsBackground) {
    std::vector<std::string> fond;
    uint8_t fondAttr = 0, blueAttr = 0;
    console.key(kb::Down).key(kb::Down).key(kb::Down);
    capture(fond);
    console.then([&] { fondAttr = console.attrAt(kSampleX + 5, kSampleY); });
    console.key(kb::Tab).key(kb::Right);  // the background grid: black -> blue
    console.then([&] { blueAttr = console.attrAt(kSampleX, kSampleY); });
    console.key(kb::Enter);
    const SharedConfigPalette edited = run(FieldColourForm::Colour);

    EXPECT_EQ(test::Cells(fond[kSwatchY], kForegroundX, kForegroundX + 12), std::string(12, ' '));
    EXPECT_EQ(test::Cells(fond[kSwatchY], kBackgroundX, kBackgroundX + 3), "█◘█");
    EXPECT_EQ(test::Cells(fond[kSampleY], kSampleX, kSampleX + 12), std::string(12, ' '));
    EXPECT_EQ(fondAttr, 0x08);  // black on black shows as 8
    EXPECT_EQ(blueAttr, 0x18);
    EXPECT_EQ(edited[kBackgroundAt], 0x18);
    EXPECT_EQ(edited[kTextColourAt], 0x0E);
}

TEST(ColourSwatches, KeysStepAndWrapRound) {
    struct Case {
        SwatchLayer layer;
        int from;
        uint16_t key;
        int to;
    };
    const SwatchLayer fg = SwatchLayer::Foreground, bg = SwatchLayer::Background;
    const Case cases[] = {
        {fg, 5, kb::Left, 4},
        {fg, 0, kb::Left, 15},
        {fg, 15, kb::Right, 0},
        {fg, 6, kb::Right, 7},
        {fg, 9, kb::Up, 5},
        {fg, 0, kb::Up, 15},
        {fg, 2, kb::Up, 13},
        {fg, 3, kb::Down, 7},
        {fg, 15, kb::Down, 0},
        {fg, 13, kb::Down, 2},
        {bg, 0, kb::Left, 7},
        {bg, 7, kb::Right, 0},
        {bg, 1, kb::Up, 4},
        {bg, 0, kb::Up, 7},
        {bg, 5, kb::Down, 2},
        {bg, 7, kb::Down, 0},
        {bg, 2, kb::Down, 6},
        {fg, 5, kb::CtrlLetter('S'), 4},
        {fg, 5, kb::CtrlLetter('D'), 6},
        {fg, 5, kb::CtrlLetter('E'), 1},
        {fg, 5, kb::CtrlLetter('X'), 9},
    };
    for (const Case& c : cases) {
        ColourSwatches swatches(Rect(0, 0, 12, 4), c.layer);
        swatches.selection = c.from;
        Event key = Event::key(c.key);
        swatches.handleEvent(key);
        EXPECT_EQ(swatches.selection, c.to) << c.from << " key " << c.key;
        EXPECT_EQ(key.what, evNothing);
    }
    ColourSwatches swatches(Rect(0, 0, 12, 4), SwatchLayer::Foreground);
    Event other = Event::key(kb::Enter);
    swatches.handleEvent(other);
    EXPECT_EQ(other.what, evKeyDown);  // left for the dialog's default button
}

// The cell under the mouse while the button is held; leaving the grid
// goes back to the colour of before the press.
TEST_F(ColourDialogScreen, TheMouseChoosesInTheGridAndLeavingItGoesBack) {
    const Point five = MarkOf(kForegroundX, 5), six = MarkOf(kForegroundX, 6);
    const Point nine = MarkOf(kForegroundX, 9);
    uint8_t dragged = 0, outside = 0;
    console.mouseDown(five.x, five.y).mouseMove(six.x, six.y).mouseUp(six.x, six.y);
    console.mouseDown(nine.x, nine.y).then([&] { dragged = console.attrAt(kSampleX, kSampleY); });
    console.mouseMove(70, 20).then([&] { outside = console.attrAt(kSampleX, kSampleY); });
    console.mouseUp(70, 20).key(kb::Enter);
    const SharedConfigPalette edited = run(FieldColourForm::Colour);
    EXPECT_EQ(dragged, 0x09);
    EXPECT_EQ(outside, 0x06);
    EXPECT_EQ(edited[kTextColourAt], 0x06);
}

TEST_F(ColourDialogScreen, BlackOnBlackShowsInTheErrorAttribute) {
    SharedConfig record;
    record.SetTextColour(0x00);
    uint8_t sampleAttr = 0;
    console.pause().then([&] { sampleAttr = console.attrAt(kSampleX, kSampleY); });
    console.key(kb::Esc);
    run(FieldColourForm::Colour, record);
    EXPECT_EQ(sampleAttr, kErrorAttribute);
    EXPECT_EQ(ended, cmCancel);
}

// A screen without colours offers four attributes; the button of the
// edited one is marked, none when it is not one of them.
TEST_F(ColourDialogScreen, TheMonochromeFormChoosesAttributes) {
    SharedConfig record;
    record.SetEntryColour(0x70);
    std::vector<std::string> opened, entry;
    uint8_t normal = 0;
    console.pause();
    capture(opened);
    console.key(kb::Down);  // "Champ d'entrée", 0x70: Inversé
    capture(entry);
    console.key(kb::Up).key(kb::Tab).key(kb::Space);  // the text: Normal
    console.then([&] { normal = console.attrAt(kSampleX, kSampleY); });
    console.key(kb::Down).key(kb::Enter);  // moving chooses: Surbrillance
    const SharedConfigPalette edited = run(FieldColourForm::Monochrome, record);

    const int buttonsX = kLeft + 25;
    EXPECT_EQ(test::Cells(opened[kTop + 1], kLeft + 24, kLeft + 35), " Attributs ");
    EXPECT_EQ(test::Cells(opened[kSwatchY], buttonsX, buttonsX + 11), " ( ) Normal");
    EXPECT_EQ(test::Cells(opened[kSwatchY + 1], buttonsX, buttonsX + 17), " ( ) Surbrillance");
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(test::Cells(opened[kSwatchY + row], buttonsX + 2, buttonsX + 3), " ") << row;
    EXPECT_EQ(test::Cells(entry[kSwatchY + 3], buttonsX, buttonsX + 12), " (•) Inversé");
    EXPECT_EQ(opened[kSwatchY].find("█"), std::string::npos);
    EXPECT_EQ(normal, 0x07);
    EXPECT_EQ(edited[kTextColourAt], 0x0F);
    EXPECT_EQ(edited[kEntryColourAt], 0x70);
}

}  // namespace
}  // namespace vx
