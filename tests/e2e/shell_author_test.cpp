// What a menu author meets first: `velkorix --check`, a menu started the way
// `make run MENU=...` starts it, and the shell as `make install` leaves it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "shell_session.h"
#include "typed_keys.h"

namespace vx::e2e {
namespace {

namespace fs = std::filesystem;

const std::string kExamples = std::string(VX_SOURCE_DIR) + "/examples";

// Keeps spaces and $ from the shell's own reading. The word must not hold a single quote, which
// would end the quoting early.
std::string Quote(const std::string& word) {
    return "'" + word + "'";
}

struct CommandResult {
    // Stays -1 when the command could not be started or did not exit by itself, which no exit
    // status (0 to 255) can be mistaken for.
    int status = -1;
    std::string out;
};

// `command` through /bin/sh, its standard output read whole.
CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    // Only standard output comes through the pipe; a caller that wants the error text as well adds
    // 2>&1 to the command.
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    // Reads to the end before pclose, so a command with more output than the pipe holds is not cut
    // off. Appending n bytes keeps any NUL.
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        result.out.append(buffer, n);
    const int status = pclose(pipe);
    // pclose gives a wait status, not the exit code: on Linux an exit with 2 comes back as 512,
    // and WEXITSTATUS turns it into 2 again.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(AuthorCheck, ExitStatusSaysWhetherTheFilesHoldErrors) {
    const std::string check = Quote(kShell) + " --check ";
    const CommandResult examples = RunCommand(check + Quote(kExamples + "/DEMO.MNU") + " " +
                                              Quote(kExamples + "/PREMIER.MNU"));
    EXPECT_EQ(examples.status, 0);
    EXPECT_EQ(examples.out, "2 files checked: 0 errors, 0 warnings\n");

    testing::TempDir dir;
    const std::string broken = dir.Write("A.MNU", "Main MENU\nEND\n");
    const CommandResult errors = RunCommand(check + Quote(broken));
    EXPECT_EQ(errors.status, 1);
    EXPECT_EQ(errors.out, broken +
                              ":2:1: error: MENU \"Main\" has no BEGIN: the menu is dropped [Ligne "
                              "2BEGIN attendu]\n1 file checked: 1 error, 0 warnings\n");

    // A file that is not there gives 2, apart from the 1 for a file with errors.
    EXPECT_EQ(RunCommand(check + Quote(dir / "ABSENT.MNU") + " 2>/dev/null").status, 2);
}

// make run MENU=path/FILE.MNU goes through scripts/run-shell.
TEST(AuthorRun, AMenuStartsInItsOwnDirectory) {
    testing::TempDir dir;
    // The space in the name shows that the script passes the path on as one word.
    const std::string own = dir.MakeDir("mes menus");
    fs::copy_file(kExamples + "/PREMIER.MNU", own + "/PREMIER.MNU");
    test::PtyOptions options;
    options.environment = {"VELKORIX_ESCDELAY=100"};
    // The script's relative path resolves from here. It also differs from the menu's directory, so
    // the place of PREMIER.CFG tells which of the two the shell used.
    options.workingDirectory = VX_SOURCE_DIR;
    std::string error;
    auto session = test::PtySession::Start(
        {"/bin/sh", "scripts/run-shell", VX_BINARY_DIR, own + "/PREMIER.MNU"}, options, &error);
    ASSERT_TRUE(session) << error;
    ASSERT_TRUE(session->waitForText("Commandes", kWaitMs)) << session->screenText();
    EXPECT_NE(session->row(0).find("Commandes"), std::string::npos);
    session->type(kAltX);
    const std::optional<int> status = session->waitExit(kWaitMs);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_TRUE(fs::exists(own + "/PREMIER.CFG"));  // beside the menu, not in the checkout
}

// One of the examples runs on a scratch copy in the build tree given: what
// the shell writes (its .CFG) never lands in the checkout.
TEST(AuthorRun, AnExampleMenuRunsOnAScratchCopy) {
    testing::TempDir build;
    // With only a link to the program, the temporary directory serves as the build tree, and the
    // scratch copy goes to its run/ instead of the real one's.
    fs::create_symlink(std::string(VX_BINARY_DIR) + "/velkorix", build / "velkorix");
    test::PtyOptions options;
    options.environment = {"VELKORIX_ESCDELAY=100"};
    options.workingDirectory = VX_SOURCE_DIR;
    std::string error;
    auto session = test::PtySession::Start(
        {"/bin/sh", "scripts/run-shell", build.path(), kExamples + "/PREMIER.MNU"}, options,
        &error);
    ASSERT_TRUE(session) << error;
    ASSERT_TRUE(session->waitForText("Commandes", kWaitMs)) << session->screenText();
    session->type(kAltX);
    ASSERT_TRUE(session->waitExit(kWaitMs).has_value());
    EXPECT_TRUE(fs::exists(build / "run/PREMIER.CFG"));
    EXPECT_FALSE(fs::exists(kExamples + "/PREMIER.CFG"));
    // Reached even when the check above fails, since EXPECT does not end the test: a stray file
    // would otherwise fail the next run too. Removing an absent file is no error.
    fs::remove(kExamples + "/PREMIER.CFG");
}

TEST(AuthorRun, AMissingMenuIsNamed) {
    // With 2>&1 the comparison below covers both streams, so the message must be all that is
    // printed.
    const CommandResult run =
        RunCommand("cd " + Quote(VX_SOURCE_DIR) + " && sh scripts/run-shell " +
                   Quote(VX_BINARY_DIR) + " /nonexistent/X.MNU 2>&1");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "make run: /nonexistent/X.MNU: no such file\n");
}

