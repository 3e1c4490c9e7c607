// The menu file as users name it (any case, no extension, a drive letter,
// none at all), as hostile files are (a FIFO, characters CP437 lacks), and
// the .CFG read and written around it.
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/shell_config.h"
#include "shell_session.h"

namespace vx {
namespace {

using e2e::kFixtures;
using e2e::kShell;
using e2e::kWaitMs;
using testing::ReadWholeFile;
using testing::TempDir;

constexpr char kQuit[] = "\x1b[21~";  // F10

std::string FixtureText() {
    return ReadWholeFile(kFixtures + "/E2E.MNU");
}

// The shell started with `arguments` in `directory`.
struct Shell {
    std::unique_ptr<test::PtySession> session;

    Shell(const std::string& program, const std::vector<std::string>& arguments,
          const std::string& directory, std::vector<std::string> environment = {}) {
        test::PtyOptions options;
        options.workingDirectory = directory;
        options.environment = {"VELKORIX_ESCDELAY=100", "COMSPEC="};
        options.environment.insert(options.environment.end(), environment.begin(),
                                   environment.end());
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::string error;
        session = test::PtySession::Start(argv, options, &error);
        if (!session) ADD_FAILURE() << error;
    }
    test::PtySession* operator->() { return session.get(); }

    // The fixture's bar, compiled and open by itself: its first title lit.
    bool waitForBar() {
        return session->waitUntil(
            [this] {
                return session->row(0).find("Programmes") != std::string::npos &&
                       session->attributesAt(2, 0).background !=
                           session->attributesAt(session->columns() / 2, 0).background;
            },
            kWaitMs);
    }
    bool waitForText(std::string_view text) { return session->waitForText(text, kWaitMs); }
    // The exit status once the shell has ended, -1 when it did not end.
    int exitStatus() {
        const std::optional<int> status = session->waitExit(kWaitMs);
        return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    }
};

// The menu file is found without regard to letter case, with or without its
// extension, and through the drive map; what is opened is that file.
TEST(ShellMenuReading, TheMenuIsFoundAsTheResolverFindsIt) {
    const struct {
        const char* file;  // under the scratch directory
        const char* argument;
        bool driveC;  // C: is the scratch directory
    } cases[] = {
        {"demo.mnu", "demo.mnu", false},
        {"Demo.Mnu", "DEMO", false},
        {"menus/x.mnu", "C:\\MENUS\\X.MNU", true},
        {"Sub/Menu.mnu", "sub/menu", false},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.Write(c.file, FixtureText());
        std::vector<std::string> environment;
        if (c.driveC) environment.push_back("VELKORIX_DRIVES=C=" + dir.path());
        Shell shell(kShell, {c.argument}, dir.path(), environment);
        ASSERT_TRUE(shell.session);
        ASSERT_TRUE(shell.waitForBar()) << c.argument << "\n" << shell->screenText();
        shell->type(kQuit);
        EXPECT_EQ(shell.exitStatus(), 0) << c.argument;
    }
}

// With no argument the menu is the executable's name with .MNU, beside it.
TEST(ShellMenuReading, WithoutArgumentsTheMenuIsBesideTheExecutable) {
    TempDir dir;
    const std::string bin = dir.MakeDir("bin");
    std::filesystem::copy_file(kShell, bin + "/velkorix");  // it carries the catalogue
    dir.Write("bin/velkorix.mnu", FixtureText());
    Shell shell(bin + "/velkorix", {}, dir.MakeDir("work"));
    ASSERT_TRUE(shell.session);
    ASSERT_TRUE(shell.waitForBar()) << shell->screenText();
    shell->type(kQuit);
    EXPECT_EQ(shell.exitStatus(), 0);
}

// An executable whose path code page 437 cannot write names no menu: its
// '?' would be a wildcard matching some other file.
TEST(ShellMenuReading, AnExecutableNameCp437LacksNamesNoMenu) {
    TempDir dir;
    const std::string bin = dir.MakeDir("bin\xE2\x82\xAC");
    std::filesystem::copy_file(kShell, bin + "/velkorix");
    dir.Write("bin\xE2\x82\xAC/velkorix.mnu", FixtureText());
    dir.Write("binX/velkorix.mnu", FixtureText());  // what "bin?" would match
    Shell shell(bin + "/velkorix", {}, dir.MakeDir("work"), {"VELKORIX_CHARSET=utf-8"});
    ASSERT_TRUE(shell.session);
    EXPECT_EQ(shell.exitStatus(), 1);
    EXPECT_NE(shell->output().find("holds U+20AC, which code page 437 lacks: name the menu file"),
              std::string::npos)
        << shell->output();
}

// A FIFO as the menu neither blocks the shell nor goes unsaid: it goes the
// way of a missing file, the message and then the choice dialog.
TEST(ShellMenuReading, AFifoAsTheMenuIsReportedThenTheDialogFollows) {
    TempDir dir;
    ASSERT_EQ(mkfifo((dir / "E2E.MNU").c_str(), 0600), 0);
    Shell shell(kShell, {"E2E.MNU"}, dir.path());
    ASSERT_TRUE(shell.session);
    ASSERT_TRUE(shell.waitForText("ne peut pas")) << shell->screenText();
    EXPECT_TRUE(shell.waitForText("ordinaire")) << shell->screenText();
    shell->type("\r");
    ASSERT_TRUE(shell.waitForText("Sélectionnez un fichier")) << shell->screenText();
    dir.Write("AUTRE.MNU", FixtureText());
    shell->type("\x7f\x7f\x7f\x7f\x7f" + dir.path() + "/AUTRE.MNU\r");
    ASSERT_TRUE(shell.waitForBar()) << shell->screenText();
    shell->type(kQuit);
    EXPECT_EQ(shell.exitStatus(), 0);
}

// Ctrl+F8 compiles the file again through the resolver: a lower-case file
// is found, and one deleted since is said, the menu kept.
TEST(ShellMenuReading, ReloadFindsTheFileOrKeepsTheMenu) {
    TempDir dir;
    dir.Write("e2e.mnu", FixtureText());
    Shell shell(kShell, {"E2E"}, dir.path());
    ASSERT_TRUE(shell.session);
    ASSERT_TRUE(shell.waitForBar()) << shell->screenText();
    std::string renamed = FixtureText();
    renamed.replace(renamed.find("&Programmes"), 11, "&Logiciels");
    dir.Write("e2e.mnu", renamed);
    shell->type("\x1b[19;5~");  // Ctrl+F8
    ASSERT_TRUE(shell.waitForText("Logiciels")) << shell->screenText();
    std::filesystem::remove(dir / "e2e.mnu");
    shell->type("\x1b[19;5~");
    ASSERT_TRUE(shell.waitForText("relu")) << shell->screenText();
    EXPECT_TRUE(shell.waitForText("il n'existe")) << shell->screenText();
    shell->type("\r");
    EXPECT_TRUE(shell.waitForText("Logiciels")) << shell->screenText();
    shell->type(kQuit);
    EXPECT_EQ(shell.exitStatus(), 0);
}

// A block line with a character CP437 lacks would reach the shell with a
// '?', a wildcard: the block runs nothing and the box says why.
TEST(ShellMenuReading, AUtf8BlockLineCp437LacksRunsNothingAndSaysWhy) {
    TempDir dir;
    dir.Write("E2E.MNU",
              "IDRM BEGIN\ntouch ran\nrm -f *\xE2\x82\xAC.bak\nEND\n"
              "Principal MENU\nBEGIN\n POPUP \"&Programmes\"\n BEGIN\n"
              "  MENUITEM \"&Efface\", IDRM\n END\nEND\n");
    dir.Write("garde.bak", "kept");
    Shell shell(kShell, {"E2E.MNU"}, dir.path());
    ASSERT_TRUE(shell.session);
    ASSERT_TRUE(shell.waitForBar()) << shell->screenText();
    shell->type("\r");
    ASSERT_TRUE(shell.waitForText("Efface")) << shell->screenText();
    shell->type("e");
    ASSERT_TRUE(shell.waitForText("U+20AC")) << shell->screenText();
    EXPECT_TRUE(shell.waitForText("Ligne 3 de")) << shell->screenText();
    shell->type("\r");
    shell->type(kQuit);
    EXPECT_EQ(shell.exitStatus(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "ran"));
    EXPECT_EQ(ReadWholeFile(dir / "garde.bak"), "kept");
}

// A ♪ in a caption is a character CP437 lacks, shown as '?': it is not the
// glyph of CR and breaks no line.
TEST(ShellMenuReading, ANoteInACaptionShowsAsAQuestionMark) {
    TempDir dir;
    dir.Write("E2E.MNU",
              "\xEF\xBB\xBFIDA BEGIN\nls\nEND\n"
              "Principal MENU\nBEGIN\n POPUP \"&Programmes\"\n BEGIN\n"
              "  MENUITEM \"Note \xE2\x99\xAA ici\", IDA\n"
              "  MENUITEM \"C\xC5\x93ur \xE2\x80\x93 fin\", IDA\n END\nEND\n");
    Shell shell(kShell, {"E2E.MNU"}, dir.path());
    ASSERT_TRUE(shell.session);
    ASSERT_TRUE(shell.waitForBar()) << shell->screenText();
    shell->type("\r");
    ASSERT_TRUE(shell.waitForText("Note ? ici")) << shell->screenText();
    EXPECT_TRUE(shell.waitForText("Coeur - fin")) << shell->screenText();
    shell->type(kQuit);
    EXPECT_EQ(shell.exitStatus(), 0);
}

// The line count of the .CFG does not wrap at 256: such a file keeps its
// settings, and they are written back.
TEST(ShellMenuReading, A256LineConfigKeepsItsValues) {
    TempDir dir;
    dir.Write("E2E.MNU", FixtureText());
    ShellConfigFile config;
    config.params[1] = {"Fichier", "/srv/donnees/enquete 2026.rec"};
    config.config.menuPassword = "stored";
    std::string text = FormatShellConfig(config);
    for (int i = kShellConfigLines; i < 256; ++i) text += "\r\n";
    dir.Write("E2E.CFG", text);
    Shell shell(kShell, {"E2E.MNU"}, dir.path());
    ASSERT_TRUE(shell.session);
    ASSERT_TRUE(shell.waitForBar()) << shell->screenText();
    EXPECT_EQ(shell->screenText().find("corrupted"), std::string::npos);
    shell->type(kQuit);
    EXPECT_EQ(shell.exitStatus(), 0);
    EXPECT_EQ(ReadWholeFile(dir / "E2E.CFG"), FormatShellConfig(config));
}

// A shell killed while it wrote the .CFG leaves its temporary file: the next
// save of the .CFG removes it.
TEST(ShellMenuReading, TheSaveRemovesTheTemporaryAKilledSaveLeft) {
    TempDir dir;
    dir.Write("E2E.MNU", FixtureText());
    const std::string leftover = dir.Write(".E2E.CFG.new-k9Ab3Z", "partial");
    const struct timeval longAgo[2] = {{1, 0}, {1, 0}};
    ASSERT_EQ(utimes(leftover.c_str(), longAgo), 0);
    Shell shell(kShell, {"E2E.MNU"}, dir.path());
    ASSERT_TRUE(shell.session);
    ASSERT_TRUE(shell.waitForBar()) << shell->screenText();
    shell->type(kQuit);
    EXPECT_EQ(shell.exitStatus(), 0);
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_TRUE(std::filesystem::exists(dir / "E2E.CFG"));
}

// A .CFG that cannot be read is said at start; one that cannot be written at
// exit is said on the restored screen, with a non-zero status.
TEST(ShellMenuReading, AConfigThatCannotBeReadOrWrittenIsReported) {
    const struct {
        const char* label;
        std::string argument;  // the /CFG= value; empty: E2E.CFG is a directory
        const char* readReason;
        const char* writeReason;
    } cases[] = {
        {"directory", "", "c'est un répertoire", "c'est un r"},
        {"a device", "/dev/full", "fichier ordinaire", "ce n'est pas un fichier ordinaire"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.Write("E2E.MNU", FixtureText());
        std::vector<std::string> arguments = {"E2E.MNU"};
        std::string config = dir / "E2E.CFG";
        if (c.argument.empty())
            dir.MakeDir("E2E.CFG");
        else
            arguments.push_back("/CFG=" + (config = c.argument));
        Shell shell(kShell, arguments, dir.path());
        ASSERT_TRUE(shell.session);
        ASSERT_TRUE(shell.waitForText(c.readReason)) << c.label << "\n" << shell->screenText();
        shell->type("\r");
        ASSERT_TRUE(shell.waitForBar()) << c.label;
        shell->type(kQuit);
        EXPECT_EQ(shell.exitStatus(), 1) << c.label;
        EXPECT_NE(shell->output().find(" dans " + config + " : " + c.writeReason),
                  std::string::npos)
            << c.label << "\n"
            << shell->output();
        EXPECT_EQ(test::DescribeLeftoverModes(*shell.session), "") << c.label;
    }
}

// Ended by SIGTERM (or a closed window), the shell still tries the save and
// tells of its failure before it ends by the signal.
TEST(ShellMenuReading, AFailedSaveOnATerminationSignalIsReported) {
    TempDir dir;
    dir.Write("E2E.MNU", FixtureText());
    Shell shell(kShell, {"E2E.MNU", "/CFG=/dev/full"}, dir.path());
    ASSERT_TRUE(shell.session);
    ASSERT_TRUE(shell.waitForText("ordinaire")) << shell->screenText();
    shell->type("\r");
    ASSERT_TRUE(shell.waitForBar()) << shell->screenText();
    shell->sendSignal(SIGTERM);
    const std::optional<int> status = shell->waitExit(kWaitMs);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
    EXPECT_NE(shell->output().find(" dans /dev/full : "), std::string::npos) << shell->output();
    EXPECT_EQ(test::DescribeLeftoverModes(*shell.session), "");
}

// A start-up file that cannot be read whole, or a line of it that names a
// file with a character CP437 lacks, is said, not silently skipped.
TEST(ShellMenuReading, StartupFileFaultsAreReported) {
    const struct {
        const char* label;
        std::string text;
        const char* shown;
    } cases[] = {
        {"too large", "COMMAND=1\n" + std::string(size_t(1) << 20, ' '), "1024 Ko"},
        {"lacking character", "TEXTFILE=\xE2\x82\xAC.txt\n", "U+20AC"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.Write("E2E.MNU", FixtureText());
        dir.Write("E2E.CMD", c.text);
        Shell shell(kShell, {"E2E.MNU"}, dir.path());
        ASSERT_TRUE(shell.session);
        ASSERT_TRUE(shell.waitForText(c.shown)) << c.label << "\n" << shell->screenText();
        EXPECT_TRUE(shell.waitForText("E2E.CMD")) << c.label << "\n" << shell->screenText();
        shell->type("\r");
        ASSERT_TRUE(shell.waitForBar()) << c.label << "\n" << shell->screenText();
        shell->type(kQuit);
        EXPECT_EQ(shell.exitStatus(), 0) << c.label;
    }
}

// A damaged catalogue beside a stripped executable: the next places are
// tried, and the one error line names the program once.
TEST(ShellMenuReading, ACatalogueErrorNamesTheProgramOnce) {
    TempDir dir;
    const std::string bin = dir.MakeDir("bin");
    const std::string copy = bin + "/velkorix";
    ASSERT_EQ(std::system(("objcopy --strip-all '" + kShell + "' '" + copy + "'").c_str()), 0);
    dir.Write("bin/ORK{CUR}.RES", "FBPR\x04");
    Shell shell(copy, {}, dir.MakeDir("work"));
    ASSERT_TRUE(shell.session);
    EXPECT_EQ(shell.exitStatus(), 1);
    const std::string& output = shell->output();
    EXPECT_NE(output.find("velkorix: passed over the message catalogue " + bin + "/ORK{CUR}.RES"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("velkorix: message catalogue not found: no usable ORK{CUR}.RES"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("velkorix: velkorix:"), std::string::npos) << output;
}

// In a directory everyone may write, a neighbour (uid 65534) links the menu's
// .CFG to the user's ~/.profile: the shell reads it as a corrupt file, the
// user goes on and quits, and the save is refused with its reason instead
// of replacing the profile.
TEST(ShellMenuReading, AConfigLinkPlantedByANeighbourIsNotWrittenThrough) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant a link of another user";
    TempDir dir;
    const std::string shared = dir.MakeDir("shared");
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    dir.Write("shared/E2E.MNU", FixtureText());
    const std::string profile = dir.Write("home/.profile", "export PATH=$HOME/bin:$PATH\n");
    const std::string link = shared + "/E2E.CFG";
    ASSERT_EQ(::symlink(profile.c_str(), link.c_str()), 0);
    ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);

    Shell shell(kShell, {"E2E.MNU"}, shared, {"HOME=" + dir / "home"});
    ASSERT_TRUE(shell.session);
    ASSERT_TRUE(shell.waitForText("corrupted")) << shell->screenText();
    shell->type("\r");
    ASSERT_TRUE(shell.waitForBar()) << shell->screenText();
    shell->type(kQuit);
    EXPECT_EQ(shell.exitStatus(), 1);
    EXPECT_EQ(ReadWholeFile(profile), "export PATH=$HOME/bin:$PATH\n");
    EXPECT_NE(shell->output().find(" dans " + link + " : c'est un lien symbolique d'un autre"),
              std::string::npos)
        << shell->output();
}

}  // namespace
}  // namespace vx
