// The DIALOG verb's box on an 80 x 25 screen: its line read, its plain and
// file layouts, the picture line typing, and what OK stores.
#include "cmddialogs/prompt_dialog.h"

#include <gtest/gtest.h>

#include <map>

#include "cmddialogs/picture_input_line.h"
#include "cmddialogs/recording_slots.h"
#include "dialogs/dialog_screen.h"
#include "harness/temp_dir.h"
#include "platform/keys.h"

namespace vx {
namespace {

using testing::DialogScreen;

struct LineCase {
    const char* line;
    bool read;
    const char* prompt;
    const char* picture;
    std::optional<SlotRef> slot;
    const char* defaultValue;
    const char* textFile;
    int promptLines;
};

TEST(ReadPromptLine, TableOfLines) {
    const LineCase cases[] = {
        {"DIALOG", false, "", "", {}, "", "", 0},
        {"DIALOG \"\" \"###\"", false, "", "", {}, "", "", 0},
        {"DIALOG \"Code\" \"###\" /g3", true, "Code", "###", SlotRef{SlotKind::Global, 3}, "", "",
         0},
        {"DIALOG \"Code\" \"\" /P9", true, "Code", "", SlotRef{SlotKind::Parameter, 9}, "", "", 0},
        {"DIALOG \"Code\" \"#\" /P0", true, "Code", "#", {}, "", "", 0},
        {"DIALOG \"Code\" \"#\" /D=\"Mon Fichier\"", true, "Code", "#", {}, "Mon Fichier", "", 0},
        {"DIALOG \"Un/Ndeux/cC\" \"#\"",
         true,
         "Un\r\ndeux\x03"
         "C",
         "#",
         {},
         "",
         "",
         1},
        // The name comes out first: its "/n" is no line break.
        {"DIALOG \"[/tmp/notes/n.txt]Lisez/N\" \"#\"",
         true,
         "Lisez\r\n",
         "#",
         {},
         "",
         "/tmp/notes/n.txt",
         1},
        {"DIALOG \"Code\"", true, "Code", "", {}, "", "", 0},
    };
    for (const LineCase& c : cases) {
        const std::optional<PromptLine> line = ReadPromptLine(c.line);
        ASSERT_EQ(line.has_value(), c.read) << c.line;
        if (!line) continue;
        EXPECT_EQ(line->prompt, c.prompt) << c.line;
        EXPECT_EQ(line->picture, c.picture) << c.line;
        EXPECT_EQ(line->slot, c.slot) << c.line;
        EXPECT_EQ(line->defaultValue, c.defaultValue) << c.line;
        EXPECT_EQ(line->textFile, c.textFile) << c.line;
        EXPECT_EQ(line->promptLines, c.promptLines) << c.line;
    }
}

TEST(ReadPromptFile, RegularFilesOnlyAndThePaneNeverOverflows) {
    testing::TempDir dir;
    EXPECT_FALSE(ReadPromptFile(dir.path()));
    EXPECT_FALSE(ReadPromptFile(dir / "absent.txt"));
    std::string big;
    for (int i = 0; i < 2000; ++i)
        big += "ligne " + std::to_string(i) + " " + std::string(40, 'x') + "\r\n";
    const std::optional<PromptFile> file = ReadPromptFile(dir.Write("big.txt", big));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->count, 12);
    ASSERT_FALSE(file->lines.empty());
    EXPECT_EQ(file->lines.front(), "ligne 0 " + std::string(40, 'x'));  // the first lines stay
    std::size_t bytes = 0;
    for (const std::string& line : file->lines) bytes += line.size() + 3;
    EXPECT_LE(bytes, 32768u);
}

using SlotsForTest = testing::RecordingSlots;

using PromptScreen = DialogScreen;

// Plain mode: w = 22 + 4 for short texts, a (w + 4) x 9 box centred.
TEST_F(PromptScreen, PlainModeRefusesAWrongCharacterAndStoresOnOk) {
    SlotsForTest slots;
    slots.texts[2] = "?";  // no value: the line starts empty, not with "?"
    std::vector<std::string> typed, refused;
    console.type("1x2");
    capture(typed);
    console.key(kb::Enter);
    capture(refused);
    // The text comes back selected; a fourth digit is past the length, ignored.
    console.key(kb::Enter).key(kb::End).type("34");
    console.key(kb::Enter);
    const PromptResult result = PromptDialog("DIALOG \"Code\" \"###\" /G2", true, slots);
    // Box 30 x 9 at desktop (25, 7): screen rows 8-16, the line at row 12.
    EXPECT_EQ(testing::Cells(typed[8], 25, 30), "╔═[■]");
    EXPECT_EQ(testing::Cells(typed[16], 54, 55), "╝");
    EXPECT_EQ(testing::Cells(typed[10], 27, 31), "Code");
    EXPECT_EQ(testing::Cells(typed[12], 38, 42), "12  ");
    EXPECT_NE(typed[14].find("OK"), std::string::npos) << typed[14];
    EXPECT_NE(typed[14].find("Annule"), std::string::npos) << typed[14];
    EXPECT_EQ(console.beeps, 1);
    EXPECT_NE(refused[10].find("You must complete input line"), std::string::npos) << refused[10];
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.text, "123");
    EXPECT_EQ(slots.stored[2], "123");
    EXPECT_TRUE(slots.rebuilt);
}