// cmake --install is what make install runs; DESTDIR stages it.
TEST(AuthorInstall, TheInstalledShellStartsOnTheDemo) {
    testing::TempDir dir;
    const std::string stage = dir / "stage";
    const CommandResult install = RunCommand("DESTDIR=" + Quote(stage) + " cmake --install " +
                                             Quote(VX_BINARY_DIR) + " --prefix /usr/local 2>&1");
    ASSERT_EQ(install.status, 0) << install.out;
    // DESTDIR goes in front of the prefix, so /usr/local/bin/velkorix lands in
    // stage/usr/local/bin/velkorix and the system's own /usr/local is left alone.
    const std::string prefix = stage + "/usr/local";
    for (const char* file :
         {"bin/velkorix", "bin/velkorix-cmd", "bin/velkorix-res", "share/velkorix/ORK{CUR}.RES",
          "share/velkorix/examples/DEMO.MNU", "share/man/man1/velkorix.1",
          "share/man/man1/velkorix-cmd.1", "share/man/man1/velkorix-res.1"})
        EXPECT_TRUE(fs::exists(prefix + "/" + file)) << file;

    // A stripped shell has lost its own catalogue and reads the installed one.
    for (const bool stripped : {false, true}) {
        SCOPED_TRACE(stripped ? "stripped" : "as installed");
        if (stripped) {
            // Strips the staged program in place, which is why the unstripped round has to come
            // first.
            ASSERT_EQ(RunCommand("strip " + Quote(prefix + "/bin/velkorix")).status, 0);
        }
        // A new directory for each round, so that nothing the first shell wrote beside its menu is
        // there for the second.
        const std::string work = dir.MakeDir(stripped ? "work2" : "work1");
        fs::copy(prefix + "/share/velkorix/examples", work);
        test::PtyOptions options;
        // DEMO.MNU is given below without a path and is found through this directory.
        options.workingDirectory = work;
        std::string error;
        auto session =
            test::PtySession::Start({prefix + "/bin/velkorix", "DEMO.MNU"}, options, &error);
        ASSERT_TRUE(session) << error;
        EXPECT_TRUE(session->waitForText("Programmes", kWaitMs)) << session->screenText();
        session->type(kAltX);
        const std::optional<int> status = session->waitExit(kWaitMs);
        ASSERT_TRUE(status.has_value());
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << session->output();
    }
}

}  // namespace
}  // namespace vx::e2e
