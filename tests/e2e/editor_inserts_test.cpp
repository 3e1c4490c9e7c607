// The Édition menu's field definitions and big letters in the real shell,
// typed as a user types them: Alt+F8 and Alt+F9 in an editor window. Big
// letters are drawn with the shapes this build generated, or refused with
// a message when it found no console font.
#include "dialogs/built_rom_font.h"
#include "shell_session.h"
#include "typed_keys.h"

namespace vx {
namespace {

using e2e::kAltX;

using e2e::ShellRun;

constexpr char kAltF8[] = "\x1b[19;3~";
constexpr char kAltF9[] = "\x1b[20;3~";

// The shell on a menu with the editor's menus, editing an empty file.
struct InsertRun : ShellRun {
    InsertRun()
        : ShellRun("", 80, 25, {}, [](const testing::TempDir& d) {
              d.Write("E2E.MNU", "Principal MENU\r\nBEGIN\r\n  MENUEDIT\r\nEND\r\n");
              d.Write("texte.txt", "");
              d.Write("E2E.CMD", "TEXTFILE=" + (d / "texte.txt") + "\r\n");
          }) {}
    bool waitForEditor() { return waitForText("texte.txt"); }
    // A changed text asks first: it is not saved.
    void quit(bool changed) {
        session->type(kAltX);
        if (changed) {
            ASSERT_TRUE(waitForText("Non")) << session->screenText();
            session->type("n");
        }
        ASSERT_TRUE(session->waitExit(e2e::kWaitMs).has_value()) << session->screenText();
    }
};

// One pixel row of a glyph as the large font draws it.
std::string LargeRow(const RomGlyph& glyph, int row) {
    std::string out;
    for (int x = 0; x < 8; ++x) out += (glyph[size_t(row)] >> (7 - x)) & 1 ? "█" : " ";
    return out;
}

TEST(EditorInserts, AltF9InsertsBigLettersOrSaysWhyNot) {
    InsertRun run;
    ASSERT_TRUE(run.session);
    ASSERT_TRUE(run.waitForEditor()) << run->screenText();
    run->type(kAltF9);
    const RomGlyphs* glyphs = BuiltRomGlyphs();
    if (!glyphs) {
        ASSERT_TRUE(run.waitForText("Les grands caractères ne sont pas")) << run->screenText();
        run->type("\r");
        ASSERT_TRUE(run.waitForTextGone("Les grands caractères")) << run->screenText();
        run.quit(false);
        return;
    }
    ASSERT_TRUE(run.waitForText("Grands caractères")) << run->screenText();
    run->type("AB\r");
    for (const int row : {0, 3}) {
        const std::string drawn = LargeRow((*glyphs)['A'], row) + LargeRow((*glyphs)['B'], row);
        ASSERT_TRUE(run->waitUntil(
            [&] { return run->row(2 + row).find(drawn) != std::string::npos; }, e2e::kWaitMs))
            << drawn << "\n"
            << run->screenText();
    }
    run.quit(true);
}

TEST(EditorInserts, AltF8InsertsTheTemplateSizedAsAsked) {
    InsertRun run;
    ASSERT_TRUE(run.session);
    ASSERT_TRUE(run.waitForEditor()) << run->screenText();
    run->type(kAltF8);
    ASSERT_TRUE(run.waitForText("Type de champs")) << run->screenText();
    run->type("\r");  // "_____", sized
    ASSERT_TRUE(run.waitForText("Entrez la taille")) << run->screenText();
    run->type("0\r");
    ASSERT_TRUE(run.waitForText("ne convient pas")) << run->screenText();
    run->type("\r");
    ASSERT_TRUE(run.waitForText("Entrez la taille")) << run->screenText();
    run->type(
        "\x7f"
        "7\r");
    ASSERT_TRUE(run->waitUntil([&] { return run->row(2).find("║_______ ") != std::string::npos; },
                               e2e::kWaitMs))
        << run->screenText();
    run.quit(true);
}

}  // namespace
}  // namespace vx
