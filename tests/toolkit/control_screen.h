// A fixture for control tests: an application on an in-memory screen and a
// gray dialog at (0, 0) of the desktop (screen row 1) to put controls in.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/screen_console.h"
#include "toolkit/application.h"
#include "toolkit/desktop.h"
#include "toolkit/dialog.h"

namespace vx::testing {

class ControlScreen : public ::testing::Test {
  protected:
    ControlScreen() : app(console) {
        app.setTimeSource(console.clock());
        app.initialize();
        dialog = new Dialog(Rect(0, 0, 60, 20), "Essai");
    }
    ~ControlScreen() override { delete dialog; }

    template <class T>
    T* add(T* view) {
        dialog->insert(view);
        return view;
    }
    uint16_t run() { return app.desktop()->execView(dialog); }
    void capture(std::vector<std::string>& into) {
        console.then([this, &into] { into = console.rows(); });
    }
    // The text of screen cells x0..x1-1 of row y in the captured rows
    // (ASCII only: glyphs are compared through Glyphs()).
    static std::string Cells(const std::string& row, int x0, int x1) {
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

    test::ScreenConsole console;
    Application app;
    Dialog* dialog;
};

}  // namespace vx::testing
