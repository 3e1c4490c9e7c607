// The real shell on a pseudo-terminal, started on a copy of a fixture menu
// in a scratch directory, so that the files it writes land there.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "harness/pty_session.h"
#include "harness/temp_dir.h"

namespace vx::e2e {

inline const std::string kShell = std::string(VX_BINARY_DIR) + "/velkorix";
inline const std::string kFixtures = std::string(VX_SOURCE_DIR) + "/tests/e2e/fixtures";

struct ShellRun {
    testing::TempDir dir;
    std::unique_ptr<test::PtySession> session;

    // Copies the fixture menu `menu` (none: no menu file) and starts the
    // shell on dir/E2E.MNU.
    explicit ShellRun(const std::string& menu = "E2E.MNU", int columns = 80, int rows = 25) {
        if (!menu.empty())
            std::filesystem::copy_file(kFixtures + "/" + menu, dir.path() + "/E2E.MNU");
        test::PtyOptions options;
        options.columns = columns;
        options.rows = rows;
        options.environment = {"VELKORIX_ESCDELAY=100"};
        std::string error;
        session = test::PtySession::Start({kShell, dir.path() + "/E2E.MNU"}, options, &error);
        if (!session) ADD_FAILURE() << error;
    }
    test::PtySession* operator->() { return session.get(); }

    std::string configPath() const { return dir.path() + "/E2E.CFG"; }
    std::string configText() const {
        std::ifstream in(configPath(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

}  // namespace vx::e2e
