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

using test::Cells;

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

    test::ScreenConsole console;
    Application app;
    Dialog* dialog;
};

}  // namespace vx::testing
