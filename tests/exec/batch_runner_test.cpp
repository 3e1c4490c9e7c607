/*
 * Drives RunCommand and RunTopicCommands from script lines to the child command and checks what is
 * left afterwards. The fixture supplies settings, value sources and a temporary run directory;
 * FakeRunHost records the calls that would reach the screen and either fakes the child or starts a
 * real one. Dialog results become batch parameters, plain commands go into a batch file that
 * exists only during the run, and requests such as opening a file follow the run. Smaller tests
 * cover finding the interpreter, argument lists and the event queue.
 */
#include "exec/batch_runner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "catalogue/host_texts.h"
#include "catalogue/message_catalogue.h"
#include "harness/built_catalogue.h"
#include "harness/host_overrides.h"
#include "harness/temp_dir.h"
#include "platform/routed_output.h"
#include "platform/run_directory.h"
#include "toolkit/commands.h"

namespace vx {
namespace {

using testing::TempDir;

// Records the requests of the runner so a test can read them back. `opened` and `alerts` collect
// in order, while `sized`, `waitBox` and `pending` keep only the last call. With `fakeChild` true
// no process starts and `childResult` is the answer.
class FakeRunHost : public RunHost {
  public:
    bool DesktopExists() const override { return true; }
    bool PromptRequested() const override { return false; }
    void ShowAlert(std::string_view text, uint16_t flags) override {
        alerts.push_back({std::string(text), flags});
    }
    void ShowAlertSized(std::string_view text, int width, int height, uint16_t) override {
        sized = std::string(text);
        sizedBox = {width, height};
    }
    int DocumentWindowCount() const override { return windows; }
    void ClearDesktop() override { ++cleared; }
    void ShowWaitBox(std::string_view message) override { waitBox = std::string(message); }
    void HideWaitBox() override { waitHidden = true; }
    void OpenFileForEditing(std::string_view spec, bool viewOnly, bool) override {
        opened.push_back(std::string(spec) + (viewOnly ? " (view)" : ""));
    }
    void OpenHelpWindow(std::string_view file, uint16_t context) override {
        help = std::string(file) + "#" + std::to_string(context);
    }
    void PutEvent(const Event& event) override { pending = event.message.command; }
    PendingEventQueue& EventQueue() override { return queue; }
    const Menu* CurrentMenuBar() override { return &bar; }
    bool CheckPassword() override { return false; }
    // The batch file is read here because it is gone once the run is over. The copy is taken
    // before the fake answer, so `batchSeen` is filled in both modes.
    int RunChild(const ChildCommand& command, bool keepScreen, const RunFilePlace& base) override {
        ++runs;
        lastCommand = command;
        keptScreen = keepScreen;
        batchSeen = testing::ReadWholeFile(base.path.value + ".BAT");
        if (fakeChild) return childResult;
        // Reports 1 GiB free for any path, so a real run does not depend on how full the disk is.
        SwapSpace space([](const HostPath&) { return std::optional<uint64_t>(1 << 30); });
        TerminalHandOverStub stub;
        return vx::RunChild(command, keepScreen, base, space, stub);
    }

    struct TerminalHandOverStub : TerminalHandOver {
        void Suspend(bool) override {}
        void Resume() override {}
    };
    struct Alert {
        std::string text;
        uint16_t flags;
    };
    std::vector<Alert> alerts;
    std::string sized, waitBox, help, batchSeen;
    BoxSize sizedBox;
    bool waitHidden = false, keptScreen = false, fakeChild = true;
    int windows = 0, cleared = 0, runs = 0, childResult = 0;
    uint16_t pending = 0;
    std::vector<std::string> opened;
    PendingEventQueue queue;
    Menu bar;
    ChildCommand lastCommand;
};

// Stands in for velkorix-cmd: runs the batch file's lines with /bin/sh.
constexpr char kInterpreterScript[] =
    "#!/bin/sh\n"
    "shift 2\n"
    "while [ \"$1\" != /C ]; do shift; done\n"
    "base=$2; shift 2\n"
    "tail -n +2 \"$base.BAT\" | tr -d '\\r' > \"$base.sh\"\n"
    "sh \"$base.sh\" \"$@\"; status=$?; rm -f \"$base.sh\"; exit $status\n";

// `sources` holds pointers to `globals` and `params`. They are declared before it, so they are
// destroyed after it.
class BatchRunnerTest : public test::BuiltCatalogueTest {
  protected:
    BatchRunnerTest() {
        sources.globals = &globals;
        sources.params = &params;
        settings.location.usable = true;
        settings.location.batchBase = dir.path() + "/~ENU";
        settings.location.hostBase = HostPath(dir.path() + "/~ENU");
        settings.shellOptions = " /E:1024";
        const std::string interp = dir.Write("interp", kInterpreterScript);
        // The script is started as a program, so it needs the execute bit.
        chmod(interp.c_str(), 0700);
        // Leaves `takesRunValues` at false: values are written into the batch file itself unless a
        // test turns the flag on.
        settings.interpreter = Interpreter{interp, HostPath(interp)};
    }
    // Several tests change into `dir`; going back here happens before `dir` itself is destroyed.
    // The `!` uses the result, since a cast to void alone does not silence GCC's unused-result
    // warning.
    ~BatchRunnerTest() override { (void)!chdir(startDirectory.c_str()); }
    RunOutcome Run(const std::vector<std::string>& lines) {
        return RunCommand(lines, settings, host, sources);
    }
    bool Exists(const std::string& name) { return access((dir / name).c_str(), F_OK) == 0; }
    // The run files go to `directory`, held open as start-up holds it.
    bool UseRunDirectory(const std::string& directory, RunDirectoryRule rule) {
        settings.location.directory = RunDirectory::Open(HostPath(directory), rule).directory;
        settings.location.hostBaseName = "~ENU";
        settings.location.batchBase = directory + "/~ENU";
        settings.location.hostBase = HostPath(directory + "/~ENU");
        return settings.location.directory != nullptr;
    }

