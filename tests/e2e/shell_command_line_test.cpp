// --help and --version print and end without touching the terminal.
#include <sys/wait.h>

#include "shell_session.h"

namespace vx {
namespace {

TEST(ShellCommandLine, HelpAndVersionPrintAndExit) {
    const std::pair<const char*, const char*> cases[] = {
        {"--version", "velkorix 0.1.0"},
        {"--help", "Usage: velkorix"},
    };
    for (const auto& [option, expected] : cases) {
        std::string error;
        // The program gets a pseudo-terminal rather than a pipe, so that a terminal mode it
        // changed and left set can be seen after it ends.
        auto session = test::PtySession::Start({e2e::kShell, option}, {}, &error);
        ASSERT_TRUE(session) << error;
        const std::optional<int> status = session->waitExit();
        ASSERT_TRUE(status.has_value()) << option;
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << option;
        // A search, not an equality: the expected text may be just a part of what is printed, as
        // with the start of the usage text.
        EXPECT_NE(session->output().find(expected), std::string::npos) << session->output();
        EXPECT_EQ(test::DescribeLeftoverModes(*session), "") << option;
    }
}

}  // namespace
}  // namespace vx
