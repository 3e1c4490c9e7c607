// The real velkorix-cmd on batch files in a scratch directory.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "exec/run_values.h"
#include "harness/program_run.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace vx {
namespace {

namespace fs = std::filesystem;

// Also used as an argument below, because the shell's command line names the program again after
// /C.
const std::string kProgram = VX_BINARY_DIR "/velkorix-cmd";

using Result = testing::ProgramResult;

// Gives an empty string when the file cannot be opened, so a missing output file shows up as a
// failed comparison. Binary mode keeps the bytes as written.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The batch file as the shell writes it: @ECHO OFF first, CR LF line ends.
std::string ShellBatch(const std::vector<std::string>& lines) {
    std::string text = "@ECHO OFF\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The channel as the shell sets it: naming the descriptor of the batch file.
std::string Channel(RunValues values) {
    // The parameter is a copy, so the caller's values keep their own descriptor. Tests of a wrong
    // channel write its text by hand instead.
    values.batchDescriptor = kBatchDescriptor;
    return EncodeRunValues(values);
}

class VelkorixCmd : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so it needs a buffer it may change.
        std::string pattern = (fs::temp_directory_path() / "vxcmd-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        work_ = root_ / "work";
        fs::create_directory(work_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Runs the program in the work directory, in a new session (so without a
    // controlling terminal: PAUSE does not wait).
    Result Run(const std::vector<std::string>& args,
               const std::vector<std::pair<std::string, std::string>>& env = {},
               const std::string& passedFile = {}) const {
        // With passedFile empty, the program starts with nothing open at kBatchDescriptor.
        return testing::RunProgram(
            {kProgram, args, env, work_.string(), passedFile, kBatchDescriptor});
    }

    // As the shell runs it: with a channel, the batch file (owner-only) is
    // handed over at kBatchDescriptor.
    Result RunBatch(const std::vector<std::string>& lines, const std::vector<std::string>& params,
                    const std::vector<std::pair<std::string, std::string>>& env = {}) const {
        const fs::path batch = work_ / "~DEMO.BAT";
        WriteFile(batch, ShellBatch(lines));
        fs::permissions(batch, fs::perms::owner_read | fs::perms::owner_write);
        // The nested form the shell uses: the program's own name and a second set of options come
        // before the batch name, which is given without its extension.
        std::vector<std::string> args{"/C", kProgram, "/E:1024", "/C", "~DEMO"};
        args.insert(args.end(), params.begin(), params.end());
        // The channel variable decides how the batch gets there: with it the file is handed over
        // as a descriptor, without it the program must find ~DEMO.BAT by name.
        const bool channel = std::any_of(env.begin(), env.end(), [](const auto& variable) {
            return variable.first == kRunValuesVariable;
        });
        return Run(args, env, channel ? batch.string() : std::string());
    }

    fs::path root_;
    fs::path work_;
};

TEST_F(VelkorixCmd, EachParameterArrivesAsOneLiteralWord) {
    const std::vector<std::string> params = {
        "a b",           "*",   "it's",
        "say \"hi\"",    "x;y", "$(touch pwned)",
        "`touch pwned`", "a|b", "  all: *;'\"$(touch pwned)`touch pwned`|&>x  ",
    };
    std::vector<std::string> lines;
    for (int n = 1; n <= 9; ++n) {
        const std::string p = "%" + std::to_string(n);
        // Each parameter appears bare, in double quotes and in single quotes, and must give the
        // same single word in all three. %% becomes one percent sign, so printf receives %s.
        lines.push_back("printf '[%%s]' " + p + " \"" + p + "\" '" + p + "'; echo");
    }
    // The ninth value, which holds nearly every special character, goes once more through $(...)
    // and through backquotes, both inside double quotes.
    lines.push_back("printf '<%%s>' \"$(printf '%%s' %9)\" \"`printf '%%s' '%9'`\"; echo");
    const Result result = RunBatch(lines, params);
    ASSERT_EQ(result.status, 0) << result.err;
    std::string expected;
    for (const std::string& p : params) expected += "[" + p + "][" + p + "][" + p + "]\n";
    expected += "<" + params[8] + "><" + params[8] + ">\n";
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.err, "");
    // These files would exist if a piece of a value had run as a command, or if its &>x had acted
    // as a redirection.
    EXPECT_FALSE(fs::exists(work_ / "pwned"));
    EXPECT_FALSE(fs::exists(work_ / "x"));
}

TEST_F(VelkorixCmd, HereDocumentBodiesHoldParametersAsText) {
    // The first here-document is one that sh expands, the second has a quoted delimiter and is
    // taken literally by sh. The parameter must appear as text in both, and %% still becomes a
    // single percent sign.
    const Result result = RunBatch(
        {"cat <<EOF", "[%1] '%1' \"%1\"", "EOF", "cat <<'EOF'", "[%1] [%%]", "EOF", "echo %1"},
        {"$(touch pwned) `touch pwned` *"});
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string p = "$(touch pwned) `touch pwned` *";
    EXPECT_EQ(result.out, "[" + p + "] '" + p + "' \"" + p + "\"\n[" + p + "] [%]\n" + p + "\n");
    EXPECT_FALSE(fs::exists(work_ / "pwned"));
}

TEST_F(VelkorixCmd, AbsentParameterGivesNoWordAndPercentsStayText) {
    // Parameter 3 is absent: bare, it leaves no word at all, while each quoted use leaves one
    // empty word, so the output is <x><y><><>. A percent sign that starts no reference, as in
    // 100%, stays, and %0 is the batch name as it was given.
    const Result result = RunBatch(
        {"printf '<%%s>' x %3 y \"%3\" '%3'; echo", "echo %%1 \"%%2\" '%%%%' 100%", "echo %0"},
        {"one", "two"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "<x><y><><>\n%1 %2 %% 100%\n~DEMO\n");
}

TEST_F(VelkorixCmd, DirectoryChangeCarriesOverToLaterLines) {
    fs::create_directory(work_ / "sub dir");
    // The value holds a blank, yet cd gets it as one word without quotes around %1.
    const Result result = RunBatch({"cd %1", "pwd", "cd ..", "pwd"}, {"sub dir"});
    EXPECT_EQ(result.status, 0) << result.err;
    // The temporary directory may be reached through a link, so the expected path is resolved
    // first, to match what pwd prints after the cd.
    const std::string real = fs::canonical(work_).string();
    EXPECT_EQ(result.out, real + "/sub dir\n" + real + "\n");
}

TEST_F(VelkorixCmd, ExitStatusPassesThrough) {
    EXPECT_EQ(RunBatch({"exit 3"}, {}).status, 3);
    // Without an exit, the status is that of the last command: a failure in the middle, as on the
    // next line, does not stop the batch.
    EXPECT_EQ(RunBatch({"echo a", "false"}, {}).status, 1);
    EXPECT_EQ(RunBatch({"false", "true"}, {}).status, 0);
}

TEST_F(VelkorixCmd, ArgumentVectors) {
    // Three kinds of name: upper case, lower case and no extension. The cases below find the first
    // one from JOB, job and ./Job.bat alike.
    WriteFile(work_ / "JOB.BAT", ShellBatch({"echo job %1"}));
    WriteFile(work_ / "low.bat", ShellBatch({"echo low %1"}));
    WriteFile(work_ / "plain", "echo plain %1\n");
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // A leading "/C program" may be repeated and is skipped each time, by path or by bare name.
    // Once the batch name is found, options end: the last /C of the eighth case is an ordinary
    // parameter.
    const std::vector<Case> cases = {
        {{"/C", "JOB", "p1"}, "job p1\n"},
        {{"/C", "JOB.BAT", "p1"}, "job p1\n"},
        {{"/c", "low", "p1"}, "low p1\n"},
        {{"/C", "job", "p1"}, "job p1\n"},
        {{"/C", "./Job.bat", "p1"}, "job p1\n"},
        {{"/E:1024", "/C", "plain", "p1"}, "plain p1\n"},
        {{"/C", kProgram, "/E:1024", "/C", "JOB", "p1"}, "job p1\n"},
        {{"/C", kProgram, "/C", kProgram, "/e:2048", "/c", "JOB", "/C"}, "job /C\n"},
        {{"/C", "velkorix-cmd", "/C", "JOB", "p1"}, "job p1\n"},
    };
    for (const Case& c : cases) {
        const Result result = Run(c.args);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.out) << c.args[1];
    }
}

TEST_F(VelkorixCmd, ErrorsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{}, 1, "velkorix-cmd: no batch file given"},
        {{"/E:1024"}, 1, "velkorix-cmd: no batch file given"},
        {{"/C"}, 1, "velkorix-cmd: /C needs a batch file\n"},
        {{"/K", "JOB"}, 1, "velkorix-cmd: unknown option /K\n"},
        {{"/C", "MISSING", "x"}, 127, "velkorix-cmd: MISSING: batch file not found\n"},
    };
    for (const Case& c : cases) {
        const Result result = Run(c.args);
        EXPECT_EQ(result.status, c.status) << c.message;
        // Only the start is compared, since more text may follow the message when no batch file is
        // given.
        EXPECT_EQ(result.err.rfind(c.message, 0), 0u) << result.err;
        EXPECT_EQ(result.out, "");
    }
    // A directory with the right name does not count as a batch file, so the status is the same
    // 127 as for a missing one.
    fs::create_directory(work_ / "DIR.BAT");
    EXPECT_EQ(Run({"/C", "DIR"}).status, 127);
    // The length is given because the string would otherwise end at the NUL. A file that is found
    // but cannot be run gives 126, not 127.
    WriteFile(work_ / "BIN.BAT", std::string("echo a\0b", 8));
    const Result binary = Run({"/C", "BIN"});
    EXPECT_EQ(binary.status, 126);
    EXPECT_EQ(binary.err, "velkorix-cmd: BIN.BAT: holds a NUL byte, not a batch file\n");
}

// Started by the shell: the parameters and the values come from the
// environment, which no program of the batch sees afterwards.
TEST_F(VelkorixCmd, RunValuesComeFromTheEnvironmentAndLeaveIt) {
    // The values hold a command separator, a line end and a quote, to show that each arrives as
    // text whatever quotes the batch puts around it.
    const RunValues values{{"a b", "$(touch pwned)"},
                           {{"G1", "x; touch pwned"}, {"P2", "l1\nl2"}, {"PASSWORD", "it's"}}};
    // G3 is not in the channel, and the variable planted under an internal-looking name must not
    // supply it: bare it gives no word, quoted one empty word. The grep counts what is left of the
    // channel in the environment, which must be 0.
    const Result result =
        RunBatch({"printf '[%%s]' %1 \"%2\" %G1 '%P2' %PASSWORD %G3 \"%g3\"; echo",
                  "env | grep -c -e VELKORIX_RUN_VALUES -e __velkorix_", "echo %0"},
                 {}, {{kRunValuesVariable, Channel(values)}, {"__velkorix_G3", "planted"}});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "[a b][$(touch pwned)][x; touch pwned][l1\nl2][it's][]\n0\n~DEMO\n");
    EXPECT_FALSE(fs::exists(work_ / "pwned"));
}

