// F5 in an editor window prints its whole text to the port's file, and the
// screen comes back without a trace of the job.
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "harness/temp_dir.h"
#include "shell_session.h"
#include "typed_keys.h"

namespace vx {
namespace {

using e2e::kAltX;

using e2e::ShellRun;

constexpr char kF5[] = "\x1b[15~";

// The text's own bytes in CP437, an LF file's breaks as CR LF, and nothing
// added after a last line without a break or to a lone CR.
TEST(Printing, F5InAnEditorPrintsItsTextToTheFileOfThePort) {
    const struct {
        const char* file;
        const char* shown;
        std::string printed;
    } cases[] = {
        {"ligne un\r\ncaf\xC3\xA9\r\n", "ligne un", "ligne un\r\ncaf\x82\r\n"},
        {"caf\xC3\xA9\nno final", "no final", "caf\x82\r\nno final"},
        {"un\rdeux", "deux", "un\rdeux"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        testing::TempDir out;
        const std::string printed = out / "printed.prn";
        ShellRun run("E2E.MNU", 80, 25, {"VELKORIX_LPT1=" + printed},
                     [&](const testing::TempDir& d) {
                         d.Write("notes.txt", c.file);
                         d.Write("E2E.CMD", "TEXTFILE=" + (d / "notes.txt") + "\r\n");
                     });
        ASSERT_TRUE(run.session);
        ASSERT_TRUE(run.waitForText(c.shown)) << run->screenText();
        run->type(kF5);
        ASSERT_TRUE(run->waitUntil(
            [&] { return testing::ReadWholeFile(printed).size() >= c.printed.size(); }, 10000))
            << run->screenText();
        // The box goes once the job is handed over; the editor stays.
        EXPECT_TRUE(run.waitForTextGone("Impression en cours")) << run->screenText();
        EXPECT_EQ(testing::ReadWholeFile(printed), c.printed);
        EXPECT_NE(run->screenText().find(c.shown), std::string::npos) << run->screenText();
        run->type(kAltX);
        run.expectCleanExit();
    }
}

// lp's own words ("request id is ...") never reach the terminal.
TEST(Printing, ACupsJobLeavesTheScreenAlone) {
    testing::TempDir out;
    for (const std::string name : {"lp", "lpstat"}) {
        const std::string body =
            name == "lp"
                ? "/bin/cat >\"" + (out / "input") +
                      "\"\necho 'request id is office-7 (1 file(s))'\necho 'lp: warn' >&2\n"
                : "echo \"printer $2 is idle.  enabled since Tue\"\n";
        out.Write("bin/" + name, "#!/bin/sh\n" + body);
        chmod((out / ("bin/" + name)).c_str(), 0755);
    }
    const char* path = std::getenv("PATH");
    ShellRun run(
        "E2E.MNU", 80, 25,
        {"VELKORIX_LPT1=office", "PATH=" + (out / "bin") + ":" + (path ? path : "/usr/bin:/bin")},
        [](const testing::TempDir& d) {
            d.Write("notes.txt", "ligne un\r\n");
            d.Write("E2E.CMD", "TEXTFILE=" + (d / "notes.txt") + "\r\n");
        });
    ASSERT_TRUE(run.session);
    ASSERT_TRUE(run.waitForText("ligne un")) << run->screenText();
    run->type(kF5);
    ASSERT_TRUE(run->waitUntil(
        [&] { return testing::ReadWholeFile(out / "input") == "ligne un\r\n"; }, 10000))
        << run->screenText();
    EXPECT_TRUE(run.waitForTextGone("Impression en cours")) << run->screenText();
    EXPECT_EQ(run->screenText().find("request id"), std::string::npos) << run->screenText();
    EXPECT_EQ(run->screenText().find("warn"), std::string::npos) << run->screenText();
    run->type(kAltX);
    run.expectCleanExit();
}

}  // namespace
}  // namespace vx
