// Compiled menu files on the screen: each fixture goes through the real
// compiler, whose first bar is installed in a toolkit application on the
// in-memory console the way the shell installs it; the open boxes are then
// compared cell by cell, text and colour.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/builtin_menus.h"
#include "common/global_tables.h"
#include "common/shell_commands.h"
#include "harness/case_names.h"
#include "harness/screen_console.h"
#include "menu_test_support.h"
#include "menulang/menu_compiler.h"
#include "platform/keys.h"
#include "shell/shell_views.h"
#include "toolkit/application.h"
#include "toolkit/status_line.h"

namespace vx {
namespace {

using test::ScreenConsole;

// Hints name the help context, so the status line shows which item the
// compiler gave which context.
class ContextStatusLine : public StatusLine {
  public:
    using StatusLine::StatusLine;
    std::string hint(uint16_t context) override {
        return context == 0 ? std::string() : "Aide " + std::to_string(context);
    }
};

// The compiler's host is the application itself: its extent, its command
// set, and its menu bar slot.
class ScreenHost : public MenuCompilerHost {
  public:
    explicit ScreenHost(Application& app) : app_(app) {}
    Rect Extent() const override { return app_.getExtent(); }
    bool IsCommandEnabled(uint16_t command) const override { return View::commandEnabled(command); }
    void InstallMenuBar(MenuDefinition& definition) override {
        delete app_.setMenuBar(MakeMenuBarView(definition.bounds, definition.menu));
    }
    void RunCommandBlock(const CommandBlock&) override {}
    SlotTables Slots() const override { return {&testing::TestGlobals(), &testing::TestParams()}; }

