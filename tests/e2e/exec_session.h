// The real shell running programs: a menu written by the test into a
// scratch directory, the shell started there with COMSPEC unset, so that
// velkorix-cmd runs the batch, and with a private run directory of the
// scratch directory's own (RunDirectoryOf), where the batch and swap files go.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "harness/pty_session.h"
#include "harness/temp_dir.h"

namespace vx::e2e {

inline const std::string kVelkorix = std::string(VX_BINARY_DIR) + "/velkorix";

// One item per block: the Programmes menu lists them with the hot keys
// a, b, c, ... in the order given. An item without lines names a built-in
// command (IDPASS, IDSETUP ...) and has no block.
struct ExecItem {
    std::string id;
    std::vector<std::string> lines;
};

inline std::string ExecMenuText(const std::vector<ExecItem>& items) {
    std::string text;
    for (const ExecItem& item : items) {
        if (item.lines.empty()) continue;
        text += item.id + " BEGIN\n";
        for (const std::string& line : item.lines) text += line + "\n";
        text += "END\n";
    }
    text += "Principal MENU\nBEGIN\n  POPUP \"&Programmes\"\n  BEGIN\n";
    char key = 'a';
    for (const ExecItem& item : items)
        text += std::string("    MENUITEM \"&") + key++ + " " + item.id + "\", " + item.id + "\n";
    text += "  END\nEND\n";
    return text;
}

// Names in `directory` ending with `suffix` (any case).
inline std::vector<std::string> FilesEndingWith(const std::string& directory,
                                                const std::string& suffix) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        std::string name = entry.path().filename().string();
        std::string upper = name;
        for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
        if (upper.size() >= suffix.size() &&
            upper.compare(upper.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(name);
    }
    return names;
}

// Where the shells started in `menuDirectory` keep their run files.
inline std::string RunDirectoryOf(const std::string& menuDirectory) {
    return menuDirectory + "/.run";
}

inline bool Exists(const std::string& path) {
    return std::filesystem::exists(path);
}

// The menu is E2E.MNU, so the run's base is ~2E (then ~2E1, ...).
inline const std::string kMenuName = "E2E.MNU";

// A test with its own scratch directory holding the menu.
struct ExecTest : ::testing::Test {
    testing::TempDir dir;
    void writeMenu(const std::vector<ExecItem>& items) {
        dir.Write(kMenuName, ExecMenuText(items));
    }
};

class ExecShell {
  public:
    static constexpr int kLitBackground = 2;  // green: the selected title of the bar

    // A directory of the caller's, so that several shells can share one.
    // `environment` adds to or replaces the variables set here; `arguments`
    // follow the menu's name, `options` come before it.
    ExecShell(const std::string& directory, int columns = 80, int rows = 25,
              const std::vector<std::string>& environment = {},
              const std::vector<std::string>& arguments = {},
              const std::vector<std::string>& options = {})
        : directory_(directory) {
        test::PtyOptions pty;
        pty.columns = columns;
        pty.rows = rows;
        pty.workingDirectory = directory;
        const std::string runDirectory = RunDirectoryOf(directory);
        std::filesystem::create_directories(runDirectory);
        std::filesystem::permissions(runDirectory, std::filesystem::perms::owner_all);
        pty.environment = {"VELKORIX_ESCDELAY=100", "COMSPEC=", "XDG_RUNTIME_DIR=" + runDirectory};
        pty.environment.insert(pty.environment.end(), environment.begin(), environment.end());
        std::string error;
        std::vector<std::string> argv{kVelkorix};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back(kMenuName);
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        session_ = test::PtySession::Start(argv, pty, &error);
        if (!session_) ADD_FAILURE() << error;
    }
    test::PtySession* operator->() { return session_.get(); }
    test::PtySession& session() { return *session_; }
    explicit operator bool() const { return session_ != nullptr; }

    // Waits for the menu bar to open by itself (its first title lit, no box
    // below it), as it does once the shell is up with no window, in a frame
    // that has come whole (the status line, its last row, drawn).
    bool WaitReady() {
        return session_->waitUntil(
            [&] {
                return session_->row(0).find("Programmes") != std::string::npos &&
                       session_->attributesAt(2, 0).background == kLitBackground &&
                       session_->screenText().find("\u250c") == std::string::npos &&
                       session_->row(session_->rows() - 1).find_first_not_of(' ') !=
                           std::string::npos;
            },
            5000);
    }
    // Chooses the item with hot key `key` from the open bar.
    void Choose(char key) {
        session_->type("\r");
        session_->waitForText("\u250c");  // the box of the popup
        session_->type(std::string(1, key));
    }

    // Waits until `started` holds (evidence that the child ran), then until
    // the run's batch file is gone, and reads what the shell wrote up to
    // then (its screen taken back included).
    bool WaitRunEnded(const std::function<bool()>& started, int timeoutMs = 5000) {
        if (!session_->waitUntil(started, timeoutMs)) return false;
        if (!session_->waitUntil(
                [&] { return FilesEndingWith(RunDirectoryOf(directory_), ".BAT").empty(); },
                timeoutMs))
            return false;
        session_->pump(0);
        return true;
    }

  private:
    std::string directory_;
    std::unique_ptr<test::PtySession> session_;
};

}  // namespace vx::e2e
