// F5 in an editor window prints its whole text to the port's file, and the
// screen comes back without a trace of the job.
#include <fstream>
#include <sstream>

#include "shell_session.h"

namespace vx {
namespace {

using e2e::ShellRun;

constexpr char kF5[] = "\x1b[15~";
constexpr char kAltX[] = "\x1bx";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Printing, F5InAnEditorPrintsItsTextToTheFileOfThePort) {
    testing::TempDir out;
    const std::string printed = out / "printed.prn";
    ShellRun run("E2E.MNU", 80, 25, {"VELKORIX_LPT1=" + printed}, [](const testing::TempDir& d) {
        d.Write("notes.txt", "ligne un\r\ncaf\xC3\xA9\r\n");
        d.Write("E2E.CMD", "TEXTFILE=" + (d / "notes.txt") + "\r\n");
    });
    ASSERT_TRUE(run.session);
    ASSERT_TRUE(run.waitForText("ligne un")) << run->screenText();
    run->type(kF5);
    ASSERT_TRUE(run->waitUntil([&] { return ReadFile(printed).size() >= 16; }, 10000))
        << run->screenText();
    EXPECT_EQ(ReadFile(printed), "ligne un\r\ncaf\x82\r\n");  // CP437 bytes, CR LF
    // The box goes once the job is handed over; the editor stays.
    EXPECT_TRUE(run.waitForTextGone("Impression en cours")) << run->screenText();
    EXPECT_NE(run->screenText().find("ligne un"), std::string::npos) << run->screenText();
    run->type(kAltX);
    run.expectCleanExit();
}

}  // namespace
}  // namespace vx
