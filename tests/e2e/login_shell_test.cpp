// The shell as an account's login shell: started as "-velkorix" it runs
// the account's own menu, it refuses the command sshd gives with -c, and,
// restricted, it offers no user screen and no file outside the data
// directory.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <functional>

#include "harness/pty_session.h"
#include "harness/temp_dir.h"
#include "shell_session.h"
#include "typed_keys.h"

namespace vx {
namespace {

using e2e::kAltX;
using e2e::kCtrlF9;
using e2e::kF2;

constexpr char kF12[] = "\x1b[24~";

// 'R', 'S', 'T' (stopped) ... as /proc tells it.
char ProcessState(pid_t pid) {
    const std::string stat = testing::ReadWholeFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t end = stat.rfind(')');
    return end == std::string::npos || end + 2 >= stat.size() ? '?' : stat[end + 2];
}

// home/ is the account's home and the shell's current directory, as login
// leaves it; config/velkorix/ holds the menu (E2E.MNU as menu.mnu).
struct LoginShell {
    testing::TempDir dir;
    std::unique_ptr<test::PtySession> session;

    explicit LoginShell(std::vector<std::string> arguments, const std::string& startup = "",
                        const std::function<void(const testing::TempDir&)>& prepare = {},
                        const std::string& argv0 = "-velkorix") {
        dir.MakeDir("home");
        if (prepare) prepare(dir);
        dir.Write("config/velkorix/menu.mnu", testing::ReadWholeFile(e2e::kFixtures + "/E2E.MNU"));
        if (!startup.empty()) dir.Write("config/velkorix/menu.CMD", startup);
        const std::string run = dir.MakeDir("run");
        ::chmod(run.c_str(), 0700);
        test::PtyOptions options;
        options.argv0 = argv0;
        options.workingDirectory = dir / "home";
        options.environment = {"HOME=" + (dir / "home"),
                               "XDG_CONFIG_HOME=" + (dir / "config"),
                               "XDG_STATE_HOME=" + (dir / "state"),
                               "XDG_RUNTIME_DIR=" + run,
                               "TMPDIR=",
                               "VELKORIX_ESCDELAY=100"};
        arguments.insert(arguments.begin(), e2e::kShell);
        std::string error;
        session = test::PtySession::Start(arguments, options, &error);
        if (!session) ADD_FAILURE() << error;
    }
    test::PtySession* operator->() { return session.get(); }
    bool waitForText(std::string_view text) { return session->waitForText(text, e2e::kWaitMs); }

    // Ended by itself with `code`.
    void expectExit(int code) {
        const std::optional<int> status = session->waitExit(e2e::kWaitMs);
        ASSERT_TRUE(status.has_value()) << session->screenText();
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == code) << *status;
    }
};

// As login and sshd start a login shell, and as sshd's ForceCommand can.
TEST(LoginShell, StartedWithADashOrLoginItRunsTheAccountsMenuAndKeepsItsSettingsThere) {
    const std::pair<std::string, std::vector<std::string>> starts[] = {
        {"-velkorix", {}},
        {"velkorix", {"--login"}},
    };
    for (const auto& [argv0, arguments] : starts) {
        LoginShell shell(arguments, "", {}, argv0);
        ASSERT_TRUE(shell.session);
        ASSERT_TRUE(shell.waitForText("Programmes")) << argv0 << "\n" << shell->screenText();
        shell->type(kAltX);
        shell.expectExit(0);
        EXPECT_TRUE(std::filesystem::exists(shell.dir / "config/velkorix/menu.cfg")) << argv0;
        EXPECT_FALSE(std::filesystem::exists(shell.dir / "home/menu.cfg")) << argv0;
    }
}

// As sshd runs `ssh host command`, scp and sftp for such an account.
TEST(LoginShell, ACommandGivenWithDashCIsRefusedWithTheReason) {
    LoginShell shell({"-c", "touch ran"});
    ASSERT_TRUE(shell.session);
    shell.expectExit(1);
    EXPECT_NE(shell->output().find("refused"), std::string::npos) << shell->output();
    EXPECT_NE(shell->output().find("commands = allow"), std::string::npos) << shell->output();
    EXPECT_FALSE(std::filesystem::exists(shell.dir / "home/ran"));
}

TEST(LoginShell, RestrictedOffersNoUserScreenAndNoFileOutsideTheDataDirectory) {
    testing::TempDir outside;
    outside.Write("secret.txt", "secret\n");
    LoginShell shell({"--restricted"}, "TEXTFILE=" + (outside / "secret.txt") + "\r\n");
    ASSERT_TRUE(shell.session);
    // The box's own words, not its title: a frame may be drawn before its text.
    ASSERT_TRUE(shell.waitForText("Shell restreint")) << shell->screenText();
    EXPECT_TRUE(shell.waitForText("secret.txt")) << shell->screenText();
    shell->type("\r");
    ASSERT_TRUE(shell->waitForTextGone("Erreur", e2e::kWaitMs)) << shell->screenText();
    EXPECT_EQ(shell->screenText().find("secret\n"), std::string::npos);

    // A stop from outside would hand the terminal back to whatever started it.
    shell->sendSignal(SIGTSTP);
    shell->pump(300);
    EXPECT_NE(ProcessState(shell->pid()), 'T');
    // Nor did it give the terminal up on its way to stopping.
    EXPECT_TRUE(shell->modes().alternateScreen);

    shell->type(kF12);
    ASSERT_TRUE(shell.waitForText("Ce shell est restreint")) << shell->screenText();
    shell->type("\r");
    ASSERT_TRUE(shell->waitForTextGone("Ce shell est restreint", e2e::kWaitMs))
        << shell->screenText();

    // Save as refuses a name outside, and the dialog stays for another.
    shell->type(kF2);
    shell->type("X");
    shell->type(kCtrlF9);
    ASSERT_TRUE(shell.waitForText("Sauve le fichier sous")) << shell->screenText();
    shell->type(outside / "copie.txt" + "\r");
    ASSERT_TRUE(shell.waitForText("Erreur")) << shell->screenText();
    EXPECT_FALSE(std::filesystem::exists(outside / "copie.txt"));
    shell->type("\r");
    ASSERT_TRUE(shell->waitForTextGone("Erreur", e2e::kWaitMs)) << shell->screenText();
    shell->type(shell.dir / "home/copie.txt" + "\r");
    EXPECT_TRUE(shell->waitUntil(
        [&] { return testing::ReadWholeFile(shell.dir / "home/copie.txt") == "X"; }, e2e::kWaitMs))
        << shell->screenText();
    shell->type(kAltX);
    shell.expectExit(0);
}

// A menu the user could change would let them write its commands.
TEST(LoginShell, RestrictedRefusesAMenuInTheDataDirectoryAndTheRunFileOptions) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--restricted", "E2E.MNU"},
          std::vector<std::string>{"--restricted", "/SWP=/tmp"}}) {
        LoginShell shell(arguments, "", [](const testing::TempDir& d) {
            d.Write("home/E2E.MNU", testing::ReadWholeFile(e2e::kFixtures + "/E2E.MNU"));
        });
        ASSERT_TRUE(shell.session);
        shell.expectExit(1);
        EXPECT_NE(shell->output().find("restricted shell"), std::string::npos)
            << arguments.back() << ": " << shell->output();
    }
}

}  // namespace
}  // namespace vx
