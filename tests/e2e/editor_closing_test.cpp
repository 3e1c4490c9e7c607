// Closing windows while a changed text asks "Sauve ?": every way the shell
// closes them all (quitting, Ctrl+F4, running an item) asks each changed
// text in turn, beside accessory windows, and saves what the user says.
#include <sys/wait.h>

#include <algorithm>
#include <utility>

#include "exec_session.h"
#include "harness/temp_dir.h"
#include "shell_session.h"
#include "typed_keys.h"

namespace vx {
namespace {

using e2e::kAltX;
using e2e::kCtrlF4;
using e2e::kF2;

using e2e::ShellRun;

constexpr char kAltF2[] = "\x1b[1;3Q";
constexpr char kAltF3[] = "\x1b[1;3R";
constexpr char kAltF4[] = "\x1b[1;3S";
constexpr char kSaveQuestion[] = "Sauve";

struct Accessory {
    const char* name;
    const char* key;
    const char* shows;  // on its window once open
};

const Accessory kAccessories[] = {
    {"calculator", kAltF2, "Calculette"},
    {"calendar", kAltF3, "Calendrier"},
    {"ascii table", kAltF4, "Table ASCII"},
};

// An untitled text holding "abc", then the accessory in front of it.
void OpenChangedTextAndAccessory(ShellRun& run, const Accessory& accessory) {
    ASSERT_TRUE(run.waitForOpenBar()) << run->screenText();
    run->type(kF2);
    ASSERT_TRUE(run.waitForText("Sans titre")) << run->screenText();
    run->type("abc");
    ASSERT_TRUE(run.waitForText("abc")) << run->screenText();
    run->type(accessory.key);
    ASSERT_TRUE(run.waitForText(accessory.shows)) << run->screenText();
}

// The shell is still there and has closed every window: the bar opens by
// itself on an empty desktop.
void ExpectEmptyDesktop(ShellRun& run) {
    EXPECT_TRUE(run->waitUntil(
        [&] { return run->screenText().find("abc") == std::string::npos && run.waitForOpenBar(); },
        e2e::kWaitMs))
        << run->screenText();
    EXPECT_FALSE(run->waitExit(0).has_value());
}

void PrintTo(const Accessory& accessory, std::ostream* out) {
    *out << accessory.name;
}

class ClosingBesideAccessory : public ::testing::TestWithParam<Accessory> {};

TEST_P(ClosingBesideAccessory, QuittingAnsweredNonEndsCleanly) {
    ShellRun run;
    ASSERT_TRUE(run.session);
    OpenChangedTextAndAccessory(run, GetParam());
    run->type(kAltX);
    ASSERT_TRUE(run.waitForText(kSaveQuestion)) << run->screenText();
    run->type("n");
    run.expectCleanExit();
}

TEST_P(ClosingBesideAccessory, ClearingTheDesktopAnsweredNonClosesEveryWindow) {
    ShellRun run;
    ASSERT_TRUE(run.session);
    OpenChangedTextAndAccessory(run, GetParam());
    run->type(kCtrlF4);
    ASSERT_TRUE(run.waitForText(kSaveQuestion)) << run->screenText();
    run->type("n");
    ExpectEmptyDesktop(run);
}

// An item's run closes every window first.
TEST_P(ClosingBesideAccessory, RunningAnItemAnsweredNonClosesEveryWindowAndRuns) {
    testing::TempDir dir;
    dir.Write(e2e::kMenuName, e2e::ExecMenuText({{"IDRUN", {"echo ran > ran.txt"}}}));
    e2e::ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell->type(kF2);
    ASSERT_TRUE(shell->waitForText("Sans titre", e2e::kWaitMs)) << shell->screenText();
    shell->type("abc");
    ASSERT_TRUE(shell->waitForText("abc", e2e::kWaitMs)) << shell->screenText();
    shell->type(GetParam().key);
    ASSERT_TRUE(shell->waitForText(GetParam().shows, e2e::kWaitMs)) << shell->screenText();
    shell->type("\x1b[19~");  // F8: the menu bar
    shell.Choose('a');
    ASSERT_TRUE(shell->waitForText(kSaveQuestion, e2e::kWaitMs)) << shell->screenText();
    shell->type("n");
    EXPECT_TRUE(shell->waitUntil([&] { return e2e::Exists(dir / "ran.txt"); }, e2e::kWaitMs))
        << shell->screenText();
    EXPECT_TRUE(shell.WaitReady()) << shell->screenText();
    EXPECT_EQ(shell->screenText().find("abc"), std::string::npos) << shell->screenText();
    EXPECT_FALSE(shell->waitExit(0).has_value());
}

INSTANTIATE_TEST_SUITE_P(Accessories, ClosingBesideAccessory, ::testing::ValuesIn(kAccessories),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// Two changed files, Alt+X, "Oui" to each: both are saved and the shell
// ends.
TEST(ClosingChangedTexts, QuittingAnsweredOuiSavesEveryText) {
    ShellRun run("E2E.MNU", 80, 25, {}, [](const testing::TempDir& d) {
        d.Write("un.txt", "un\r\n");
        d.Write("deux.txt", "deux\r\n");
        d.Write("E2E.CMD",
                "TEXTFILE=" + (d / "un.txt") + "\r\nTEXTFILE=" + (d / "deux.txt") + "\r\n");
    });
    ASSERT_TRUE(run.session);
    ASSERT_TRUE(run.waitForText("deux")) << run->screenText();
    run->type("2");
    ASSERT_TRUE(run.waitForText("2deux")) << run->screenText();
    run->type("\x1b[17~");  // F6: the other window
    run->type("1");
    ASSERT_TRUE(run.waitForText("1un")) << run->screenText();
    run->type(kAltX);
    // The front text asks first.
    for (const auto& [name, saved] : {std::pair{"un.txt", "1un\r\n"}, {"deux.txt", "2deux\r\n"}}) {
        ASSERT_TRUE(run.waitForText(kSaveQuestion)) << name << "\n" << run->screenText();
        run->type("o");
        EXPECT_TRUE(run->waitUntil([&] { return testing::ReadWholeFile(run.dir / name) == saved; },
                                   e2e::kWaitMs))
            << name << "\n"
            << run->screenText();
    }
    const std::optional<int> status = run->waitExit(e2e::kWaitMs);
    ASSERT_TRUE(status.has_value()) << run->screenText();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
}

}  // namespace
}  // namespace vx
