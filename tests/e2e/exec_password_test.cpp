// The menu password (the PASSWORD verb, the PASSWORD line of the start-up
// command file, the password command) and the default-parameter dialog,
// with the real boxes.
#include <sys/wait.h>

#include <fstream>

#include "cmddialogs/password.h"
#include "common/shell_config.h"
#include "exec_session.h"
#include "harness/case_names.h"
#include "typed_keys.h"

namespace vx {
namespace {

using e2e::kF10;

using e2e::ExecItem;
using e2e::ExecShell;
using testing::ReadWholeFile;

constexpr char kAsked[] = "Entrez le mot de passe";
constexpr char kRefused[] = "Mot de passe incorrect";

struct PasswordRun : e2e::ExecTest {
    void storePassword(const std::string& plain) {
        ShellConfigFile config;
        config.config.menuPassword = ScramblePassword(plain, ScrambleDirection::Scramble);
        std::ofstream(dir / "E2E.CFG", std::ios::binary) << FormatShellConfig(config);
    }
    ShellConfigFile savedConfig() const {
        return ParseShellConfig(ReadWholeFile(dir / "E2E.CFG")).file;
    }
    // Ends the shell and waits for it to write its configuration.
    static void quit(ExecShell& shell) {
        shell->type(kF10);
        ASSERT_TRUE(shell->waitExit(5000).has_value()) << shell->screenText();
    }
};

// A wrong answer is reported; the right one, in any case, runs the block,
// which receives the plain password.
TEST_F(PasswordRun, ThePasswordVerbAsksBeforeTheRun) {
    storePassword("SECRET");
    writeMenu({{"IDPROTEGE", {"PASSWORD", "echo %PASSWORD > ok.txt"}}});
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell.Choose('a');
    ASSERT_TRUE(shell->waitForText(kAsked)) << shell->screenText();
    shell->type("faux");
    ASSERT_TRUE(shell->waitForText("****")) << shell->screenText();
    EXPECT_EQ(shell->screenText().find("faux"), std::string::npos);  // masked
    shell->type("\r");
    ASSERT_TRUE(shell->waitForText(kRefused)) << shell->screenText();
    shell->type("\r");
    ASSERT_TRUE(shell->waitForTextGone(kRefused)) << shell->screenText();
    ASSERT_TRUE(shell->waitForText(kAsked)) << shell->screenText();
    shell->type("secret\r");
    ASSERT_TRUE(shell.WaitRunEnded([&] { return e2e::Exists(dir / "ok.txt"); }));
    EXPECT_EQ(ReadWholeFile(dir / "ok.txt"), "SECRET\n");
}

TEST_F(PasswordRun, ThreeWrongAnswersCancelTheCommand) {
    storePassword("SECRET");
    writeMenu({{"IDPROTEGE", {"PASSWORD", "touch ok.txt"}}});
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell.Choose('a');
    for (int attempt = 0; attempt < 3; ++attempt) {
        ASSERT_TRUE(shell->waitForText(kAsked)) << attempt << shell->screenText();
        shell->type("\x1b");  // a cancelled box counts as a wrong answer
        ASSERT_TRUE(shell->waitForText(kRefused)) << attempt << shell->screenText();
        shell->type("\r");
        ASSERT_TRUE(shell->waitForTextGone(kRefused)) << attempt << shell->screenText();
    }
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    EXPECT_EQ(shell->screenText().find(kAsked), std::string::npos);
    EXPECT_FALSE(e2e::Exists(dir / "ok.txt"));
    EXPECT_TRUE(e2e::FilesEndingWith(e2e::RunDirectoryOf(dir.path()), ".BAT").empty());
}

// Without a stored password the verb refuses at once, with no box.
TEST_F(PasswordRun, NoStoredPasswordRefusesWithoutAsking) {
    writeMenu({{"IDPROTEGE", {"PASSWORD", "touch ok.txt"}}, {"IDAUTRE", {"touch autre.txt"}}});
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell.Choose('a');
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell.Choose('b');
    ASSERT_TRUE(shell.WaitRunEnded([&] { return e2e::Exists(dir / "autre.txt"); }));
    EXPECT_FALSE(e2e::Exists(dir / "ok.txt"));
    EXPECT_EQ(shell->output().find(kAsked), std::string::npos);
}

struct StartupCase {
    const char* answer;
    bool menuShown;
};

void PrintTo(const StartupCase& c, std::ostream* out) {
    *out << c.answer;
}

class StartupPassword : public PasswordRun, public ::testing::WithParamInterface<StartupCase> {};

// The PASSWORD line of E2E.CMD: the menu shows only for the right answer;
// after three wrong ones the shell ends and still writes its configuration.
TEST_P(StartupPassword, GuardsTheMenu) {
    const StartupCase c = GetParam();
    storePassword("SESAME");
    dir.Write("E2E.CMD", "PASSWORD\r\n");
    writeMenu({{"IDRIEN", {"true"}}});
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    for (int attempt = 0; attempt < (c.menuShown ? 1 : 3); ++attempt) {
        ASSERT_TRUE(shell->waitForText(kAsked)) << attempt << shell->screenText();
        shell->type(std::string(c.answer) + "\r");
        if (c.menuShown) break;
        ASSERT_TRUE(shell->waitForText(kRefused)) << attempt << shell->screenText();
        shell->type("\r");
        ASSERT_TRUE(shell->waitForTextGone(kRefused)) << attempt << shell->screenText();
    }
    if (c.menuShown) {
        ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
        quit(shell);
    } else {
        const std::optional<int> status = shell->waitExit(5000);
        ASSERT_TRUE(status.has_value()) << shell->screenText();
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    }
    EXPECT_EQ(savedConfig().config.menuPassword,
              ScramblePassword("SESAME", ScrambleDirection::Scramble));
}

INSTANTIATE_TEST_SUITE_P(Answers, StartupPassword,
                         ::testing::Values(StartupCase{"sesame", true},
                                           StartupCase{"ouvre-toi", false}),
                         testing::PrintedName());

// A command the start-up file posts before its PASSWORD line waits for the
// main loop: the password box does not swallow it.
TEST_F(PasswordRun, ACommandPostedBeforeThePasswordLineRuns) {
    storePassword("SESAME");
    dir.Write("E2E.CMD", "COMMAND=1\r\nPASSWORD\r\n");
    writeMenu({{"IDPREMIER", {"touch premier.txt"}}});
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell->waitForText(kAsked)) << shell->screenText();
    shell->type("sesame\r");
    ASSERT_TRUE(shell.WaitRunEnded([&] { return e2e::Exists(dir / "premier.txt"); }))
        << shell->screenText();
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    quit(shell);
}

// With no password stored, the PASSWORD line sets a first one; cancelling
// leaves the menu unprotected and open.
TEST_F(PasswordRun, TheStartupLineSetsAFirstPassword) {
    dir.Write("E2E.CMD", "PASSWORD\r\n");
    writeMenu({{"IDRIEN", {"true"}}});
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell->waitForText("Entrez le nouveau mot de passe")) << shell->screenText();
    shell->type("\x1b");
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    quit(shell);
    EXPECT_EQ(savedConfig().config.menuPassword, "");
}

