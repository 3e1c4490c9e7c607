// The toolkit demonstration: a menu bar (a submenu, separators, a disabled
// item), a window and a status line with hints; Alt+X quits. The program
// runs it on the terminal, the screen tests on the in-memory console.
#pragma once

#include <string>

#include "platform/keys.h"
#include "toolkit/application.h"
#include "toolkit/desktop.h"
#include "toolkit/menu_bar.h"
#include "toolkit/status_line.h"
#include "toolkit/window.h"

namespace vx::demo {

enum : uint16_t {
    cmNewWindow = 2000,
    cmPrint = 2001,  // stays disabled
    cmAbout = 2002,
};

// Help contexts of the items, and their hints.
enum : uint16_t {
    // The values count up from 1000 to hcAbout at 1007. None is 0, so every item falls under the
    // second status definition below, not the desktop's.
    hcNewWindow = 1000,
    hcPrint,
    hcTile,
    hcCascade,
    hcNextWindow,
    hcClose,
    hcQuit,
    hcAbout,
};

// A hexadecimal escape swallows every hexadecimal digit after it. The accented letters here are
// followed by a space or a letter past f; before a letter such as "e" the literal would have to be
// split.
inline std::string DemoHint(uint16_t helpCtx) {
    switch (helpCtx) {
        case hcNewWindow:
            return "Ouvre une nouvelle fen\x88tre";
        case hcPrint:
            return "Imprime la fen\x88tre active (indisponible)";
        case hcTile:
            return "Dispose les fen\x88tres en mosa\x8Bque";
        case hcCascade:
            return "Dispose les fen\x88tres en cascade";
        case hcNextWindow:
            return "Passe \x85 la fen\x88tre suivante";
        case hcClose:
            return "Ferme la fen\x88tre active";
        case hcQuit:
            return "Quitte la d\x82monstration";
        case hcAbout:
            return "Affiche les auteurs";
        default:
            return {};
    }
}

class DemoStatusLine : public StatusLine {
  public:
    using StatusLine::StatusLine;
    std::string hint(uint16_t helpCtx) override { return DemoHint(helpCtx); }
};

// Built from the inside out, because each submenu is moved into its item: windows goes into file,
// and file and help into the bar. A menu must be complete before its move. Within each box the
// letters between tildes differ, which is why "Cascade" marks its a.
inline Menu DemoMenu() {
    Menu windows;
    windows.items.push_back(MakeCommandItem("~M~osa\x8Bque", cmTile, 0, hcTile));
    windows.items.push_back(MakeCommandItem("C~a~scade", cmCascade, 0, hcCascade));
    windows.items.push_back(MakeCommandItem("~S~uivante", cmNext, kb::F6, hcNextWindow, "F6"));
    windows.items.push_back(MakeCommandItem("~F~erme", cmClose, kb::F4, hcClose, "F4"));
    Menu file;
    file.items.push_back(
        MakeCommandItem("~N~ouvelle fen\x88tre", cmNewWindow, kb::F2, hcNewWindow, "F2"));
    file.items.push_back(MakeCommandItem("~I~mprime", cmPrint, 0, hcPrint, "F5"));
    file.items.push_back(MakeSeparator("Fen\x88tres"));
    file.items.push_back(MakeSubMenuItem("~F~en\x88tres", std::move(windows)));
    file.items.push_back(MakeSeparator());
    // The item itself carries no key, only the text "Alt-X"; the key is bound to cmQuit in both
    // status definitions.
    file.items.push_back(MakeCommandItem("~Q~uitte", cmQuit, 0, hcQuit, "Alt-X"));
    Menu help;
    help.items.push_back(MakeCommandItem("\x85 ~p~ropos", cmAbout, 0, hcAbout));
    Menu bar;
    bar.items.push_back(MakeSubMenuItem("~F~ichier", std::move(file)));
    bar.items.push_back(MakeSubMenuItem("~A~ide", std::move(help)));
    return bar;
}

// The two ranges, 0 alone and 1 to 0xFFFF, cover every 16-bit help context without overlap. Keys
// wanted in both have to be listed in both.
inline std::vector<StatusDef> DemoStatusDefs() {
    StatusDef desktop{0, 0, {}};
    desktop.items.push_back({"~Alt-X~ Quitte", kb::AltX, cmQuit});
    desktop.items.push_back({"~F2~ Nouvelle", kb::F2, cmNewWindow});
    desktop.items.push_back({"~F4~ Ferme", kb::F4, cmClose});
    desktop.items.push_back({"~F10~ Menu", kb::F10, cmMenu});
    // An empty text binds the key without a visible label.
    desktop.items.push_back({"", kb::F6, cmNext});
    StatusDef items{1, 0xFFFF, {}};
    items.items.push_back({"~Alt-X~ Quitte", kb::AltX, cmQuit});
    items.items.push_back({"", kb::F10, cmMenu});
    return {desktop, items};
}

class DemoApp : public Application {
  public:
    explicit DemoApp(Console& console, ScreenKind kind = ScreenKind::Color)
        : Application(console, kind) {
        // Called here and not left to the base constructor, since a virtual call made from there
        // would not reach initMenuBar and initStatusLine below. openWindow comes later because it
        // inserts into the desktop.
        initialize();
        disableCommand(cmPrint);
        openWindow();
    }

    View* initMenuBar(const Rect& bounds) override { return new MenuBar(bounds, DemoMenu()); }
    View* initStatusLine(const Rect& bounds) override {
        return new DemoStatusLine(bounds, DemoStatusDefs());
    }

    void handleEvent(Event& event) override {
        // The base class goes first, so only a command it left unhandled is looked at; clearEvent
        // then marks it as used.
        Application::handleEvent(event);
        if (event.what == evCommand && event.message.command == cmNewWindow) {
            openWindow();
            clearEvent(event);
        }
    }

    void openWindow() {
        ++opened_;
        // Each window is 40 by 11 and sits three columns right of and one row below the last. The
        // first starts at (2, 1), the eighth at (23, 8), and the ninth is back at (2, 1).
        const int shift = (opened_ - 1) % 8;
        auto* w = new Window(Rect(2 + 3 * shift, 1 + shift, 42 + 3 * shift, 12 + shift),
                             "D\x82monstration", opened_ <= 9 ? opened_ : wnNoNumber);
        desktop()->insert(w);
    }

  private:
    // Counts windows ever opened; closing one does not lower it. Numbers 1 to 9 are thus given
    // once each, and later windows get wnNoNumber.
    int opened_ = 0;
};

}  // namespace vx::demo
