// A screen-test fixture for the standard dialogs: the built catalogue, an
// application on an in-memory screen, and the dialog run under a script.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "catalogue/message_catalogue.h"
#include "harness/built_catalogue.h"
#include "harness/screen_console.h"
#include "toolkit/application.h"
#include "toolkit/history_list.h"

namespace vx::testing {

class DialogScreen : public test::BuiltCatalogueTest {
  protected:
    explicit DialogScreen(int width = 80, int height = 25) : console(width, height), app(console) {
        app.setTimeSource(console.clock());
        app.initialize();
        HistoryClearAll();
    }

    // Records the rows at this point of the script into `into`.
    void capture(std::vector<std::string>& into) {
        console.then([this, &into] { into = console.rows(); });
    }

    test::ScreenConsole console;
    Application app;
};

using test::Cells;

// n copies of a UTF-8 glyph.
inline std::string Repeat(const std::string& glyph, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += glyph;
    return out;
}

}  // namespace vx::testing