TEST_F(VelkorixCmd, AMalformedOrDoubledChannelRunsNothing) {
    // A NUL byte passes through the decoder in its own tests but is refused here, by the program.
    // In the last case the channel itself is well formed, and the fault is the extra parameter on
    // the command line.
    const struct {
        std::vector<std::string> params;
        std::string values;
        std::string message;
    } cases[] = {
        {{}, "v2 FD=9 G1=61 62", "velkorix-cmd: VELKORIX_RUN_VALUES: an item without '='\n"},
        {{}, "v2 FD=9 G1=00", "velkorix-cmd: VELKORIX_RUN_VALUES: a value holds a NUL byte\n"},
        {{}, "v1 FD=9", "velkorix-cmd: VELKORIX_RUN_VALUES: unknown form (expected v2 first)\n"},
        // Started by the shell it never looks the batch file up by name.
        {{}, "v2", "velkorix-cmd: VELKORIX_RUN_VALUES: no FD of the batch file\n"},
        {{"p"},
         "v2 FD=9",
         "velkorix-cmd: parameters given both in VELKORIX_RUN_VALUES and as arguments\n"},
    };
    for (const auto& c : cases) {
        // The batch is valid and would create a file, so the missing file proves that the program
        // stopped before running it.
        const Result result = RunBatch({"touch ran"}, c.params, {{kRunValuesVariable, c.values}});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, c.message);
        EXPECT_FALSE(fs::exists(work_ / "ran"));
    }
}

