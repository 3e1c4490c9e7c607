// What reaches an editor's text from outside it, in the real shell: a paste
// from the terminal, and the name Save as writes under.
#include "harness/temp_dir.h"
#include "shell_session.h"

namespace vx {
namespace {

using e2e::ShellRun;

constexpr char kF9[] = "\x1b[20~";
constexpr char kCtrlF9[] = "\x1b[20;5~";
constexpr char kAltX[] = "\x1bx";

// The start-up command file opens `name`, written with `bytes` first.
struct EditorRun : ShellRun {
    EditorRun(const std::string& name, const std::string& bytes)
        : ShellRun("E2E.MNU", 80, 25, {}, [&](const testing::TempDir& d) {
              if (!bytes.empty()) d.Write(name, bytes);
              d.Write("E2E.CMD", "TEXTFILE=" + (d / name) + "\r\n");
          }) {}
};

// Characters the editor cannot hold are dropped from a paste, never saved
// as '?', and one box names them all.
TEST(EditorText, APasteDropsWhatCp437LacksAndSaysWhich) {
    EditorRun run("notes.txt", "fin\n");
    ASSERT_TRUE(run.session);
    ASSERT_TRUE(run.waitForText("fin")) << run->screenText();
    run->type(
        "\x1b[200~prix 5\xE2\x82\xAC \xE2\x80\x9C"
        "c\xC5\x93ur\xE2\x80\x9D caf\xC3\xA9 \xE2\x82\xAC\n\x1b[201~");
    ASSERT_TRUE(run.waitForText("U+20AC, U+201C, U+0153, U+201D")) << run->screenText();
    EXPECT_NE(run->screenText().find("omis"), std::string::npos) << run->screenText();
    run->type("\r");
    ASSERT_TRUE(run.waitForTextGone("omis")) << run->screenText();
    run->type(kF9);
    const std::string saved = "prix 5 cur caf\xC3\xA9 \nfin\n";
    EXPECT_TRUE(run->waitUntil(
        [&] { return testing::ReadWholeFile(run.dir / "notes.txt") == saved; }, 10000))
        << testing::ReadWholeFile(run.dir / "notes.txt");
    run->type(kAltX);
    run.expectCleanExit();
}

// Ctrl+F9 on a named text opens on its name, in a line the user edits:
// nothing is accepted before the user types.
TEST(EditorText, CtrlF9SavesUnderTheNameTypedInItsNameLine) {
    EditorRun run("notes.txt", "avant\n");
    ASSERT_TRUE(run.session);
    ASSERT_TRUE(run.waitForText("avant")) << run->screenText();
    run->type("X");
    ASSERT_TRUE(run.waitForText("Xavant")) << run->screenText();
    run->type(kCtrlF9);
    ASSERT_TRUE(run.waitForText("Sauve le fichier sous")) << run->screenText();
    ASSERT_TRUE(run.waitForText("Nom")) << run->screenText();
    EXPECT_EQ(run->screenText().find("existe d"), std::string::npos) << run->screenText();
    const std::string copy = run.dir / "copie.txt";
    run->type(copy + "\r");
    EXPECT_TRUE(run->waitUntil([&] { return testing::ReadWholeFile(copy) == "Xavant\n"; }, 10000))
        << run->screenText();
    EXPECT_TRUE(run.waitForText("copie.txt")) << run->screenText();
    EXPECT_EQ(testing::ReadWholeFile(run.dir / "notes.txt"), "avant\n");
    run->type(kAltX);
    run.expectCleanExit();
}

}  // namespace
}  // namespace vx