TEST_F(PromptScreen, LiteralsAreFilledInAndThePasteIsTyped) {
    SlotsForTest slots;
    std::vector<std::string> filled;
    console.type("31");
    capture(filled);
    console.paste("12\r\n9x6").key(kb::Enter);
    const PromptResult result = PromptDialog("DIALOG \"Date\" \"<DD/MM/YY\"", false, slots);
    EXPECT_NE(filled[12].find("31/ "), std::string::npos) << filled[12];
    // The paste stops at the refused x.
    EXPECT_EQ(console.beeps, 1);
    EXPECT_TRUE(result.cancelled) << result.text;  // incomplete: the English box took the Return
}

TEST_F(PromptScreen, DefaultKeepsItsCaseAndCancelGivesCancel) {
    SlotsForTest slots;
    console.key(kb::Enter);
    EXPECT_EQ(PromptDialog("DIALOG \"Titre\" \"*[@]\" /D=Mon Bilan", false, slots).text,
              "Mon Bilan");
    console.key(kb::Esc);
    EXPECT_TRUE(PromptDialog("DIALOG \"Titre\" \"*[@]\" /P1", false, slots).cancelled);
    EXPECT_TRUE(slots.stored.empty());
    // No picture: OK and Annule only; OK gives an empty result and stores nothing.
    console.key(kb::Enter);
    const PromptResult bare = PromptDialog("DIALOG \"Continuer ?\" \"\" /P3", false, slots);
    EXPECT_FALSE(bare.cancelled);
    EXPECT_EQ(bare.text, "");
    EXPECT_TRUE(slots.stored.empty());
}

// File mode: 30 lines, so the pane with its scroll bar and the title of
// message 288; the prompt of two lines ("/N") above the input line.
TEST_F(PromptScreen, FileModeShowsThePaneTitleAndATwoLinePrompt) {
    testing::TempDir dir;
    std::string text;
    for (int i = 1; i <= 30; ++i) text += "Ligne " + std::to_string(i) + "\r\n";
    const std::string file = dir.Write("notes.txt", text);
    SlotsForTest slots;
    std::vector<std::string> screen, scrolled;
    capture(screen);
    console.key(kb::Down).type("12").key(kb::Left).type("0");
    capture(scrolled);
    console.key(kb::Esc);
    PromptDialog("DIALOG \"[" + file + "]Lisez les notes/Npuis entrez le code\" \"###\"", false,
                 slots);
    // 74 x 21 at desktop (3, 1): screen rows 2-22, the pane from column 5.
    EXPECT_NE(screen[2].find("Tabulation pour entrer ou ↑↓→← pour naviguer dans le fichier"),
              std::string::npos)
        << screen[2];
    EXPECT_EQ(testing::Cells(screen[3], 5, 13), " Ligne 1");
    EXPECT_EQ(testing::Cells(screen[14], 5, 14), " Ligne 12");
    EXPECT_EQ(testing::Cells(screen[3], 74, 75), "▲");
    EXPECT_EQ(testing::Cells(screen[14], 74, 75), "▼");
    EXPECT_EQ(testing::Cells(screen[16], 5, 21), "Lisez les notes ");
    EXPECT_EQ(testing::Cells(screen[17], 5, 25), "puis entrez le code ");
    EXPECT_NE(screen[20].find("OK"), std::string::npos) << screen[20];
    EXPECT_EQ(testing::Cells(scrolled[3], 5, 13), " Ligne 2");  // the arrows scroll the pane
    EXPECT_NE(scrolled[18].find(" 102 "), std::string::npos)
        << scrolled[18];  // the line keeps the rest
    EXPECT_EQ(testing::Cells(screen[23], 0, 5), testing::Cells(scrolled[23], 0, 5));
}

struct PromptScreen24 : DialogScreen {
    PromptScreen24() : DialogScreen(80, 24) {}
};

// The tallest layout (21 rows) still fits the desktop of a 24-row terminal.
TEST_F(PromptScreen24, FileModeFitsTheDesktop) {
    testing::TempDir dir;
    std::string text;
    for (int i = 1; i <= 20; ++i) text += "Ligne " + std::to_string(i) + "\n";
    const std::string file = dir.Write("notes.txt", text);
    SlotsForTest slots;
    std::vector<std::string> screen;
    capture(screen);
    console.key(kb::Esc);
    PromptDialog("DIALOG \"[" + file + "]Code\" \"###\"", false, slots);
    EXPECT_EQ(testing::Cells(screen[1], 3, 8), "╔═[■]");
    EXPECT_EQ(testing::Cells(screen[21], 3, 4), "╚");
    EXPECT_EQ(testing::Cells(screen[2], 5, 13), " Ligne 1");
    EXPECT_EQ(testing::Cells(screen[22], 3, 4), "░");  // the desktop's last row, below it
}

}  // namespace
}  // namespace vx