    std::string startDirectory = std::filesystem::current_path().string();
    TempDir dir;
    GlobalStringTable globals;
    ParamTable params;
    MacroSources sources;
    RunSettings settings;
    FakeRunHost host;
};

TEST_F(BatchRunnerTest, TailArgumentVectorAndBatchFile) {
    class Answering : public FakeRunHost {
      public:
        std::optional<VerbResult> RunInteractiveVerb(InteractiveVerb, std::string_view,
                                                     const ArgumentList&) override {
            // The second answer holds a blank, so two dialogs give three parameters: A, B and C.
            return VerbResult::Typed(next++ == 0 ? "A" : "B C");
        }
        int next = 0;
    } answering;
    const RunOutcome outcome = RunCommand({"DIALOG \"a\"", "DIALOG \"b\"", "ROUTEFILE", "ECHO %1"},
                                          settings, answering, sources);
    // Two blanks stand after the base: one follows the base, the other opens the argument text,
    // where each result is preceded by a blank.
    EXPECT_EQ(outcome.tail, " /E:1024 /C " + dir.path() + "/~ENU  A B C >$$OUT.");
    EXPECT_EQ(outcome.batch, "@ECHO OFF\r\nECHO %1\r\n");
    EXPECT_EQ(answering.batchSeen, outcome.batch);
    const std::vector<std::string> argv = InterpreterArgv(answering.lastCommand);
    const std::string& interp = settings.interpreter.host.value;
    // The first word is the program's own name, and the interpreter's path comes again as the
    // third, which is why the test scripts begin with `shift 2`.
    EXPECT_EQ(argv, (std::vector<std::string>{interp, "/C", interp, "/E:1024", "/C",
                                              dir.path() + "/~ENU", "A", "B", "C"}));
    EXPECT_TRUE(answering.keptScreen);
    EXPECT_EQ(answering.waitBox, CatalogueText(143));
    EXPECT_TRUE(answering.waitHidden);
    EXPECT_FALSE(Exists("~ENU.BAT"));
    EXPECT_EQ(answering.opened, std::vector<std::string>{"$$OUT."});
}

TEST_F(BatchRunnerTest, OnlyVerbsRunNothingButStillActAfterwards) {
    const RunOutcome outcome = Run({"VIEW report.txt /TILE", "MENUQUIT"});
    // Both lines are verbs, so the batch holds only its header and no child starts, yet the file
    // is opened and an event posted.
    EXPECT_EQ(host.runs, 0);
    EXPECT_EQ(outcome.batch, "@ECHO OFF\r\n");
    EXPECT_EQ(host.opened, std::vector<std::string>{"report.txt /TILE"});
    EXPECT_EQ(host.pending, cmTile);  // the last request replaces the quit
    EXPECT_FALSE(Exists("~ENU.BAT"));
}

// A target was expanded with its line: after the run only the author's
// first `%` takes the first result (none here), and a reference a value
// brought stays text. A line number after /NOEDIT reaches the read-only view.
TEST_F(BatchRunnerTest, ATargetIsExpandedOnceAndTakesALineAfterNoEdit) {
    // No dialog ran, so %1 is empty and the target is the value of %G1, "%G2.txt". A second
    // expansion would turn that into "secret.txt".
    globals[1] = "%G2.txt";
    globals[2] = "secret";
    Run({"VIEW %1%G1 /NOEDIT 40"});
    // The line number is moved in front of /NOEDIT; "(view)" is added by FakeRunHost when the view
    // flag is set.
    EXPECT_EQ(host.opened, std::vector<std::string>{"%G2.txt 40 /NOEDIT (view)"});
    // A value's own `%` is no place for the result.
    globals[1] = "100%done.txt";
    host.opened.clear();
    Run({"VIEW %G1"});
    EXPECT_EQ(host.opened, std::vector<std::string>{"100%done.txt "});
}

TEST_F(BatchRunnerTest, CancelledRunLeavesNoBatchFileAndNoMenuReopening) {
    class Cancelling : public FakeRunHost {
        // Being private here does not hide the override: the runner calls it through RunHost, and
        // access is checked against that type.
        std::optional<VerbResult> RunInteractiveVerb(InteractiveVerb, std::string_view,
                                                     const ArgumentList&) override {
            return VerbResult::Cancel();
        }
    } cancelling;
    RunCommand({"RETURN", "DIALOG \"x\"", "ECHO %PASSWORD"}, settings, cancelling, sources);
    EXPECT_EQ(cancelling.runs, 0);
    // RETURN would otherwise queue an event to reopen the menu; the cancel drops that too.
    EXPECT_EQ(cancelling.queue.Size(), 0u);
    EXPECT_FALSE(Exists("~ENU.BAT"));
}

TEST_F(BatchRunnerTest, FailedStartShowsMessage145AndSkipsTheActions) {
    // The fake returns this code without starting anything, as if no room for the swap file was
    // found.
    host.childResult = kNoSwapSpace;
    Run({"RETURN", "VIEW x.txt", "ECHO hi"});
    ASSERT_EQ(host.alerts.size(), 1u);
    EXPECT_EQ(host.alerts[0].flags, afError | afOK);
    EXPECT_NE(host.alerts[0].text.find("~ENU.SWP"), std::string::npos);
    EXPECT_TRUE(host.opened.empty());
    EXPECT_EQ(host.queue.Size(), 1u);  // the menu is reopened all the same
    EXPECT_FALSE(Exists("~ENU.BAT"));
}

TEST_F(BatchRunnerTest, AnotherShellsBaseIsSkipped) {
    // `held` stays open to the end of the test, as another running shell would keep its batch
    // file.
    RunFile::Opening held = RunFile::Open(HostPath(dir / "~ENU.BAT"));
    ASSERT_EQ(held.status, RunFileStatus::Open);
    const RunOutcome outcome = Run({"ECHO x"});
    EXPECT_EQ(outcome.base, dir.path() + "/~ENU1");
    EXPECT_EQ(host.lastCommand.batchBase.value, dir.path() + "/~ENU1");
    EXPECT_TRUE(Exists("~ENU.BAT"));
    EXPECT_FALSE(Exists("~ENU1.BAT"));
}

// A hard link or a file of another user at the base's .BAT: left as it is,
// and the run takes the next base.
TEST_F(BatchRunnerTest, ABaseHeldByAFileNotOursIsSkipped) {
    const std::string victim = dir.Write("victim", "keep me");
    // A write through the link would change `victim` too, as both names share one inode.
    ASSERT_EQ(link(victim.c_str(), (dir / "~ENU.BAT").c_str()), 0);
    // Giving a file to another user normally takes root, so the second obstacle exists only then:
    // the run ends at ~ENU2 as root and at ~ENU1 otherwise.
    if (geteuid() == 0) {
        dir.Write("~ENU1.BAT", "theirs");
        ASSERT_EQ(chown((dir / "~ENU1.BAT").c_str(), 4242, 4242), 0);
    }
    const RunOutcome outcome = Run({"ECHO x"});
    const std::string won = dir.path() + (geteuid() == 0 ? "/~ENU2" : "/~ENU1");
    EXPECT_EQ(outcome.base, won);
    EXPECT_TRUE(host.alerts.empty());
    EXPECT_EQ(testing::ReadWholeFile(victim), "keep me");
    if (geteuid() == 0) {
        EXPECT_EQ(testing::ReadWholeFile(dir / "~ENU1.BAT"), "theirs");
    }
}

// Stands in for an interpreter that opens the batch by name, the bare base
// first (as velkorix-cmd run by hand does).
constexpr char kBareFirstScript[] =
    "#!/bin/sh\n"
    "shift 2\n"
    "while [ \"$1\" != /C ]; do shift; done\n"
    "base=$2; shift 2\n"
    "if [ -f \"$base\" ]; then f=$base; else f=$base.BAT; fi\n"
    "tail -n +2 \"$f\" | tr -d '\\r' | sh -s \"$@\"\n";

// Run files in a directory that others may write: another interpreter
// reads the bare base, so the shell holds that name too, with the batch;
// one planted there by another user makes the run take the next base.
TEST_F(BatchRunnerTest, AnotherInterpreterInASharedDirectoryFindsOurBatchAtTheBareBase) {
    host.fakeChild = false;
    const std::string shared = dir.MakeDir("partage");
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    const std::string interp = dir.Write("bare-first", kBareFirstScript);
    ASSERT_EQ(chmod(interp.c_str(), 0700), 0);
    settings.interpreter = Interpreter{interp, HostPath(interp)};
    ASSERT_TRUE(UseRunDirectory(shared, RunDirectoryRule::Shared));
    const bool root = geteuid() == 0;
    if (root) {
        // The planted file has the usual header line, which the script skips, so reading it would
        // create `pwned`.
        dir.Write("partage/~ENU", "@ECHO OFF\r\ntouch " + dir.path() + "/pwned\r\n");
        ASSERT_EQ(chown((dir / "partage/~ENU").c_str(), 65534, 65534), 0);
    }
    const RunOutcome outcome = Run({"touch " + dir.path() + "/ran"});
    EXPECT_TRUE(outcome.ran);
    EXPECT_TRUE(host.alerts.empty()) << host.alerts[0].text;
    EXPECT_EQ(outcome.base, shared + (root ? "/~ENU1" : "/~ENU"));
    EXPECT_TRUE(Exists("ran"));
    EXPECT_FALSE(Exists("pwned"));
    // Both names were taken for the run, so both must be gone.
    EXPECT_FALSE(std::filesystem::exists(outcome.base));
    EXPECT_FALSE(std::filesystem::exists(outcome.base + ".BAT"));
}

// The run directory is tested at every run, not only at start-up: opened to
// others since, it is refused with a text that names it and says why; an
// interpreter that reads the batch by name is refused a directory that its
// path no longer leads to, velkorix-cmd (by descriptor) is not.
TEST_F(BatchRunnerTest, TheRunDirectoryIsTestedAtEveryRun) {
    const std::string runs = dir.MakeDir("runs");
    ASSERT_EQ(chmod(runs.c_str(), 0700), 0);
    ASSERT_TRUE(UseRunDirectory(runs, RunDirectoryRule::Private));
    // A run that passes first, so the later refusals come from the changes made in between.
    EXPECT_TRUE(Run({"echo x"}).ran);

    const std::string moved = dir.path() + "/ailleurs";
    // The directory held open follows the rename, while the old path leads to a new, empty one
    // from the next line on.
    ASSERT_EQ(rename(runs.c_str(), moved.c_str()), 0);
    ASSERT_EQ(mkdir(runs.c_str(), 0700), 0);
    settings.interpreter.takesRunValues = false;
    EXPECT_FALSE(Run({"echo x"}).ran);
    ASSERT_EQ(host.alerts.size(), 1u);
    EXPECT_NE(host.alerts[0].text.find(HostTextString(HostText::RunDirReasonMoved)),
              std::string::npos);
    // By descriptor the batch is read in the moved directory, so the run succeeds, and the check
    // after it finds nothing under the old path.
    settings.interpreter.takesRunValues = true;
    EXPECT_TRUE(Run({"echo x"}).ran);
    EXPECT_FALSE(std::filesystem::exists(runs + "/~ENU.BAT"));

    // The directory held open is now writable by others, though the one at the old path is still
    // 0700. The refusal therefore comes from the held one, while the message gives the configured
    // path.
    ASSERT_EQ(chmod(moved.c_str(), 0777), 0);
    host.alerts.clear();
    EXPECT_FALSE(Run({"echo x"}).ran);
    ASSERT_EQ(host.alerts.size(), 1u);
    EXPECT_NE(host.alerts[0].text.find(runs), std::string::npos) << host.alerts[0].text;
    EXPECT_NE(host.alerts[0].text.find(HostTextString(HostText::RunDirReasonOthersWrite)),
              std::string::npos);
}

// $$OUT. is owner-only, never followed through a link, never taken from
// another shell: the run writes $$OUT.n and everything after uses that name.
TEST_F(BatchRunnerTest, TheFixedOutputNameIsTakenOnlyWhenItIsOurs) {
    host.fakeChild = false;
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    const std::string victim = dir.Write("victim", "keep me\n");
    // The link takes the plain name and the open file below takes $$OUT.1, so the first free name
    // is $$OUT.2.
    ASSERT_EQ(symlink(victim.c_str(), (dir / "$$OUT.").c_str()), 0);
    RoutedOutputOpening other = OpenPrivateOutput(HostPath(dir / "$$OUT.1"));
    ASSERT_EQ(other.status, RunFileStatus::Open);
    const RunOutcome outcome = Run({"ROUTEFILE", "echo mine"});
    EXPECT_TRUE(outcome.ran);
    EXPECT_TRUE(outcome.tail.ends_with(" >$$OUT.2")) << outcome.tail;
    EXPECT_EQ(host.opened, std::vector<std::string>{"$$OUT.2"});
    EXPECT_EQ(testing::ReadWholeFile(victim), "keep me\n");
    EXPECT_EQ(testing::ReadWholeFile(dir / "$$OUT.1"), "");
    EXPECT_EQ(testing::ReadWholeFile(dir / "$$OUT.2"), "mine\n");
    struct stat info {};
    ASSERT_EQ(stat((dir / "$$OUT.2").c_str(), &info), 0);
    // The mask drops the file type bits; what remains is read and write for the owner.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A file the author names is opened as named, links followed.
    ASSERT_EQ(symlink(victim.c_str(), (dir / "lien.txt").c_str()), 0);
    Run({"ROUTEFILE lien.txt", "echo through"});
    EXPECT_EQ(testing::ReadWholeFile(victim), "through\n");
}

// A block of verbs alone shows the output of an earlier run, but never
// through a link planted at the fixed name.
TEST_F(BatchRunnerTest, AnEarlierOutputIsShownOnlyFromAFileOfItsOwn) {
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    dir.Write("$$OUT.", "plus tot\n");
    Run({"ROUTEMESSAGE"});
    // The line end of the file shows up as a blank in the box text.
    EXPECT_EQ(host.sized, "plus tot ");
    host.sized.clear();
    std::filesystem::remove(dir / "$$OUT.");
    const std::string secret = dir.Write("secret", "ne pas montrer\n");
    ASSERT_EQ(symlink(secret.c_str(), (dir / "$$OUT.").c_str()), 0);
    Run({"ROUTEMESSAGE"});
    EXPECT_EQ(host.sized, "");
}

// The box reads what it shows, not the whole output.
TEST_F(BatchRunnerTest, AHugeRoutedOutputShowsItsStart) {
    host.fakeChild = false;
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    // About two million bytes are written, of which 255 reach the box.
    Run({"ROUTEMESSAGE", "echo debut /var/lib/nouveau", "yes ligne | head -c 2000000"});
    EXPECT_TRUE(host.sized.starts_with("debut /var/lib/nouveau ligne ligne ")) << host.sized;
    EXPECT_EQ(host.sized.size(), 255u);

    // Larger than any file the shell reads whole: the box still shows.
    host.sized.clear();
    // The first command writes 300 characters. dd then copies nothing but seeks to 300M, which
    // stretches the file to 314,572,800 bytes, without using that much disk where the file system
    // allows holes. The check below asks for more than 268,435,456.
    Run({"ROUTEMESSAGE", "head -c 300 /dev/zero | tr '\\0' x",
         "dd if=/dev/null of=/dev/stdout bs=1 seek=300M 2>/dev/null"});
    struct stat info {};
    ASSERT_EQ(stat((dir / "$$OUT.").c_str(), &info), 0);
    EXPECT_GT(info.st_size, 256 << 20);
    EXPECT_EQ(host.sized, std::string(255, 'x'));
}

TEST_F(BatchRunnerTest, BatchFileCreationFailureAbandonsTheCommand) {
    // Both forms of the base point into a directory that does not exist, so creating the batch
    // file fails before any child starts.
    settings.location.batchBase = "/nonexistent/~ENU";
    settings.location.hostBase = HostPath("/nonexistent/~ENU");
    Run({"ECHO x"});
    ASSERT_EQ(host.alerts.size(), 1u);
    // The strings are CP437 bytes, where 0x82 is é. The literal breaks after \x82 because the next
    // letter, e, would be read as part of the hex escape.
    EXPECT_EQ(host.alerts[0].text,
              "Acc\x8As au fichier refus\x82.\r\nImpossible de cr\x82"
              "er /nonexistent/~ENU .BAT");
    EXPECT_EQ(host.runs, 0);
}

TEST_F(BatchRunnerTest, NoSwapLocationRefusesCommandsWithMessage171) {
    settings.location.usable = false;
    Run({"ECHO x"});
    ASSERT_EQ(host.alerts.size(), 1u);
    EXPECT_EQ(host.alerts[0].text, CatalogueText(171));
}

TEST_F(BatchRunnerTest, RealRunWritesAFileAndFailingLastCommandIsNoError) {
    host.fakeChild = false;
    globals[1] = "deux mots";
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    // The script ends with the status of `false`, 1, yet the outcome is 0: a failing command is
    // not reported as a failed run.
    const RunOutcome outcome = Run({"echo %G1 > made.txt", "false"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(outcome.ran);
    EXPECT_TRUE(host.alerts.empty());
    EXPECT_EQ(testing::ReadWholeFile(dir / "made.txt"), "deux mots\n");
    EXPECT_FALSE(Exists("~ENU.BAT"));
    EXPECT_FALSE(Exists("~ENU.SWP"));
}

// Another interpreter gets the batch file and the argument vector as the
// original wrote them, and nothing of velkorix-cmd's channel.
TEST_F(BatchRunnerTest, AnotherInterpreterGetsValuesInlineAndWords) {
    class Answering : public FakeRunHost {
      public:
        std::optional<VerbResult> RunInteractiveVerb(InteractiveVerb, std::string_view,
                                                     const ArgumentList&) override {
            return VerbResult::Typed("A B");
        }
    } answering;
    globals[1] = "x;y";
    const RunOutcome outcome =
        RunCommand({"DIALOG \"a\"", "ECHO %G1 %%G1 %1 %PASSWORD"}, settings, answering, sources);
    // Values are pasted in: %%G1 keeps one sign and expands the rest, giving "%x;y". %PASSWORD has
    // no source in this fixture and leaves nothing, hence the blank before the line end. %1 stays
    // for the interpreter to fill.
    EXPECT_EQ(outcome.batch, "@ECHO OFF\r\nECHO x;y %x;y %1 \r\n");
    EXPECT_EQ(answering.lastCommand.words, (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(answering.lastCommand.runValues);
    EXPECT_EQ(InterpreterEnvironment(answering.lastCommand),
              (std::vector<EnvironmentChange>{{kRunValuesVariable, std::nullopt}}));
}

// velkorix-cmd: references in the batch file, the values and parameters in
// its environment, an argument vector that ends at the base.
TEST_F(BatchRunnerTest, VelkorixCmdGetsReferencesAndTheValuesApart) {
    settings.interpreter.takesRunValues = true;
    class Answering : public FakeRunHost {
      public:
        std::optional<VerbResult> RunInteractiveVerb(InteractiveVerb, std::string_view,
                                                     const ArgumentList&) override {
            return VerbResult::Typed("A B");
        }
    } answering;
    globals[1] = "x;y";
    // "?" resolves to an empty value, so %P2 stays in the batch and is sent as "".
    params[2].value = "?";
    sources.plainPassword = [] { return std::string("SECRET"); };
    const RunOutcome outcome = RunCommand(
        {"DIALOG \"a\"", "ECHO %g1 %%G1 %1 %P2", "ECHO %PASSWORD"}, settings, answering, sources);
    // The tail still shows A and B, but the argument vector below stops at the base; the words
    // travel in the encoded values instead.
    EXPECT_EQ(outcome.tail, " /E:1024 /C " + dir.path() + "/~ENU  A B");
    EXPECT_EQ(outcome.batch, "@ECHO OFF\r\nECHO %G1 %%G1 %1 %P2\r\nECHO %PASSWORD\r\n");
    const std::string& interp = settings.interpreter.host.value;
    EXPECT_EQ(
        InterpreterArgv(answering.lastCommand),
        (std::vector<std::string>{interp, "/C", interp, "/E:1024", "/C", dir.path() + "/~ENU"}));
    const std::vector<EnvironmentChange> environment =
        InterpreterEnvironment(answering.lastCommand);
    ASSERT_EQ(environment.size(), 1u);
    EXPECT_EQ(environment[0].name, kRunValuesVariable);
    // Nothing of a value reads as itself, the password included.
    EXPECT_EQ(environment[0].value->find("SECRET"), std::string::npos);
    const RunValues expected{
        {"A", "B"}, {{"G1", "x;y"}, {"P2", ""}, {"PASSWORD", "SECRET"}}, kBatchDescriptor};
    // Decoding must give back words, values and descriptor exactly, so the check for SECRET above
    // is not passed by simply losing the password.
    EXPECT_EQ(DecodeRunValues(*environment[0].value).values, expected);
    EXPECT_EQ(answering.lastCommand.batchFd >= 0, true);
}

// %NAME% values go through the channel like the others, which one
// environment string must hold: past 128 KiB nothing runs and a box says why.
TEST_F(BatchRunnerTest, EnvironmentValuesTravelInTheBoundedChannel) {
    settings.interpreter.takesRunValues = true;
    // Half the limit in raw bytes is already refused, so it is the encoded string that counts and
    // not the length of the value.
    std::string big(kEnvironmentStringMax / 2, 'x');
    // `big` is captured by reference, so the resize further down changes what the next lookup
    // returns.
    sources.environment = [&big](std::string_view name) -> std::optional<std::string> {
        if (name == "BIG") return big;
        return std::string("$(touch pwned)");
    };
    RunOutcome outcome = Run({"echo %HOSTILE%"});
    EXPECT_EQ(outcome.batch, "@ECHO OFF\r\necho %HOSTILE%\r\n");
    ASSERT_TRUE(host.lastCommand.runValues);
    EXPECT_EQ(host.lastCommand.runValues->values,
              (std::map<std::string, std::string>{{EnvironmentKey("HOSTILE"), "$(touch pwned)"}}));

    outcome = Run({"echo %BIG%"});
    EXPECT_TRUE(outcome.refused);
    // Still 1 from the first command: the refused one started no child.
    EXPECT_EQ(host.runs, 1);
    ASSERT_EQ(host.alerts.size(), 1u);
    EXPECT_NE(host.alerts[0].text.find("128 Ko"), std::string::npos) << host.alerts[0].text;
    EXPECT_FALSE(Exists("~ENU.BAT"));
    big.resize(1000);
    EXPECT_TRUE(Run({"echo %BIG%"}).ran);
}

// A line that velkorix-cmd would refuse is refused here, in a box that
// names the line (never the value), and nothing runs.
TEST_F(BatchRunnerTest, ALineVelkorixCmdWouldRefuseRunsNothing) {
    settings.interpreter.takesRunValues = true;
    // Some shells evaluate an array subscript inside $((...)), command substitution included, so
    // this value pasted there would run `touch`.
    globals[1] = "1+a[$(touch pwned)]";
    const RunOutcome outcome = Run({"RETURN", "VIEW x.txt", "echo ok", "echo $((%G1 + 1))"});
    EXPECT_TRUE(outcome.refused);
    EXPECT_EQ(host.runs, 0);
    ASSERT_EQ(host.alerts.size(), 1u);
    // The box quotes the line as written, with %G1 and not its value.
    EXPECT_EQ(host.alerts[0].text,
              "Ligne refus\x82"
              "e, rien n'a \x82t\x82 ex\x82"
              "cut\x82 :\r\n"
              "echo $((%G1 + 1))\r\n%G1 n'est pas un nombre entier et ne peut pas figurer dans "
              "$((...)).");
    EXPECT_EQ(host.alerts[0].flags, afError | afOK);
    EXPECT_TRUE(host.opened.empty());
    EXPECT_EQ(host.queue.Size(), 1u);  // RETURN still reopens the menu
    EXPECT_FALSE(Exists("~ENU.BAT"));
}

// Only velkorix-cmd found beside the shell is known at once; whatever
// COMSPEC names is asked, even a file of that name.
TEST(Interpreter, ComspecIsAskedNotJudgedByItsName) {
    testing::TempDir dir;
    const std::string own = dir.Write("velkorix-cmd", "");
    const std::string other = dir.Write("command.com", "");
    const struct {
        // The second case names the very file that the first one finds by itself, yet it is asked,
        // because it came through COMSPEC.
        std::optional<std::string> comspec;
        bool takesRunValues;
        bool askPending;
    } cases[] = {{std::nullopt, true, false}, {own, false, true}, {other, false, true}};
    for (const auto& c : cases) {
        const testing::ScopedEnvironment comspec("COMSPEC", c.comspec);
        // The argument is the shell's own path; only its directory matters here, as no file
        // `velkorix` is created.
        const Interpreter interpreter = FindInterpreter(dir / "velkorix");
        EXPECT_EQ(interpreter.takesRunValues, c.takesRunValues) << c.comspec.value_or("(unset)");
        EXPECT_EQ(interpreter.askPending, c.askPending) << c.comspec.value_or("(unset)");
    }
}

// The answer decides: a copy of velkorix-cmd under another name speaks the
// channel; a program that repeats its argument, answers another version,
// stays silent or hangs (killed after one second) gets inline values.
TEST(Interpreter, OnlyAProgramThatAnswersTheProbeGetsTheChannel) {
    testing::TempDir dir;
    const std::filesystem::path copy = dir / "mycmd";
    std::filesystem::copy_file(VX_BINARY_DIR "/velkorix-cmd", copy);
    // Writes an executable shell script and returns its path; the body alone decides what the
    // probe gets back.
    const auto script = [&dir](const std::string& name, const std::string& body) {
        const std::string path = dir.Write(name, "#!/bin/sh\n" + body + "\n");
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    };
    const struct {
        std::string program;
        bool speaks;
        const char* otherVersion;
    } cases[] = {
        {copy.string(), true, ""},
        {"/bin/echo", false, ""},
        {script("old", "echo 'velkorix-cmd channel v1'"), false, "v1"},
        {script("stdin", "read line; echo \"$line\""), false, ""},
        {script("silent", "exit 0"), false, ""},
        {script("late", "sleep 5; echo 'velkorix-cmd channel v2'"), false, ""},
        {dir.path() + "/missing", false, ""},
    };
    for (const auto& c : cases) {
        // Starts as not speaking the channel with a question pending, the state FindInterpreter
        // gives for a COMSPEC program.
        Interpreter interpreter{c.program, HostPath(c.program), false, true};
        const auto start = std::chrono::steady_clock::now();
        const ChannelAnswer answer = AskInterpreter(interpreter);
        // The `late` script sleeps five seconds, so staying under three proves it was not waited
        // for.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << c.program;
        EXPECT_EQ(interpreter.takesRunValues, c.speaks) << c.program;
        EXPECT_EQ(answer.speaks, c.speaks) << c.program;
        EXPECT_EQ(answer.otherVersion, c.otherVersion) << c.program;
        // Cleared whatever the answer, so the question is settled even for a silent or missing
        // program.
        EXPECT_FALSE(interpreter.askPending);
    }
}

TEST_F(BatchRunnerTest, ThroughVelkorixCmdValuesAndResultsStayLiteral) {
    host.fakeChild = false;
    // The third member is `takesRunValues`: the real program is started with the channel on.
    settings.interpreter =
        Interpreter{VX_BINARY_DIR "/velkorix-cmd", HostPath(VX_BINARY_DIR "/velkorix-cmd"), true};
    class Naming : public FakeRunHost {
      public:
        std::optional<VerbResult> RunInteractiveVerb(InteractiveVerb, std::string_view,
                                                     const ArgumentList&) override {
            // A Name result stays one word, so the blank, semicolon and pipe must all arrive in a
            // single %1.
            return VerbResult::Name("my file;$(touch pwnedQx72)|x");
        }
    } naming;
    // `naming` is a host of its own, so the flag set on `host` above does not reach it.
    naming.fakeChild = false;
    globals[1] = "a;touch pwnedQx7";
    // Holds both kinds of quote, a command substitution in each notation and a bare %, which could
    // act if the text were parsed again.
    globals[2] = "it's \"$(touch pwnedQx73)\" `touch pwnedQx74` 100%";
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    // `%%s` reaches printf as `%s`, and printf repeats its format for each of the four arguments.
    const RunOutcome outcome =
        RunCommand({"FILEDIALOG \"*.*\"", "printf '%%s\\n' %G1 \"%G2\" '%G1' %1 > out.txt",
                    "ps -eo args > ps.txt", "exit 1"},
                   settings, naming, sources);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(naming.alerts.empty());
    EXPECT_EQ(
        testing::ReadWholeFile(dir / "out.txt"),
        "a;touch pwnedQx7\nit's \"$(touch pwnedQx73)\" `touch pwnedQx74` 100%\na;touch pwnedQx7\n"
        "my file;$(touch pwnedQx72)|x\n");
    for (const char* name : {"pwnedQx7", "pwnedQx72", "pwnedQx73", "pwnedQx74"})
        EXPECT_FALSE(Exists(name));
    EXPECT_FALSE(Exists("~ENU.BAT"));
    // Neither the batch parameter nor a value stands in any argument vector.
    const std::string processes = testing::ReadWholeFile(dir / "ps.txt");
    // Shows that ps did write its list; an empty file would pass the next check for nothing.
    EXPECT_NE(processes.find("ps -eo args"), std::string::npos);
    // The values carry a mark of their own: other tests run beside this one.
    EXPECT_EQ(processes.find("pwnedQx7"), std::string::npos) << processes;
}

TEST_F(BatchRunnerTest, RoutedOutputIsShownInAMessageBox) {
    host.fakeChild = false;
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    Run({"ROUTEMESSAGE", "echo '  Bonjour  '", "echo monde/Nfin"});
    // Leading blanks go and runs of blanks become one, a line end counts as a blank, and /N starts
    // a new line in the box.
    EXPECT_EQ(host.sized, "Bonjour monde\r\nfin ");
    EXPECT_EQ(host.sizedBox.width, 25);
    EXPECT_EQ(host.sizedBox.height, 7);
    EXPECT_FALSE(host.keptScreen);
}

// Each cause of a failed start says what failed; message 145 is for the
// swap file alone.
TEST_F(BatchRunnerTest, FailedStartsSayWhatFailed) {
    host.fakeChild = false;
    // An empty drive map leaves Q: without a directory whatever the machine's own settings are.
    const testing::ScopedDriveMap noDrives("");
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    dir.MakeDir("a-directory");
    const struct {
        std::vector<std::string> lines;
        std::string comspec;  // empty: the test's interpreter
        std::string says;
    } cases[] = {
        {{"ROUTEFILE Q:\\OUT.TXT", "echo lost"}, "", "Le lecteur de Q:\\OUT.TXT n'existe pas"},
        {{"ROUTEFILE a-directory", "echo lost"},
         "",
         "Impossible d'ouvrir le fichier de sortie a-directory.\r\nAcc\x8As refus\x82."},
        {{"ROUTEFILE missing/out.txt", "echo lost"},
         "",
         "Impossible d'ouvrir le fichier de sortie missing/out.txt.\r\nFichier introuvable."},
        {{"echo lost"}, "Q:\\COMMAND.COM", "Le lecteur de Q:\\COMMAND.COM n'existe pas"},
        {{"echo lost"},
         "/nonexistent/sh",
         "Impossible de lancer l'interpr\x82teur de commandes /nonexistent/sh.\r\n"
         "Fichier introuvable."},
    };
    // Kept aside because each case replaces the interpreter in the settings.
    const Interpreter ours = settings.interpreter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        host.alerts.clear();
        settings.interpreter =
            c.comspec.empty() ? ours : Interpreter{c.comspec, ResolvePath(c.comspec).host};
        const RunOutcome outcome = Run(c.lines);
        EXPECT_NE(outcome.status, 0) << c.says;
        EXPECT_FALSE(outcome.ran) << c.says;
        ASSERT_EQ(host.alerts.size(), 1u) << c.says;
        // Position 0: the alert must start with the expected text, not just hold it.
        EXPECT_EQ(host.alerts[0].text.find(c.says), 0u) << host.alerts[0].text;
        EXPECT_EQ(host.alerts[0].text.find("SWP"), std::string::npos) << host.alerts[0].text;
        EXPECT_FALSE(Exists("~ENU.BAT"));
    }
    // A swap directory on such a drive: nothing lands in the current one.
    SwapLocationInput input;
    input.menuFile = "MENU.MNU";
    input.swapDirectory = "Q:\\RUN";
    SwapSpace space;
    // The location comes from the real chooser here, so the missing drive is carried into the run
    // instead of being set by hand.
    settings.location = ChooseSwapLocation(input, space);
    settings.interpreter = ours;
    host.alerts.clear();
    Run({"echo lost > lost.txt"});
    ASSERT_EQ(host.alerts.size(), 1u);
    EXPECT_EQ(host.alerts[0].text.find("Le lecteur de Q:\\RUN/~ENU n'existe pas"), 0u)
        << host.alerts[0].text;
    EXPECT_FALSE(Exists("~ENU.BAT"));
    EXPECT_FALSE(Exists("lost.txt"));
}

// --- help topics that run commands ---

// Answers each dialog of a topic with the next of `answers` and notes what
// it was asked.
class TopicDialogs : public FakeRunHost {
  public:
    explicit TopicDialogs(std::vector<VerbResult> answers) : answers_(std::move(answers)) {}
    std::optional<VerbResult> RunTopicDialog(InteractiveVerb verb, std::string_view line,
                                             const ArgumentList& arguments) override {
        // The words are noted before this dialog's answer joins them, so each entry shows only
        // earlier results.
        asked.push_back({verb, std::string(line), arguments.Words()});
        // The size already counts this call: with two answers, the third call returns nothing.
        if (asked.size() > answers_.size()) return std::nullopt;
        return answers_[asked.size() - 1];
    }
    struct Asked {
        InteractiveVerb verb;
        std::string line;
        std::vector<std::string> wordsSoFar;
        bool operator==(const Asked&) const = default;
    };
    std::vector<Asked> asked;

  private:
    std::vector<VerbResult> answers_;
};

// A line with a verb is a dialog; Command below leaves the verb empty and its text goes to the
// batch file.
TopicCommandLine Dialog(InteractiveVerb verb, std::string line) {
    return {verb, std::move(line)};
}
TopicCommandLine Command(std::string line) {
    return {std::nullopt, std::move(line)};
}

// The original's topic tail has a blank of its own before the results; the
// author's letter case reaches the batch file, environment names are
// looked up in upper case; verbs of command blocks are plain commands; the
// editor windows stay open.
TEST_F(BatchRunnerTest, ATopicRunsItsDialogsAndCommandsInOrder) {
    TopicDialogs dialogs({VerbResult::Typed("A"), VerbResult::Name("my dir")});
    dialogs.windows = 2;
    sources.environment = [](std::string_view name) {
        // Only the exact name HOME is known, so %home% resolves just because the name is put in
        // upper case first.
        return name == "HOME" ? std::optional<std::string>("/home/u") : std::nullopt;
    };
    const RunOutcome outcome = RunTopicCommands(
        {Dialog(InteractiveVerb::Dialog, "dialog \"Nom\""), Command("ls -l %home% %1"),
         Dialog(InteractiveVerb::PickList, "PICKLIST F.REC"), Command("VIEW x.txt"),
         Command("Return")},
        settings, dialogs, sources);
    EXPECT_EQ(outcome.tail, " /E:1024 /C " + dir.path() + "/~ENU  A my dir");
    // VIEW and Return are written as commands, and CLS is added after the topic's last line.
    EXPECT_EQ(outcome.batch, "@ECHO OFF\r\nls -l /home/u %1\r\nVIEW x.txt\r\nReturn\r\nCLS\r\n");
    // PICKLIST sees the A of the first dialog; the command in between does not interrupt the
    // collecting of words.
    EXPECT_EQ(dialogs.asked, (std::vector<TopicDialogs::Asked>{
                                 {InteractiveVerb::Dialog, "dialog \"Nom\"", {}},
                                 {InteractiveVerb::PickList, "PICKLIST F.REC", {"A"}}}));
    EXPECT_EQ(dialogs.runs, 1);
    // The typed A and the name "my dir" are two words, though the tail above reads like three.
    EXPECT_EQ(dialogs.lastCommand.words, (std::vector<std::string>{"A", "my dir"}));
    EXPECT_EQ(dialogs.cleared, 0);
    EXPECT_TRUE(dialogs.opened.empty());
    EXPECT_EQ(dialogs.queue.Size(), 0u);
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_FALSE(Exists("~ENU.BAT"));
}

TEST_F(BatchRunnerTest, ACancelledTopicStillAsksItsDialogsAndRunsNothing) {
    TopicDialogs dialogs({VerbResult::Cancel(), VerbResult::Typed("B")});
    const RunOutcome outcome =
        RunTopicCommands({Dialog(InteractiveVerb::Dialog, "DIALOG"), Command("echo %1"),
                          Dialog(InteractiveVerb::FileDialog, "FILEDIALOG *.*")},
                         settings, dialogs, sources);
    EXPECT_TRUE(outcome.cancelled);
    // Both dialogs are asked although the first was cancelled; the command between them never
    // runs.
    EXPECT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.runs, 0);
    EXPECT_TRUE(dialogs.alerts.empty());
    EXPECT_FALSE(Exists("~ENU.BAT"));
}

TEST_F(BatchRunnerTest, ATopicOfDialogsAloneRunsNothing) {
    TopicDialogs dialogs({VerbResult::Typed("A")});
    // An empty command line does not count as one, so the batch text holds only header and CLS and
    // no child starts.
    const RunOutcome outcome = RunTopicCommands(
        {Dialog(InteractiveVerb::PickDir, "PICKDIR"), Command("")}, settings, dialogs, sources);
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_EQ(dialogs.runs, 0);
    EXPECT_EQ(outcome.batch, "@ECHO OFF\r\nCLS\r\n");
    EXPECT_FALSE(Exists("~ENU.BAT"));
}

// For velkorix-cmd the values stay references, the password included, and
// the typed words travel apart from the argument vector.
TEST_F(BatchRunnerTest, ATopicGivesVelkorixCmdReferencesAndAFailedStartIsShown) {
    settings.interpreter.takesRunValues = true;
    // Typed text is split at blanks only: the four words keep their semicolon, `$(id)` and star.
    TopicDialogs dialogs({VerbResult::Typed("a;touch X $(id) *")});
    globals[1] = "g;1";
    sources.plainPassword = [] { return std::string("SECRET"); };
    RunOutcome outcome = RunTopicCommands(
        {Dialog(InteractiveVerb::Dialog, "DIALOG"), Command("Echo %g1 %password %1")}, settings,
        dialogs, sources);
    // The names of references turn to upper case, the rest of the line keeps its letters.
    EXPECT_EQ(outcome.batch, "@ECHO OFF\r\nEcho %G1 %PASSWORD %1\r\nCLS\r\n");
    const RunValues expected{
        {"a;touch", "X", "$(id)", "*"}, {{"G1", "g;1"}, {"PASSWORD", "SECRET"}}, kBatchDescriptor};
    EXPECT_EQ(InterpreterEnvironment(dialogs.lastCommand),
              (std::vector<EnvironmentChange>{{kRunValuesVariable, EncodeRunValues(expected)}}));
    const std::string& interp = settings.interpreter.host.value;
    EXPECT_EQ(
        InterpreterArgv(dialogs.lastCommand),
        (std::vector<std::string>{interp, "/C", interp, "/E:1024", "/C", dir.path() + "/~ENU"}));

    dialogs.childResult = kNoSwapSpace;
    outcome = RunTopicCommands({Command("echo hi")}, settings, dialogs, sources);
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(dialogs.alerts[0].flags, afError | afOK);
    EXPECT_NE(dialogs.alerts[0].text.find("~ENU.SWP"), std::string::npos);
    EXPECT_FALSE(Exists("~ENU.BAT"));
}

TEST(RoutedMessage, BoxSizes) {
    EXPECT_EQ(RoutedMessageBoxSize(120).width, 45);
    EXPECT_EQ(RoutedMessageBoxSize(120).height, 9);
    // The width is 25 both here and for the 19 characters of the routed text above, so these short
    // texts share one box width.
    EXPECT_EQ(RoutedMessageBoxSize(5).width, 25);
    EXPECT_EQ(WaitBoxSize("abc").width, 9);
    EXPECT_EQ(RoutedMessageText(std::string(300, 'x')).size(), 255u);
}

TEST(CommandTail, ExecTailOfTheInterpreter) {
    ArgumentList arguments;
    arguments.Append(VerbResult::Typed("A"));
    arguments.Append(VerbResult::Typed("B"));
    EXPECT_EQ(CommandTail(" /E:1024", "C:\\TMP\\~ELKORIX", arguments, "$$OUT."),
              " /E:1024 /C C:\\TMP\\~ELKORIX  A B >$$OUT.");
    // Without arguments or output name the tail ends right at the base, with no trailing blank.
    EXPECT_EQ(CommandTail("", "~M", ArgumentList(), std::nullopt), " /C ~M");
}

TEST(ArgumentListRule, NamesStayOneWordBreakGivesThree) {
    ArgumentList arguments;
    arguments.Append(VerbResult::Name("/data/my file.rec"));
    arguments.Append(VerbResult::Broken("/data/", "ENQ", ".REC"));
    // Text() keeps typed blanks as they are, giving two between .REC and x, while Words() splits
    // on them and drops empty pieces.
    arguments.Append(VerbResult::Typed(" x  y "));
    EXPECT_EQ(arguments.Words(),
              (std::vector<std::string>{"/data/my file.rec", "/data/", "ENQ", ".REC", "x", "y"}));
    EXPECT_EQ(arguments.Text(), " /data/my file.rec /data/ ENQ .REC  x  y ");
    EXPECT_EQ(arguments.FirstWord(), "/data/my file.rec");
    // Typing CANCEL replaces everything collected so far instead of adding a word.
    arguments.Append(VerbResult::Typed("CANCEL"));
    EXPECT_EQ(arguments.Text(), "CANCEL");
}

// A chosen file whose name CP437 shows with '?' reaches the interpreter in
// its host bytes; everything else is converted.
TEST(ArgumentListRule, BatchParametersKeepTheHostBytesOfAChosenFile) {
    const testing::ScopedHostCharset utf8(HostCharset::Utf8);
    ArgumentList arguments;
    // The first argument is what the screen shows, the second the path in host bytes. HostWords()
    // uses the path where there is one and converts the text otherwise, so 0x82 becomes C3 A9.
    arguments.Append(VerbResult::Name("/d/caf?.txt", HostPath("/d/caf\xE2\x82\xAC.txt")));
    arguments.Append(VerbResult::Typed("caf\x82 x"));
    EXPECT_EQ(arguments.Words(), (std::vector<std::string>{"/d/caf?.txt", "caf\x82", "x"}));
    EXPECT_EQ(arguments.HostWords(),
              (std::vector<std::string>{"/d/caf\xE2\x82\xAC.txt", "caf\xC3\xA9", "x"}));
    ArgumentList broken;
    // The host path is cut at the same places as the shown parts, so the three words still match
    // one to one.
    broken.Append(VerbResult::Broken("/d/", "caf?", ".txt", HostPath("/d/caf\xE2\x82\xAC.txt")));
    EXPECT_EQ(broken.HostWords(), (std::vector<std::string>{"/d/", "caf\xE2\x82\xAC", ".txt"}));
    ChildCommand command;
    command.interpreter = Interpreter{"i", HostPath("/i")};
    command.batchBase = HostPath("/b");
    command.words = arguments.HostWords();
    EXPECT_EQ(InterpreterArgv(command).back(), "x");
    // Program, /C, interpreter, /C and base take places 0 to 4, so the first parameter stands at
    // 5; with a shell option it would move up.
    EXPECT_EQ(InterpreterArgv(command)[5], "/d/caf\xE2\x82\xAC.txt");
}

TEST(PendingEvents, QueueKeepsTheTenNewest) {
    PendingEventQueue queue;
    // Twelve go in and ten fit: 1 and 2 are dropped, so 3 comes out first.
    for (uint16_t i = 1; i <= 12; ++i) queue.Put(Event::command(evCommand, i));
    EXPECT_EQ(queue.Size(), 10u);
    EXPECT_EQ(queue.Take()->message.command, 3);
}

TEST(PendingEvents, ReopenMenuUnfoldsTheCurrentPath) {
    Menu bar;
    bar.items.resize(2);
    bar.current = 1;
    bar.items[1].subMenu = std::make_unique<Menu>();
    bar.items[1].subMenu->items.resize(1);
    bar.items[1].subMenu->items[0].subMenu = std::make_unique<Menu>();
    bar.items[1].subMenu->items[0].subMenu->items.resize(3);
    PendingEventQueue queue;
    ReopenMenu(&bar, queue);
    // The path runs through item 1 of the bar, its submenu and the submenu inside that: two levels
    // below the bar, and three events with cmMenu first.
    ASSERT_EQ(queue.Size(), 3u);
    EXPECT_EQ(queue.Take()->message.command, cmMenu);
    const Event key = *queue.Take();
    EXPECT_EQ(key.what, evKeyDown);
    EXPECT_EQ(key.keyDown.keyCode, 0x1C0D);
}

}  // namespace
}  // namespace vx