// Started by the shell, the batch is the descriptor handed over: a file
// planted at the bare name (which a run by hand takes first) is not read,
// and a descriptor that is not a private file of ours runs nothing.
TEST_F(VelkorixCmd, TheBatchComesByDescriptorAndOnlyAPrivateOne) {
    WriteFile(work_ / "~DEMO", ShellBatch({"touch pwned"}));
    const Result passed =
        RunBatch({"echo %1 ran"}, {}, {{kRunValuesVariable, Channel({{"it"}, {}})}});
    EXPECT_EQ(passed.status, 0) << passed.err;
    EXPECT_EQ(passed.out, "it ran\n");
    EXPECT_FALSE(fs::exists(work_ / "pwned"));

    const fs::path batch = work_ / "~DEMO.BAT";
    // Writing to an existing file keeps its mode, so the mode is set anew each time.
    const auto prepare = [&](fs::perms perms) {
        WriteFile(batch, ShellBatch({"touch ran"}));
        fs::permissions(batch, perms);
    };
    const std::vector<std::string> args{"/C", kProgram, "/C", "~DEMO"};
    const std::vector<std::pair<std::string, std::string>> env{{kRunValuesVariable, Channel({})}};
    // Uses Run rather than RunBatch, which would write the batch again and put mode 0600 back,
    // undoing the case under test.
    const auto expectRefused = [&](const std::string& passedFile, const std::string& why) {
        const Result result = Run(args, env, passedFile);
        EXPECT_EQ(result.status, 126) << why;
        EXPECT_EQ(result.err, "velkorix-cmd: ~DEMO: the batch file handed over: " + why + "\n");
        EXPECT_FALSE(fs::exists(work_ / "ran")) << why;
    };
    prepare(fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    expectRefused(batch.string(), "not of mode 0600");
    // Back to the accepted mode, so that the second link is the only thing wrong in the next case;
    // the link is removed afterwards for the same reason.
    prepare(fs::perms::owner_read | fs::perms::owner_write);
    fs::create_hard_link(batch, work_ / "second-name");
    expectRefused(batch.string(), "not of one link");
    fs::remove(work_ / "second-name");
    expectRefused(work_.string(), "not a regular file");
    // An empty name opens nothing, so the descriptor named in the channel is closed when the
    // program looks at it.
    expectRefused("", "no open file at descriptor 9");
    if (geteuid() == 0) {
        ASSERT_EQ(chown(batch.c_str(), 65534, 65534), 0);
        expectRefused(batch.string(), "owned by another user");
    }
}

// %NAME% is a value of the channel like the others: never read from the
// interpreter's own environment, never code.
TEST_F(VelkorixCmd, EnvironmentValuesComeFromTheChannelOnly) {
    // The value closes a double quote and then adds a command, which would run if the text were
    // pasted into the script.
    const RunValues values{{}, {{EnvironmentKey("HOSTILE"), "$(touch pwned)\"; touch pwned; \""}}};
    // OWN is set in the program's environment but is not in the channel, so it gives no word: two
    // bracketed values are printed, not three.
    const Result result =
        RunBatch({"printf '[%%s]' %HOSTILE% \"%HOSTILE%\" %OWN%; echo"}, {},
                 {{kRunValuesVariable, Channel(values)}, {"OWN", "own-environment"}});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "[$(touch pwned)\"; touch pwned; \"][$(touch pwned)\"; touch pwned; \"]\n");
    EXPECT_FALSE(fs::exists(work_ / "pwned"));
}

