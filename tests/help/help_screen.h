// A screen-test fixture for help windows: the built catalogue, an
// application on an in-memory screen, and a help file compiled from a
// source into a scratch directory.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/built_catalogue.h"
#include "harness/screen_console.h"
#include "harness/temp_dir.h"
#include "help/help_compiler.h"
#include "help/help_opener.h"
#include "help/hypertext_view.h"
#include "help/hypertext_window.h"
#include "toolkit/application.h"
#include "toolkit/desktop.h"
#include "toolkit/history_list.h"

namespace vx::testing {

// Sommaire (0, 5000): an emphasised title, a line with two links (to Suite
// and to a note), a fixed line with a back link. Suite (10): a link home.
inline constexpr char kHelpSource[] =
    ".topic Sommaire = 0, Accueil = 5000\n"
    "~Titre~\n"
    "\n"
    "Voir {la suite:Suite} et {la note:Note}.\n"
    "\n"
    " Ligne fixe {retour:1999}\n"
    "\n"
    ".topic Suite = 10\n"
    "Page suivante, {Sommaire}.\n"
    "\n"
    ".popup Note = 14000\n"
    "Ceci est une note.\n";

class HelpScreen : public test::BuiltCatalogueTest {
  protected:
    explicit HelpScreen(int width = 80, int height = 25, ScreenKind kind = ScreenKind::Color)
        : console(width, height), app(console, kind) {
        app.setTimeSource(console.clock());
        app.initialize();
        HistoryClearAll();
    }

    // Compiles `source` into the scratch directory as `name`; its path.
    std::string writeHelp(const std::string& source = kHelpSource,
                          const std::string& name = "TEST.HLP") {
        const HelpCompileResult compiled = CompileHelpSource(source);
        EXPECT_TRUE(compiled.Ok());
        return dir.Write(name, compiled.bytes);
    }
    // Opens the file in a window on the desktop; the window.
    HypertextWindow* open(const std::string& file, uint16_t context = 5000) {
        OpenHelpWindow(file, context);
        return dynamic_cast<HypertextWindow*>(app.desktop()->currentWindow());
    }
    // Runs the application until the script ends.
    void run() { app.run(); }
    void capture(std::vector<std::string>& into) {
        console.then([this, &into] { into = console.rows(); });
    }

    TempDir dir;
    test::ScreenConsole console;
    Application app;
};

}  // namespace vx::testing