// The password command with none stored goes straight to the new password,
// shows it as stars for confirmation and stores it upper-cased and scrambled.
TEST_F(PasswordRun, ThePasswordCommandSetsANewOne) {
    writeMenu({{"IDPASS", {}}});
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell.Choose('a');
    ASSERT_TRUE(shell->waitForText("Entrez le nouveau mot de passe")) << shell->screenText();
    shell->type("abc\r");
    ASSERT_TRUE(shell->waitForText("\u00ab***\u00bb")) << shell->screenText();  // «***»
    shell->type("\r");
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    quit(shell);
    EXPECT_EQ(savedConfig().config.menuPassword,
              ScramblePassword("ABC", ScrambleDirection::Scramble));
}

// The default-parameter dialog: a value typed for %P2 is stored as typed,
// without its surrounding blanks.
TEST_F(PasswordRun, TheParameterDialogStoresTheValues) {
    writeMenu({{"IDSETUP", {}}});
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell.Choose('a');
    ASSERT_TRUE(shell->waitForText("Configuration des param")) << shell->screenText();
    EXPECT_NE(shell->screenText().find("Label du param\u00e8tre 5"), std::string::npos)
        << shell->screenText();
    // From the first label line to the value line of parameter 2.
    shell->type("\t\t\t  Mon/Fichier.txt \r");
    ASSERT_TRUE(shell->waitForTextGone("Configuration des param")) << shell->screenText();
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    quit(shell);
    const ShellConfigFile saved = savedConfig();
    EXPECT_EQ(saved.params[2].value, "Mon/Fichier.txt");
    EXPECT_EQ(saved.params[1].value, "?");
    EXPECT_EQ(saved.params[5].label, "Label du param\x8Atre 5");
}

}  // namespace
}  // namespace vx
