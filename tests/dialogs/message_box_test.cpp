// The message, input and note boxes as they appear on an 80 x 25 screen.
#include "dialogs/message_box.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "dialog_screen.h"
#include "platform/keys.h"

namespace vx {
namespace {

using testing::Cells;
using testing::DialogScreen;
using testing::Repeat;

// The 40 x 9 alert sits at desktop (20, 7): screen rows 8-16, columns 20-59.
constexpr int kLeft = 20;
constexpr int kTop = 8;

// A 10-column button: the face of 9 cells with the caption centred, and its shadow.
std::string Face(const std::string& caption) {
    const int left = (9 - int(caption.size())) / 2;
    return std::string(size_t(left), ' ') + caption +
           std::string(size_t(9 - left - int(caption.size())), ' ') + "▄";
}
const std::string kShadow = " " + Repeat("▀", 9);

std::string Blanks(int n) {
    return std::string(size_t(n), ' ');
}

// An ASCII text and blanks up to n cells.
std::string Pad(const std::string& text, int n) {
    return text + Blanks(n - int(text.size()));
}

// The top row of an active dialog `width` wide: close icon, centred title.
std::string TitleRow(int width, const std::string& title) {
    const int titleWidth = int(title.size()) + 2;
    const int x = std::max((width - titleWidth) / 2, 6);
    return "╔═[■]" + Repeat("═", x - 5) + " " + title + " " +
           Repeat("═", width - 1 - x - titleWidth) + "╗";
}

std::vector<std::string> BoxRows(const std::vector<std::string>& screen, int left, int top,
                                 int width, int height) {
    std::vector<std::string> rows;
    for (int y = top; y < top + height; ++y)
        rows.push_back(Cells(screen[size_t(y)], left, left + width));
    return rows;
}

TEST_F(DialogScreen, ErrorBoxWithOkCellByCell) {
    std::vector<std::string> screen;
    capture(screen);
    console.key(kb::Enter);
    EXPECT_EQ(ShowAlert("Le fichier %s n'existe pas", {"DEMO.MNU"}, afError | afOK), cmOK);

    const std::vector<std::string> expected = {
        TitleRow(40, "Erreur"),
        "║" + Blanks(38) + "║",
        "║  " + Pad("Le fichier DEMO.MNU n'existe pas", 36) + "║",
        "║" + Blanks(38) + "║",
        "║" + Blanks(38) + "║",
        "║" + Blanks(38) + "║",
        "║" + Blanks(14) + Face("OK") + Blanks(14) + "║",
        "║" + Blanks(14) + kShadow + Blanks(14) + "║",
        "╚" + Repeat("═", 38) + "╝",
    };
    EXPECT_EQ(BoxRows(screen, kLeft, kTop, 40, 9), expected);
    EXPECT_EQ(Cells(screen[kTop - 1], kLeft, kLeft + 40), Repeat("░", 40));
}

TEST_F(DialogScreen, ButtonRowsTitlesAndAnswers) {
    struct Case {
        AlertFlags flags;
        std::string titleRow;
        std::string buttonRow;
        std::string keys;  // typed into the box
        uint16_t result;
    };
    const Case cases[] = {
        {afWarning | afOK, TitleRow(40, "Attention"),
         "║" + Blanks(14) + Face("OK") + Blanks(14) + "║", "o", cmOK},
        {afInformation | afOK | afCancel, TitleRow(40, "Information"),
         "║" + Blanks(8) + Face("OK") + Blanks(2) + Face("Annule") + Blanks(8) + "║", "a",
         cmCancel},
        {afConfirmation | afYes | afNo | afCancel, TitleRow(40, "Confirmation"),
         "║" + Blanks(2) + Face("Oui") + Blanks(2) + Face("Non") + Blanks(2) + Face("Annule") +
             Blanks(2) + "║",
         "n", cmNo},
        {afInformation | afCancel | afYes | afNo, TitleRow(40, "Information"),
         "║" + Blanks(2) + Face("Oui") + Blanks(2) + Face("Non") + Blanks(2) + Face("Annule") +
             Blanks(2) + "║",
         "\r", cmYes},
    };
    for (const Case& c : cases) {
        std::vector<std::string> screen;
        capture(screen);
        console.type(c.keys);
        EXPECT_EQ(ShowAlert("Texte", c.flags), c.result) << c.flags;
        ASSERT_FALSE(screen.empty());
        EXPECT_EQ(Cells(screen[kTop], kLeft, kLeft + 40), c.titleRow) << c.flags;
        EXPECT_EQ(Cells(screen[kTop + 6], kLeft, kLeft + 40), c.buttonRow) << c.flags;
    }
}

TEST_F(DialogScreen, FirstButtonHasTheFocusAndTabMovesIt) {
    std::vector<std::string> first, second;
    capture(first);
    console.key(kb::Tab);
    console.then([&] { second.push_back(console.attrRow(kTop + 6)); });
    console.key(kb::Enter);
    EXPECT_EQ(ShowAlert("?", afInformation | afOK | afCancel), cmCancel);
    // Focused: white on green with a yellow hot key; the other button black on green.
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].substr(size_t(kLeft + 9 + 3) * 2, 4), "2E20");   // "OK": O hot, K normal
    EXPECT_EQ(second[0].substr(size_t(kLeft + 21 + 1) * 2, 4), "2E2F");  // "Annule": focused
}

