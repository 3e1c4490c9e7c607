// The big-letter box at 80 x 25: as drawn, the text drawn in the font
// chosen, the font kept for the next time, and the refusal of a build
// without character shapes.
#include "dialogs/big_letter_dialog.h"

#include <gtest/gtest.h>

#include "big_letter_glyphs.h"
#include "dialog_screen.h"
#include "platform/keys.h"

namespace vx {
namespace {

using testing::Cells;
using testing::DialogScreen;
using testing::TestGlyphs;

// The 44 x 9 box, centred in the desktop of rows 1-23.
constexpr int kLeft = 18;
// The desktop has 23 rows, so (23 - 9) / 2 = 7 stay free above the box and it starts at row 8.
// Across, (80 - 44) / 2 = 18.
constexpr int kTop = 8;

// Cuts the box out by screen column through Cells, because the frame characters take several bytes
// each and byte offsets would miss the edges.
std::vector<std::string> BoxRows(const std::vector<std::string>& screen) {
    std::vector<std::string> rows;
    for (int y = kTop; y < kTop + 9; ++y)
        rows.push_back(Cells(screen[size_t(y)], kLeft, kLeft + 44));
    return rows;
}

// Looks at one row at a time, so text wrapped over two rows is not found.
bool Holds(const std::vector<std::string>& screen, const std::string& text) {
    for (const std::string& row : screen)
        if (row.find(text) != std::string::npos) return true;
    return false;
}

TEST_F(DialogScreen, BigLetterBoxAsDrawn) {
    BigLetters letters(&TestGlyphs());
    std::vector<std::string> screen;
    // The script is queued before the call that plays it. The capture stands between the typing
    // and Esc, so the picture shows the box still open with AB entered.
    console.type("AB");
    capture(screen);
    console.key(kb::Esc);
    std::string area(kBigLetterAreaSize, ' ');
    EXPECT_EQ(letters.ShowBigLetters(area), cmCancel);
    EXPECT_EQ(area, std::string(kBigLetterAreaSize, ' ')) << "nothing drawn when cancelled";
    const std::vector<std::string> expected = {
        "╔═[■]═══════ Grands caractères ════════════╗",
        "║                                          ║",
        "║ Entrez le texte (≤10 caractè AB          ║",
        "║                                          ║",
        "║  (•) Police Large  ( ) Police Moyenne    ║",
        "║                                          ║",
        "║        OK    ▄             Annule  ▄     ║",
        "║      ▀▀▀▀▀▀▀▀▀             ▀▀▀▀▀▀▀▀▀     ║",
        "╚══════════════════════════════════════════╝",
    };
    EXPECT_EQ(BoxRows(screen), expected);
}

TEST_F(DialogScreen, BigLettersDrawnInTheChosenFontWhichIsKept) {
    BigLetters letters(&TestGlyphs());
    EXPECT_EQ(letters.bigLetterFont, BigLetterSize::Large);

    // Alt+M (the radio button's hot key) takes the medium font.
    console.type("A").key(kb::AltLetter('M')).key(kb::Enter);
    std::string medium(kBigLetterAreaSize, ' ');
    ASSERT_EQ(letters.ShowBigLetters(medium), cmOK);
    EXPECT_EQ(letters.bigLetterFont, BigLetterSize::Medium);
    // The second row pairs pixel rows 2 and 3 of the A, 0x84 over 0xFC. Columns 0 and 5 are set in
    // both and give full blocks, columns 1-4 only below and give lower halves, and column 6 is
    // blank.
    EXPECT_EQ(medium.substr(kBigLetterRowBytes, 7), "\xDB\xDC\xDC\xDC\xDC\xDB ");
    // The large font would show pixels of the A in this row.
    EXPECT_EQ(medium.substr(4 * kBigLetterRowBytes, 8), "        ") << "four rows only";

    std::vector<std::string> again;
    capture(again);
    // No font key this time: the box has to start from the font the first call left in
    // bigLetterFont.
    console.type("A").key(kb::Enter);
    std::string kept(kBigLetterAreaSize, ' ');
    ASSERT_EQ(letters.ShowBigLetters(kept), cmOK);
    EXPECT_EQ(kept, medium) << "the medium font is kept for the next time";
    EXPECT_TRUE(Holds(again, "( ) Police Large  (•) Police Moyenne"));

    // Cancelling keeps the font as it was.
    console.key(kb::AltLetter('L')).key(kb::Esc);
    std::string cancelled(kBigLetterAreaSize, ' ');
    EXPECT_EQ(letters.ShowBigLetters(cancelled), cmCancel);
    EXPECT_EQ(letters.bigLetterFont, BigLetterSize::Medium);
}

TEST_F(DialogScreen, BigLettersWithoutShapesAreRefusedWithAMessage) {
    // Without glyphs the message replaces the letter box, and the caller gets the same cmCancel
    // and untouched area as after Esc.
    BigLetters letters(nullptr);
    std::vector<std::string> screen;
    capture(screen);
    console.key(kb::Enter);
    std::string area(kBigLetterAreaSize, ' ');
    EXPECT_EQ(letters.ShowBigLetters(area), cmCancel);
    EXPECT_TRUE(console.scriptDone()) << "only the message box was shown";
    EXPECT_TRUE(Holds(screen, "Erreur"));
    // Only the start of the sentence is looked for, since the message may wrap.
    EXPECT_TRUE(Holds(screen, "Les grands caractères ne sont pas"));
    EXPECT_EQ(area, std::string(kBigLetterAreaSize, ' '));
}

}  // namespace
}  // namespace vx