// A refused line stops the whole batch before anything of it runs.
TEST_F(VelkorixCmd, ARefusedLineRunsNothing) {
    // Some shells evaluate an array subscript inside $((...)) and would run the command in it, so
    // only a decimal integer is accepted there. The touch on the line before must not run either,
    // which shows that the whole batch is checked first.
    const Result result = RunBatch({"touch ran", "echo $((%1 + 1))"}, {"1+x[$(touch pwned)]"});
    EXPECT_EQ(result.status, 126);
    EXPECT_EQ(result.err,
              "velkorix-cmd: ~DEMO.BAT: line 3: %1 is not a decimal integer inside $((...)); "
              "nothing was run\n");
    EXPECT_FALSE(fs::exists(work_ / "ran"));
    EXPECT_FALSE(fs::exists(work_ / "pwned"));
}

// The script is neither an argument of sh nor a descriptor of the programs
// it starts; values and parameters are on no argument vector.
TEST_F(VelkorixCmd, NoProcessShowsTheValuesOrTheScript) {
    const RunValues values{{"param-secret"}, {{"G1", "global-secret"}, {"PASSWORD", "pw-secret"}}};
    // The batch inspects itself: it uses the three values, then records the process list, the
    // command line of its own sh and the descriptors that a program started by it inherits.
    const Result result =
        RunBatch({"printf '%%s\\n' %1 %G1 %PASSWORD >/dev/null", "ps -eo args > ps.txt",
                  "cat /proc/$$/cmdline | tr '\\0' ' ' > sh.txt", "ls -l /proc/self/fd > fds.txt"},
                 {}, {{kRunValuesVariable, Channel(values)}});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string processes = ReadFile(work_ / "ps.txt");
    // Proves that the listing was really taken; without it, the search for the secrets would also
    // succeed on an empty file.
    EXPECT_NE(processes.find("ps -eo args"), std::string::npos) << processes;
    for (const char* secret : {"param-secret", "global-secret", "pw-secret"}) {
        EXPECT_EQ(processes.find(secret), std::string::npos) << processes;
    }
    // sh gets only a short command that reads the script through a descriptor, so the script's
    // text is not on its command line.
    EXPECT_EQ(ReadFile(work_ / "sh.txt").rfind("sh -c . /dev/fd/", 0), 0u)
        << ReadFile(work_ / "sh.txt");
    const std::string fds = ReadFile(work_ / "fds.txt");
    EXPECT_EQ(fds.find("velkorix-run"), std::string::npos) << fds;
}