TEST_F(DialogScreen, NoButtonsStillClosesWithEscAndTheCloseIcon) {
    console.key(kb::Esc);
    EXPECT_EQ(ShowAlert("Sans bouton", afWarning), cmCancel);
    console.click(kLeft + 3, kTop);
    EXPECT_EQ(ShowAlert("Sans bouton", afWarning), cmCancel);
}

// A text longer than the area makes the box taller: it shows whole.
TEST_F(DialogScreen, LongTextMakesTheBoxTallerAndShowsWhole) {
    std::vector<std::string> screen;
    capture(screen);
    console.key(kb::Enter);
    ShowAlert(
        "un deux trois quatre cinq six sept huit neuf dix onze douze treize quatorze quinze "
        "seize dix-sept dix-huit dix-neuf vingt vingt-et-un vingt-deux vingt-trois",
        afError | afOK);
    // 40 x 10 at desktop (20, 6): screen rows 7-16.
    const std::vector<std::string> rows = BoxRows(screen, kLeft, kTop - 1, 40, 10);
    EXPECT_EQ(rows[0], TitleRow(40, "Erreur"));
    EXPECT_EQ(rows[2], "║  " + Pad("un deux trois quatre cinq six sept", 36) + "║");
    EXPECT_EQ(rows[5], "║  " + Pad("dix-huit dix-neuf vingt vingt-et-un", 36) + "║");
    EXPECT_EQ(rows[6], "║  " + Pad("vingt-deux vingt-trois", 36) + "║");
    EXPECT_EQ(rows[7], "║" + Blanks(14) + Face("OK") + Blanks(14) + "║");
}

// The longest text shows whole; a long path breaks after a '/', never
// inside a name.
TEST_F(DialogScreen, TheLongestTextShowsWholeAndPathsBreakAfterASlash) {
    const std::string path = "/home/utilisateur/documents/enquetes/deux-mille-vingt-six/liste.txt";
    std::string words;
    for (int i = 0; i < 20; ++i) words += "mot" + std::to_string(i) + " encore ";
    std::vector<std::string> screen, pathScreen;
    capture(screen);
    console.key(kb::Enter);
    capture(pathScreen);
    console.key(kb::Enter);
    ShowAlert(words + "fin", afError | afOK);
    ShowAlert("Le fichier " + path + " manque", afError | afOK);
    std::string all;
    for (const std::string& row : screen) all += row;
    EXPECT_NE(all.find("fin"), std::string::npos);
    EXPECT_NE(all.find("mot19 encore"), std::string::npos);
    std::string rows;
    for (const std::string& row : pathScreen) rows += row + "\n";
    EXPECT_NE(rows.find("║  /home/utilisateur/documents/ "), std::string::npos) << rows;
    EXPECT_NE(rows.find("║  enquetes/deux-mille-vingt-six/ "), std::string::npos) << rows;
    EXPECT_NE(rows.find("║  liste.txt manque "), std::string::npos) << rows;
}

TEST_F(DialogScreen, SizedBoxIsCentredWhateverItsPosition) {
    std::vector<std::string> screen;
    capture(screen);
    console.key(kb::Enter);
    const FormatArg args[] = {int32_t(42)};
    ShowAlertSized(Rect(60, 18, 110, 28), "Valeur %d", args, afInformation | afOK);
    // 50 x 10 in the 80 x 23 desktop: (15, 6), screen row 7.
    EXPECT_EQ(Cells(screen[7], 15, 65), TitleRow(50, "Information"));
    EXPECT_EQ(Cells(screen[9], 15, 65), "║  Valeur 42" + Blanks(37) + "║");
    EXPECT_EQ(Cells(screen[16], 15, 65), "╚" + Repeat("═", 48) + "╝");
}

