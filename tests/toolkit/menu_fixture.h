// A program with a menu bar, a status line with hints and a recorder of the
// commands that reach the application, for the menu and status-line tests.
#pragma once

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "harness/screen_console.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "toolkit/application.h"
#include "toolkit/menu_bar.h"
#include "toolkit/status_line.h"

namespace vx {

// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads must stay in vx, the
// namespace of Rect and Point. A failed comparison then shows coordinates instead of raw bytes.
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.a.x << "," << r.a.y << ")-(" << r.b.x << "," << r.b.y << ")";
}
inline void PrintTo(const Point& p, std::ostream* os) {
    *os << "(" << p.x << "," << p.y << ")";
}

}  // namespace vx

namespace vx::test {

// User commands of the fixture's menus.
enum : uint16_t {
    cmNew = 2001,
    cmOpen = 2002,
    cmSave = 2003,
    cmZoomIt = 2010,
    cmNextOne = 2011,
    cmCutIt = 2020,
    cmCopyIt = 2021,
    cmAbout = 2030,
    cmHidden = 2040,
    cmHelpKey = 2041,
    cmOpenKey = 2042,
};

class RecordingApp : public Application {
  public:
    using Application::Application;
    std::vector<uint16_t> commands;

    void handleEvent(Event& event) override {
        // The command is recorded before the base class gets the event by reference, so the log
        // does not depend on what that handler does to it.
        if (event.what == evCommand) commands.push_back(event.message.command);
        Application::handleEvent(event);
    }
    bool received(uint16_t command) const {
        return std::find(commands.begin(), commands.end(), command) != commands.end();
    }
};

// Hints name the help context, so a test sees which one is current.
class HintStatusLine : public StatusLine {
  public:
    using StatusLine::StatusLine;
    std::string hint(uint16_t helpCtx) override {
        // Context 0 has no hint, so the status row then holds its items alone.
        return helpCtx == 0 ? std::string() : "Aide " + std::to_string(helpCtx);
    }
};

// Fichier: Nouveau F2 | Ouvre | ── | Sauve (F9) | ─Outils─ | Fenêtres ► | Quitte
// Edition: Coupe | Copie.   Aide: a command on the bar itself.
inline std::string Repeat(const std::string& s, int n) {
    // A char holds one byte while a glyph such as ─ takes three in UTF-8, so the whole string is
    // repeated: 20 of them make 60 bytes but 20 cells. A zero or negative count gives an empty
    // string.
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

inline Menu FixtureMenu() {
    // Menus are built from the innermost out, because each one is moved into the item of its
    // parent and is not used afterwards.
    Menu windows;
    windows.items.push_back(MakeCommandItem("~Z~oom", cmZoomIt, 0, 1010, "F7"));
    windows.items.push_back(MakeCommandItem("~S~uivant", cmNextOne, 0, 1011));
    Menu file;
    file.items.push_back(MakeCommandItem("~N~ouveau", cmNew, kb::F2, 1000, "F2"));
    // The label reads F3 but the item's key is 0. F3 is bound in the status line to cmOpenKey
    // instead, so the recorded command tells which of the two answered.
    file.items.push_back(MakeCommandItem("~O~uvre", cmOpen, 0, 1001, "F3"));
    file.items.push_back(MakeSeparator());
    file.items.push_back(MakeCommandItem("~S~auve", cmSave, kb::F9, 1002, "F9"));
    file.items.push_back(MakeSeparator("Outils"));
    file.items.push_back(MakeSubMenuItem("~F~en\x88tres", std::move(windows)));
    file.items.push_back(MakeCommandItem("~Q~uitte", cmQuit, 0, 1006, "Alt-X"));
    Menu edit;
    edit.items.push_back(MakeCommandItem("~C~oupe", cmCutIt, 0, 1020, "Shift-Del"));
    edit.items.push_back(MakeCommandItem("C~o~pie", cmCopyIt, 0, 1021));
    Menu bar;
    bar.items.push_back(MakeSubMenuItem("~F~ichier", std::move(file)));
    bar.items.push_back(MakeSubMenuItem("~E~dition", std::move(edit)));
    bar.items.push_back(MakeCommandItem("~A~ide", cmAbout, 0, 1030));
    return bar;
}

inline std::vector<StatusDef> FixtureStatusDefs() {
    // The two ranges split at context 0: the desktop items show while nothing has a help context,
    // and the second set takes over for 1 to 0xFFFF.
    StatusDef desktop{0, 0, {}};
    desktop.items.push_back({"~Alt-X~ Quitte", kb::AltX, cmQuit});
    // An empty text takes no room on the row, yet its key still works. F5 stands in both
    // definitions, so it answers in every context.
    desktop.items.push_back({"", kb::F5, cmHidden});
    desktop.items.push_back({"~F3~ Ouvre", kb::F3, cmOpenKey});
    desktop.items.push_back({"Texte", 0, 0});
    StatusDef items{1, 0xFFFF, {}};
    items.items.push_back({"~F1~ Aide", kb::F1, cmHelpKey});
    items.items.push_back({"", kb::F5, cmHidden});
    return {desktop, items};
}

template <class App = RecordingApp>
struct BasicMenuFixture {
    // Members are built in declaration order, and the application takes the console in its
    // constructor, so the console must come first.
    ScreenConsole console;
    App app{console};
    MenuBar* bar = nullptr;
    HintStatusLine* status = nullptr;

    BasicMenuFixture() {
        // The command set is shared by all views and outlives a test, so it is reset here;
        // otherwise a command disabled by one test would stay disabled in the next.
        View::setCommands(CommandSet::all());
        app.setTimeSource(console.clock());
        app.initialize();
        bar = new MenuBar(Rect(0, 0, 80, 1), FixtureMenu());
        app.setMenuBar(bar);
        status = new HintStatusLine(Rect(0, 24, 80, 25), FixtureStatusDefs());
        app.setStatusLine(status);
    }

    // Relies on Fichier being the first item of FixtureMenu. The result refers to the menu in use,
    // so a change to it affects the bar itself.
    Menu& fileMenu() { return *bar->menu()->items[0].subMenu; }

    // `w` cells of row `y` from column `x`, as UTF-8.
    std::string text(int x, int y, int w) const {
        std::string out;
        // Cells are converted one at a time because a column is not a byte offset once the row is
        // UTF-8.
        for (int i = x; i < x + w; ++i) AppendUtf8(out, Cp437Glyph(console.frame().at(i, y).ch));
        return out;
    }
    uint8_t attr(int x, int y) const { return console.attrAt(x, y); }
    // The row with trailing blanks removed.
    std::string trimmed(int y) const {
        // Leading blanks stay, which is why expected status rows begin with a space.
        std::string row = console.row(y);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        return row;
    }
};
using MenuFixture = BasicMenuFixture<>;

}  // namespace vx::test