// The script is not an argument: no 128 KB limit on a block.
TEST_F(VelkorixCmd, ALargeBatchRuns) {
    // Each line is 82 characters plus CR LF, so the file holds about 336,000 bytes. The colon is a
    // command that does nothing, which leaves the last line as the only output.
    std::vector<std::string> lines(4000, ": " + std::string(80, 'x'));
    lines.push_back("echo %1 done");
    const Result result = RunBatch(lines, {"all"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "all done\n");
}

TEST_F(VelkorixCmd, NulIsTheNullDevice) {
    // The name is tried in three spellings, with and without a blank, for output, for errors and
    // for input. ls fails here, but its message is discarded and the last echo sets the status.
    const Result result = RunBatch(
        {"echo a >NUL", "echo b > nul", "ls -d /nonexistent 2>Nul", "cat <NUL", "echo c"}, {});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "c\n");
    EXPECT_EQ(result.err, "");
    // A redirection to a real file would have left a second entry, named NUL or nul.
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(work_), {}).size(), 1u);  // the batch
}

TEST_F(VelkorixCmd, PauseAndClsWithoutATerminal) {
    const Result result = RunBatch({"CLS", "PAUSE", "pause >NUL", "echo after"}, {});
    EXPECT_EQ(result.status, 0) << result.err;
    // Without a terminal CLS writes nothing. The prompt shows once, because the second PAUSE sends
    // its own to the null device, and neither of them waits for a key.
    EXPECT_EQ(result.out, "Appuyez sur une touche pour continuer...\nafter\n");
}

