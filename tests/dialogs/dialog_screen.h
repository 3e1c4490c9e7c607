// A screen-test fixture for the standard dialogs: the built catalogue, an
// application on an in-memory screen, and the dialog run under a script.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "harness/built_catalogue.h"
#include "harness/screen_console.h"
#include "shell/message_catalogue.h"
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

// The cells x0..x1-1 of a UTF-8 row (glyphs counted, not bytes).
inline std::string Cells(const std::string& row, int x0, int x1) {
    std::string out;
    int cell = 0;
    for (size_t i = 0; i < row.size();) {
        size_t len = 1;
        const auto lead = static_cast<unsigned char>(row[i]);
        if (lead >= 0xF0)
            len = 4;
        else if (lead >= 0xE0)
            len = 3;
        else if (lead >= 0xC0)
            len = 2;
        if (cell >= x0 && cell < x1) out.append(row, i, len);
        i += len;
        ++cell;
    }
    return out;
}

// n copies of a UTF-8 glyph.
inline std::string Repeat(const std::string& glyph, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += glyph;
    return out;
}

}  // namespace vx::testing
