// A terminal that reports a size far beyond any screen: the shell draws
// within its bound and runs as usual, under a memory limit that a frame of
// the reported size would break.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "e2e/shell_session.h"
#include "harness/sanitizer.h"

namespace vx::e2e {
namespace {

TEST(ShellScreenBound, AHugeTerminalStartsAndQuitsUnderAMemoryLimit) {
    if (testing::kAddressSanitizer)
        GTEST_SKIP() << "the sanitizer's shadow memory needs the address space";
    testing::TempDir dir;
    std::filesystem::copy_file(kFixtures + "/E2E.MNU", dir / "E2E.MNU");
    test::PtyOptions options;
    options.environment = {"VELKORIX_ESCDELAY=100"};
    // The screen read here stays 80 x 25; the program's terminal says 20000 x 20000.
    const std::string script =
        "stty cols 20000 rows 20000 && ulimit -v 3000000 && exec \"$0\" \"$@\"";
    std::string error;
    auto session = test::PtySession::Start({"/bin/sh", "-c", script, kShell, dir / "E2E.MNU"},
                                           options, &error);
    ASSERT_TRUE(session) << error;
    // What the 80 x 25 screen here keeps of a 1000 x 500 frame is no matter:
    // the bar is in what the shell wrote (its hot key coloured apart).
    ASSERT_TRUE(session->waitUntil(
        [&] { return session->output().find("rogrammes") != std::string::npos; }, kWaitMs))
        << session->output().substr(0, 2000);
    session->type("\x1b[21~");  // F10
    const std::optional<int> status = session->waitExit(kWaitMs);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
}

}  // namespace
}  // namespace vx::e2e