TEST_F(VelkorixCmd, BatchTextBecomesUtf8ForAUtf8Host) {
    const std::vector<std::string> lines = {"printf '%%s' '\x82t\x82'"};  // "été" in CP437
    // Each accented letter is one byte in the batch and two in the output. With cp437 the bytes
    // pass unchanged, and the last case shows that the locale can decide when VELKORIX_CHARSET is
    // not set by the test.
    EXPECT_EQ(RunBatch(lines, {}, {{"VELKORIX_CHARSET", "utf-8"}}).out, "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(RunBatch(lines, {}, {{"VELKORIX_CHARSET", "cp437"}}).out, "\x82t\x82");
    EXPECT_EQ(RunBatch(lines, {}, {{"LC_ALL", "fr_FR.UTF-8"}}).out, "\xC3\xA9t\xC3\xA9");
}

// On a pseudo-terminal: CLS clears, PAUSE waits for one key without echo,
// and the terminal's mode is what it was once the batch ends.
class PseudoTerminal {
  public:
    // A failure raises no error and is meant to leave the descriptors at -1, so the test checks
    // master() before it goes on.
    PseudoTerminal() { openpty(&master_, &slave_, nullptr, nullptr, nullptr); }
    ~PseudoTerminal() {
        if (master_ >= 0) close(master_);
        if (slave_ >= 0) close(slave_);
    }
    int master() const { return master_; }
    // This process keeps the slave open for the whole test: it reads the terminal's mode through
    // it, and on Linux reading the master fails once the last slave is closed.
    int slave() const { return slave_; }

    // Reads until `text` has been seen (or 5 s have passed); returns all read.
    std::string ReadUntil(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (seen_.find(text) == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            pollfd poll_fd{master_, POLLIN, 0};
            // Waits in steps of 100 ms so that the deadline is looked at again even when no output
            // comes.
            if (poll(&poll_fd, 1, 100) <= 0) continue;
            char buffer[256];
            const ssize_t got = read(master_, buffer, sizeof buffer);
            if (got <= 0) break;
            seen_.append(buffer, size_t(got));
        }
        return seen_;
    }

  private:
    int master_ = -1;
    int slave_ = -1;
    // Kept between calls, so a later ReadUntil also finds and returns what was read before.
    std::string seen_;
};

TEST_F(VelkorixCmd, PauseReadsOneKeyFromTheTerminal) {
    WriteFile(work_ / "P.BAT", ShellBatch({"CLS", "PAUSE", "echo done"}));
    PseudoTerminal terminal;
    ASSERT_GE(terminal.master(), 0);
    termios before{};
    ASSERT_EQ(tcgetattr(terminal.slave(), &before), 0);
    const pid_t child = fork();
    if (child == 0) {
        // Has to come first: only a session leader without a controlling terminal can take one
        // with TIOCSCTTY. With it, the program sees a real terminal and PAUSE waits.
        setsid();
        ioctl(terminal.slave(), TIOCSCTTY, 0);
        for (int fd = 0; fd < 3; ++fd) dup2(terminal.slave(), fd);
        // _exit ends the child without running the test program's exit handlers or flushing its
        // buffers twice. The two codes tell a failed chdir from a failed exec.
        if (chdir(work_.c_str()) != 0) _exit(99);
        execl(kProgram.c_str(), kProgram.c_str(), "/C", "P", static_cast<char*>(nullptr));
        _exit(98);
    }
    const std::string prompt = terminal.ReadUntil("continuer...");
    // The escape sequence that erases the screen, sent by CLS before the prompt.
    EXPECT_NE(prompt.find("\x1b[2J"), std::string::npos);
    // The key is read raw: once the mode is set, one byte is enough.
    termios during{};
    // The prompt may arrive before the mode changes, so the mode is polled for up to 200 times 10
    // ms, about 2 s. A key sent too early would still be echoed and held back until a line end.
    for (int i = 0; i < 200; ++i) {
        tcgetattr(terminal.slave(), &during);
        if ((during.c_lflag & ICANON) == 0) break;
        usleep(10000);
    }
    EXPECT_EQ(during.c_lflag & (ICANON | ECHO), 0u);
    ASSERT_EQ(write(terminal.master(), "k", 1), 1);
    const std::string all = terminal.ReadUntil("done");
    EXPECT_NE(all.find("done"), std::string::npos) << all;
    // all holds everything since the start, prompt included, so an echoed key would show right
    // after it.
    EXPECT_EQ(all.find("continuer...k"), std::string::npos);  // no echo
    int status = 0;
    // The mode is read only after the program has ended, when it must have been put back.
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    termios after{};
    ASSERT_EQ(tcgetattr(terminal.slave(), &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
}

}  // namespace
}  // namespace vx
