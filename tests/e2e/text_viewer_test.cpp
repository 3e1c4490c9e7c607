// The text viewer in the real shell: VIEW ... /NOEDIT opens it read-only at
// the line its target names, its keys scroll, Esc closes it and F5 prints.

#include <fstream>

#include "exec_session.h"

namespace vx {
namespace {

using e2e::ExecShell;

struct TextViewer : e2e::ExecTest {
    // Row `row` of the screen starts the viewer's inside with `text`.
    static bool showsAt(ExecShell& shell, int row, const std::string& text) {
        return shell->waitUntil([&] { return shell->row(row).find("║" + text) == 0; }, 5000);
    }
    // The menu's item chosen, its file in the viewer from `firstLine` on.
    static bool openItem(ExecShell& shell, const std::string& firstLine) {
        if (!shell.WaitReady()) return false;
        shell.Choose('a');
        return showsAt(shell, 2, firstLine);
    }
};

std::string NumberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "ligne " + std::to_string(i) + "\n";
    return text;
}

// A line after /NOEDIT opens the read-only viewer there.
TEST_F(TextViewer, ViewNoEditOpensTheViewerAtTheLineAndEscClosesIt) {
    dir.Write("rapport.txt", NumberedLines(200));
    writeMenu({{"IDVOIR", {"VIEW rapport.txt /NOEDIT 40"}}});

    ExecShell shell(dir.path(), 80, 25);
    ASSERT_TRUE(shell);
    ASSERT_TRUE(openItem(shell, "ligne 40 ")) << shell->screenText();
    EXPECT_NE(shell->row(1).find("rapport.txt"), std::string::npos) << shell->row(1);
    EXPECT_EQ(shell->row(1).find("lecture seule"), std::string::npos) << shell->row(1);

    shell->type("x\x1b[B");  // a letter changes nothing; Down scrolls one line
    ASSERT_TRUE(showsAt(shell, 2, "ligne 41 ")) << shell->screenText();
    shell->type("\x1b");
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    EXPECT_EQ(shell->screenText().find("ligne 41"), std::string::npos);
    EXPECT_EQ(testing::ReadWholeFile(dir / "rapport.txt"), NumberedLines(200));
}

// F5 prints the file's lines as the viewer read them: CP437, each with CR LF,
// a TAB kept.
TEST_F(TextViewer, F5PrintsTheLinesToTheFileOfThePort) {
    const std::string printed = dir / "printed.prn";
    dir.Write("notes.txt", "un\r\n\tdeux\ncaf\xC3\xA9");
    writeMenu({{"IDVOIR", {"VIEW notes.txt /NOEDIT"}}});
    ExecShell shell(dir.path(), 80, 25, {"VELKORIX_LPT1=" + printed});
    ASSERT_TRUE(shell);
    ASSERT_TRUE(openItem(shell, "un ")) << shell->screenText();
    shell->type("\x1b[15~");
    const std::string expected = "un\r\n\tdeux\r\ncaf\x82\r\n";
    ASSERT_TRUE(shell->waitUntil(
        [&] { return testing::ReadWholeFile(printed).size() >= expected.size(); }, 10000))
        << shell->screenText();
    EXPECT_EQ(testing::ReadWholeFile(printed), expected);
    EXPECT_TRUE(shell->waitForTextGone("Impression en cours", 5000)) << shell->screenText();
    EXPECT_EQ(shell->row(2).find("║un "), 0u) << shell->screenText();
}

// F follows the file in the real shell: a line written later shows within a
// second; a key stops following and the window stays.
TEST_F(TextViewer, FFollowsTheFileAsItGrowsUntilAKey) {
    const std::string path = dir.Write("journal.txt", NumberedLines(30));
    writeMenu({{"IDVOIR", {"VIEW journal.txt /NOEDIT"}}});
    ExecShell shell(dir.path(), 80, 25);
    ASSERT_TRUE(shell);
    ASSERT_TRUE(openItem(shell, "ligne 1 ")) << shell->screenText();
    shell->type("F");
    ASSERT_TRUE(showsAt(shell, 22, "ligne 30 ")) << shell->screenText();
    std::ofstream(path, std::ios::app) << "ligne 31 ajoutée\n";
    EXPECT_TRUE(shell->waitUntil([&] { return shell->row(22).find("║ligne 31 ") == 0; }, 1000))
        << shell->screenText();
    shell->type("x");
    // Typed after the key: had it not stopped following, the line would show.
    shell->type("\x1b[A");
    ASSERT_TRUE(showsAt(shell, 22, "ligne 30 ")) << shell->screenText();
    EXPECT_NE(shell->row(1).find("journal.txt"), std::string::npos) << shell->row(1);
}

// Ctrl+Q F and Ctrl+L in the real shell: the editors' find dialog, the line
// found shown at the top, the next one, then message 281.
TEST_F(TextViewer, CtrlQFFindsAndCtrlLFindsTheNextOne) {
    std::string text = NumberedLines(3000);
    text += "fin du rapport\n";
    dir.Write("rapport.txt", text);
    writeMenu({{"IDVOIR", {"VIEW rapport.txt /NOEDIT"}}});
    ExecShell shell(dir.path(), 80, 25);
    ASSERT_TRUE(shell);
    ASSERT_TRUE(openItem(shell, "ligne 1 ")) << shell->screenText();
    shell->type(
        "\x11"
        "f");
    ASSERT_TRUE(shell->waitForText("Recherche de texte", 5000)) << shell->screenText();
    shell->type("ligne 150\r");
    ASSERT_TRUE(showsAt(shell, 2, "ligne 150 ")) << shell->screenText();
    shell->type("\x0c");  // "ligne 1500"
    ASSERT_TRUE(showsAt(shell, 2, "ligne 1500 ")) << shell->screenText();
    for (int i = 0; i < 10; ++i) shell->type("\x0c");  // 1501 ... 1509, then none
    EXPECT_TRUE(shell->waitForText("Chaîne \"ligne 150\" non trouvée", 5000))
        << shell->screenText();
}

}  // namespace
}  // namespace vx