// The 60 x 8 input box at desktop (10, 7): screen rows 8-15, columns 10-69.
TEST_F(DialogScreen, AskLineGeometryAndMaskedTyping) {
    std::vector<std::string> screen;
    capture(screen);
    console.type("abc");
    std::vector<std::string> typed;
    capture(typed);
    console.key(kb::Enter);
    std::string value;
    EXPECT_EQ(AskLine("Protection par mot de passe", "Entrez le mot de passe", value, 20, true),
              cmOK);
    EXPECT_EQ(value, "abc");
    const std::vector<std::string> expected = {
        TitleRow(60, "Protection par mot de passe"),
        "║" + Blanks(58) + "║",
        "║  Entrez le mot de passe" + Blanks(34) + "║",
        "║" + Blanks(58) + "║",
        "║" + Blanks(35) + Face("OK") + Blanks(2) + Face("Annule") + Blanks(1) + "║",
        "║" + Blanks(35) + kShadow + Blanks(2) + kShadow + Blanks(1) + "║",
        "║" + Blanks(58) + "║",
        "╚" + Repeat("═", 58) + "╝",
    };
    EXPECT_EQ(BoxRows(screen, 10, 8, 60, 8), expected);
    // The input line runs from box column 26 to 56.
    EXPECT_EQ(Cells(typed[10], 36, 67), " ***" + Blanks(27));
}

TEST_F(DialogScreen, AskLineCancelKeepsTheValueAndOkReplacesIt) {
    std::string value = "ancien";
    console.type("nouveau").key(kb::Esc);
    EXPECT_EQ(AskLine("Caract\x8Are", "Entrez:", value, 1, false), cmCancel);
    EXPECT_EQ(value, "ancien");
    // The loaded text is selected: typing replaces it, up to the limit.
    console.type("xy").key(kb::Enter);
    EXPECT_EQ(AskLine("Caract\x8Are", "Entrez:", value, 1, false), cmOK);
    EXPECT_EQ(value, "x");
}

TEST(NotePlacement, FollowsTheRowAndColumnRules) {
    struct Case {
        int length, row, column, rowLimit;
        Rect bounds;
        bool centred;
    };
    const Case cases[] = {
        {70, 5, 10, 22, Rect(0, 5, 70, 9), true},     // too wide either side: centred
        {10, 20, 5, 22, Rect(6, 16, 20, 19), false},  // no room below: above the row
        {10, 3, 60, 22, Rect(47, 3, 61, 6), false},   // no room right: left of the column
        {46, 3, 0, 22, Rect(1, 3, 51, 7), false},     // (46 + 20) div 66 + 3 = 4 rows
        // A link past the screen's edge (its window dragged there): on the screen.
        {10, 3, -35, 22, Rect(1, 3, 15, 6), false},
        {10, 40, 5, 22, Rect(6, 19, 20, 22), false},
    };
    for (const Case& c : cases) {
        const NotePlacement p = PlaceNote(c.length, c.row, c.column, c.rowLimit);
        EXPECT_EQ(p.bounds, c.bounds) << c.length << " " << c.row << " " << c.column;
        EXPECT_EQ(p.centredX, c.centred);
    }
}

TEST_F(DialogScreen, NoteClosesOnAnyKeyAndReturnsIt) {
    std::vector<std::string> screen;
    capture(screen);
    console.key(kb::F5);
    EXPECT_EQ(ShowNote("Une note", 4, 10, 24, 1), kb::F5);
    // 12 x 3 at (11, 4); the text area starts at column 2 so that it holds the text.
    EXPECT_EQ(Cells(screen[4], 11, 23), "╔" + Repeat("═", 10) + "╗");
    EXPECT_EQ(Cells(screen[5], 11, 23), "║ Une note ║");
    EXPECT_EQ(Cells(screen[6], 11, 23), "╚" + Repeat("═", 10) + "╝");
}

class SmallScreen : public DialogScreen {
  protected:
    SmallScreen() : DialogScreen(80, 24) {}
};

TEST_F(SmallScreen, AlertIsCentredOnAnEightyByTwentyFourScreen) {
    std::vector<std::string> screen;
    capture(screen);
    console.key(kb::Enter);
    ShowAlert("Texte", afError | afOK);
    // Desktop of 22 rows: (22 - 9) div 2 = 6, screen row 7.
    EXPECT_EQ(Cells(screen[7], kLeft, kLeft + 40), TitleRow(40, "Erreur"));
    EXPECT_EQ(Cells(screen[15], kLeft, kLeft + 40), "╚" + Repeat("═", 38) + "╝");
}

}  // namespace
}  // namespace vx