  private:
    Application& app_;
};

// Colours of the application palette's menu entries, one letter a cell.
const std::map<char, std::string> kColours = {
    {'n', "70"},  // normal
    {'d', "78"},  // disabled
    {'s', "74"},  // shortcut letter
    {'S', "20"},  // highlighted
    {'H', "24"},  // highlighted shortcut letter
};

std::string Hex(std::string_view letters) {
    std::string out;
    for (const char c : letters) out += kColours.at(c);
    return out;
}

int Columns(std::string_view utf8) {
    int n = 0;
    for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

std::string Repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The lines of a `width`-column box (a blank margin each side, then the
// frame): items show the caption from the fourth column and the right-hand
// text ending three columns before the right edge.
std::string Top(int width) {
    return " ┌" + Repeat("─", width - 4) + "┐ ";
}
std::string Bottom(int width) {
    return " └" + Repeat("─", width - 4) + "┘ ";
}
std::string Separator(int width, std::string_view caption = "") {
    return " ├─" + std::string(caption) + Repeat("─", width - 5 - Columns(caption)) + "┤ ";
}
std::string Item(int width, std::string_view caption, std::string_view right = "") {
    const int gap = width - 6 - Columns(caption) - Columns(right);
    return " │ " + std::string(caption) + std::string(size_t(gap), ' ') + std::string(right) +
           " │ ";
}

// The colours of an item line: `fill` over the frame's inside, `hot` at
// the shortcut letter's column (none when negative).
std::string ItemColours(int width, char fill, int hotColumn = -1, char hot = 's') {
    std::string letters = "nn" + std::string(size_t(width - 4), fill) + "nn";
    if (hotColumn >= 0) letters[size_t(hotColumn)] = hot;
    return Hex(letters);
}
std::string FrameColours(int width) {
    return Hex(std::string(size_t(width), 'n'));
}

struct MenuScreen : ::testing::Test {
    testing::ScopedCatalogue catalogue;
    ScreenConsole console;
    Application app;
    ScreenHost host{app};
    testing::RecordingReporter reporter;
    MenuTables tables;

    explicit MenuScreen(int width = 80, int height = 25) : console(width, height), app(console) {
        View::setCommands(CommandSet::all());
        app.setTimeSource(console.clock());
        app.initialize();
        const Rect r = app.getExtent();
        delete app.setStatusLine(
            new ContextStatusLine(Rect(0, r.b.y - 1, r.b.x, r.b.y), BuildStatusDefs()));
    }
    ~MenuScreen() override {
        testing::TestGlobals() = GlobalStringTable();
        View::setCommands(CommandSet::all());
    }

    void compile(const std::string& fixture) {
        ASSERT_EQ(CompileMenuFile(HostPath(VX_SOURCE_DIR "/tests/menulang/fixtures/" + fixture),
                                  host, reporter, tables),
                  0);
        EXPECT_TRUE(reporter.boxes.empty()) << reporter.Texts().front();
        ASSERT_NE(app.menuBar(), nullptr);
    }

    std::string text(int x, int y, int width) const { return console.text(x, y, width); }
    std::string colours(int x, int y, int width) const {
        return console.attrRow(y).substr(size_t(2 * x), size_t(2 * width));
    }
    std::string trimmed(int y) const {
        std::string row = console.row(y);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        return row;
    }
    // Compares a box at column x, row y with its expected lines and colours.
    void expectBox(int x, int y, const std::vector<std::string>& lines,
                   const std::vector<std::string>& lineColours) const {
        ASSERT_EQ(lines.size(), lineColours.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            const int width = Columns(lines[i]);
            const int row = y + int(i);
            EXPECT_EQ(text(x, row, width), lines[i]) << "row " << row;
            EXPECT_EQ(colours(x, row, width), lineColours[i]) << "row " << row;
        }
    }
};

// --- a compiled bar: screen_bar.mnu ---

const char kDesktopStatus[] =
    " F1-Aide  F2-Nouv.  F3-Ouvre  F4-Ferme  F5-Impr.  F8-Menu  F9-Sauve  F10-Quitte";

constexpr int kToolsX = 1, kToolsWidth = 25;  // the Outils box

const std::vector<std::string> kToolsLines = {
    Top(kToolsWidth),
    Item(kToolsWidth, "Fichier", "F3"),
    Item(kToolsWidth, "Options", "C:\\DONNEES"),
    Separator(kToolsWidth, "Calculs"),
    Item(kToolsWidth, "Calculatrice"),
    Item(kToolsWidth, "Calendrier", "Alt-F3"),
    Item(kToolsWidth, "Divers", "►"),
    Separator(kToolsWidth),
    Item(kToolsWidth, "Quitter"),
    Bottom(kToolsWidth),
};

// With Fichier highlighted; the separator's caption, from the box's fourth
// column, in the disabled colour.
const std::vector<std::string> kToolsColours = {
    FrameColours(kToolsWidth),
    ItemColours(kToolsWidth, 'S', 3, 'H'),
    ItemColours(kToolsWidth, 'n'),
    Hex("nnn"
        "ddddddd"
        "nnnnnnnnnnnnnnn"),
    ItemColours(kToolsWidth, 'n', 3),
    ItemColours(kToolsWidth, 'n', 5),
    ItemColours(kToolsWidth, 'n', 3),
    FrameColours(kToolsWidth),
    ItemColours(kToolsWidth, 'n', 3),
    FrameColours(kToolsWidth),
};

struct CompiledBarScreen : MenuScreen, ::testing::WithParamInterface<std::pair<int, int>> {
    CompiledBarScreen() : MenuScreen(GetParam().first, GetParam().second) {
        testing::TestGlobals()[2] = "C:\\DONNEES";
    }
    int statusRow() const { return GetParam().second - 1; }
};

TEST_P(CompiledBarScreen, SubmenuBoxShowsHotKeysRightTextsAndSeparators) {
    compile("screen_bar.mnu");
    console.pause()
        .then([&] {
            EXPECT_EQ(trimmed(0), "  Outils  Aide  Sortie");
            EXPECT_EQ(trimmed(statusRow()), kDesktopStatus);
        })
        .key(kb::AltLetter('O'))
        .then([&] {
            EXPECT_EQ(trimmed(0), "  Outils  Aide  Sortie");
            EXPECT_EQ(colours(0, 0, 23), Hex("nSHSSSSSS"
                                             "nsnnnn"
                                             "nsnnnnnn"));
            expectBox(kToolsX, 1, kToolsLines, kToolsColours);
            // Below the box the desktop shows again.
            EXPECT_EQ(text(kToolsX, 11, kToolsWidth), Repeat("░", kToolsWidth));
            // LANCE, the first user identifier: command 2000, its help context.
            EXPECT_EQ(trimmed(statusRow()), " F1-Aide  F10-Quitte │ Aide 2000");
        })
        .key(kb::Down)
        .then([&] {
            EXPECT_EQ(colours(kToolsX, 2, kToolsWidth), ItemColours(kToolsWidth, 'n', 3));
            EXPECT_EQ(colours(kToolsX, 3, kToolsWidth), ItemColours(kToolsWidth, 'S'));
            EXPECT_EQ(trimmed(statusRow()), " F1-Aide  F10-Quitte │ Aide 2001");
        })
        .key(kb::Down)  // over the captioned separator
        .then([&] {
            EXPECT_EQ(colours(kToolsX, 5, kToolsWidth), ItemColours(kToolsWidth, 'S', 3, 'H'));
            EXPECT_EQ(trimmed(statusRow()), " F1-Aide  F10-Quitte │ Aide 1023");
        })
        .key(kb::Down)
        .key(kb::Down)
        .key(kb::Right)  // opens Divers beside its item
        .then([&] {
            EXPECT_EQ(colours(kToolsX, 7, kToolsWidth), ItemColours(kToolsWidth, 'S', 3, 'H'));
            // Level with its item, just right of the box.
            expectBox(kToolsX + kToolsWidth, 6, {Top(17), Item(17, "Table ASCII"), Bottom(17)},
                      {FrameColours(17), ItemColours(17, 'S', 3, 'H'), FrameColours(17)});
            EXPECT_EQ(trimmed(statusRow()), " F1-Aide  F10-Quitte │ Aide 1025");
        })
        .key(kb::Esc)
        .key(kb::Down)
        .key(kb::Down)  // over the plain separator, wrapping to the top
        .then([&] {
            EXPECT_EQ(text(kToolsX, 7, kToolsWidth), kToolsLines[6]);
            EXPECT_EQ(text(kToolsX + kToolsWidth, 7, 17), Repeat("░", 17));  // Divers closed
            EXPECT_EQ(colours(kToolsX, 9, kToolsWidth), ItemColours(kToolsWidth, 'n', 3));
            EXPECT_EQ(colours(kToolsX, 2, kToolsWidth), ItemColours(kToolsWidth, 'S', 3, 'H'));
        });
    app.run();
}

INSTANTIATE_TEST_SUITE_P(Sizes, CompiledBarScreen,
                         ::testing::Values(std::pair{80, 25}, std::pair{80, 24}),
                         testing::ScreenSizeName());

// --- the ready-made chains: screen_builtin.mnu (MENUF, MENUW) ---

constexpr int kFileX = 1, kFileWidth = 33;
constexpr int kWindowX = 10, kWindowWidth = 32;

TEST_F(MenuScreen, BuiltInChainsShowTheirKeyNames) {
    View::disableCommand(cmPrintWindow);
    compile("screen_builtin.mnu");
    const int w = kFileWidth;
    console.key(kb::AltLetter('F'))
        .then([&] {
            EXPECT_EQ(trimmed(0), "  Fichier  Fenêtre");
            expectBox(kFileX, 1,
                      {
                          Top(w),
                          Item(w, "Nouveau fichier", "F2"),
                          Item(w, "Ouvre fichier", "F3"),
                          Item(w, "Sauve fichier", "F9"),
                          Item(w, "Sauve sous...", "Ctrl-F9"),
                          Item(w, "Affiche Hypertexte", "Ctrl-F3"),
                          Item(w, "Efface le bureau", "Ctrl-F4"),
                          Separator(w),
                          Item(w, "Configure le menu", "Ctrl-F5"),
                          Item(w, "Imprime", "F5"),
                          Separator(w),
                          Item(w, "A propos du menu"),
                          Separator(w),
                          Item(w, "Quitte", "Alt-X, F10"),
                          Bottom(w),
                      },
                      {
                          FrameColours(w),
                          ItemColours(w, 'S', 3, 'H'),
                          ItemColours(w, 'n', 3),
                          ItemColours(w, 'n', 3),
                          ItemColours(w, 'n', 4),
                          ItemColours(w, 'n', 11),
                          ItemColours(w, 'n', 3),
                          FrameColours(w),
                          ItemColours(w, 'n', 3),
                          ItemColours(w, 'd'),  // no command to print: disabled
                          FrameColours(w),
                          ItemColours(w, 'n', 3),
                          FrameColours(w),
                          ItemColours(w, 'n', 3),
                          FrameColours(w),
                      });
            EXPECT_EQ(trimmed(24), " F1-Aide  F10-Quitte │ Aide 1000");
        })
        .key(kb::Right)
        .then([&] {
            const int v = kWindowWidth;
            expectBox(kWindowX, 1,
                      {
                          Top(v),
                          Item(v, "Retaille/Déplace", " Ctrl-F6"),
                          Item(v, "Zoom", "F7"),
                          Item(v, "Mosaïque", "Ctrl-F7"),
                          Item(v, "Cascade", "Alt-F7"),
                          Item(v, "Suivant", "F6"),
                          Item(v, "Ferme", "F4"),
                          Bottom(v),
                      },
                      {
                          FrameColours(v),
                          ItemColours(v, 'S', 12, 'H'),
                          ItemColours(v, 'n', 3),
                          ItemColours(v, 'd'),  // no window to tile or cascade
                          ItemColours(v, 'd'),
                          ItemColours(v, 'n', 3),
                          ItemColours(v, 'n', 3),
                          FrameColours(v),
                      });
            EXPECT_EQ(trimmed(24), " F1-Aide  F10-Quitte │ Aide 1015");
        });
    app.run();
}

}  // namespace
}  // namespace vx
