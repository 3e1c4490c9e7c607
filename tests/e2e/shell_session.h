// The real shell on a pseudo-terminal, started on a copy of a fixture menu
// in a scratch directory, so that the files it writes land there.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/shell_config.h"  // kShellConfigLines
#include "harness/pty_session.h"
#include "harness/temp_dir.h"

namespace vx::e2e {

inline const std::string kShell = std::string(VX_BINARY_DIR) + "/velkorix";
inline const std::string kFixtures = std::string(VX_SOURCE_DIR) + "/tests/e2e/fixtures";
// Waits end as soon as the screen shows what they wait for: the bound only
// matters on a machine slowed down by sanitizers or a parallel test run.
inline constexpr int kWaitMs = 10000;

struct ShellRun {
    testing::TempDir dir;
    std::unique_ptr<test::PtySession> session;

    // Copies the fixture menu `menu` (a path when it holds a '/'; none: no
    // menu file) and starts the shell on dir/E2E.MNU.
    // `prepare` writes what the shell must find at start; `inItsDirectory`
    // starts it there rather than in the test's directory.
    explicit ShellRun(const std::string& menu = "E2E.MNU", int columns = 80, int rows = 25,
                      std::vector<std::string> environment = {},
                      const std::function<void(const testing::TempDir&)>& prepare = {},
                      bool inItsDirectory = false) {
        if (prepare) prepare(dir);
        if (menu.find('/') != std::string::npos)
            std::filesystem::copy_file(menu, dir.path() + "/E2E.MNU");
        else if (!menu.empty())
            copyFixture(menu, "E2E.MNU");
        test::PtyOptions options;
        options.columns = columns;
        options.rows = rows;
        options.environment = std::move(environment);
        options.environment.push_back("VELKORIX_ESCDELAY=100");
        if (inItsDirectory) options.workingDirectory = dir.path();
        std::string error;
        session = test::PtySession::Start({kShell, dir.path() + "/E2E.MNU"}, options, &error);
        if (!session) ADD_FAILURE() << error;
    }
    test::PtySession* operator->() { return session.get(); }

    void copyFixture(const std::string& fixture, const std::string& name) const {
        std::filesystem::copy_file(kFixtures + "/" + fixture, dir.path() + "/" + name);
    }

    // The bar of the fixture menu is open: its first title is highlighted
    // (the middle of the row is bare bar), and the frame has come whole (its
    // last row, the status line, is drawn: the frame that opens the bar is
    // the first, and a read may end inside it).
    bool waitForOpenBar() {
        return session->waitUntil(
            [this] {
                return session->row(0).find("Programmes") != std::string::npos &&
                       session->attributesAt(2, 0).background !=
                           session->attributesAt(session->columns() / 2, 0).background &&
                       statusLine().find_first_not_of(' ') != std::string::npos;
            },
            kWaitMs);
    }
    bool waitForText(std::string_view text) { return session->waitForText(text, kWaitMs); }
    bool waitForTextGone(std::string_view text) { return session->waitForTextGone(text, kWaitMs); }
    std::string statusLine() const { return session->row(session->rows() - 1); }

    std::string configPath() const { return dir.path() + "/E2E.CFG"; }
    std::string configText() const {
        std::ifstream in(configPath(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The shell ended with exit code 0, left the terminal as it found it and
    // wrote the default configuration: 34 lines.
    void expectCleanExit() {
        const std::optional<int> status = session->waitExit(kWaitMs);
        ASSERT_TRUE(status.has_value()) << session->screenText();
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
        EXPECT_EQ(test::DescribeLeftoverModes(*session), "");
        const std::string config = configText();
        EXPECT_EQ(std::count(config.begin(), config.end(), '\n'), kShellConfigLines);
        EXPECT_EQ(config, DefaultConfigText());
    }

    // Written out here rather than taken from the writer, so that a fault in
    // it shows: no printer string, port 0, LPT1, nine empty labels with
    // values and global strings "?", help context 0, the two flags, no password.
    static std::string DefaultConfigText() {
        std::string text = "\r\n0\r\nLPT1\r\n";
        for (int i = 0; i < 9; ++i) text += "\r\n?\r\n?\r\n";
        text += "0\r\n0[Autoindent: 1=ON, 0=OFF]\r\n0[Tiling: 1=Vertical, 0=Horizontal]\r\n\r\n";
        return text;
    }
};

}  // namespace vx::e2e
