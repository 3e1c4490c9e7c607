// Two shells on one menu in one directory run commands at the same time:
// the second takes the next base, and neither fails.
#include <algorithm>

#include "exec_session.h"

namespace vx {
namespace {

using e2e::ExecShell;
using testing::ReadWholeFile;
using testing::TempDir;

TEST(ConcurrentShells, TheSecondRunUsesTheNextBase) {
    TempDir dir;
    // Each run writes its base (%0) to a file of its own, then waits for the test.
    dir.Write(e2e::kMenuName,
              e2e::ExecMenuText(
                  {{"IDBASE",
                    {"echo %0 > \"base.$$\"", "while [ ! -e continue ]; do sleep 0.02; done"}}}));
    const auto bases = [&] {
        std::vector<std::string> found;
        for (const std::string& name : e2e::FilesEndingWith(dir.path(), ""))
            if (name.starts_with("base.")) found.push_back(ReadWholeFile(dir / name));
        std::sort(found.begin(), found.end());
        return found;
    };
    ExecShell first(dir.path());
    ExecShell second(dir.path());
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first.WaitReady()) << first->screenText();
    ASSERT_TRUE(second.WaitReady()) << second->screenText();

    first.Choose('a');
    ASSERT_TRUE(first->waitUntil([&] { return bases().size() == 1; }, 5000));
    const std::string run = e2e::RunDirectoryOf(dir.path()) + "/";
    EXPECT_EQ(bases(), std::vector<std::string>{run + "~2E\n"});
    second.Choose('a');
    ASSERT_TRUE(second->waitUntil([&] { return bases().size() == 2; }, 5000))
        << second->screenText();
    EXPECT_EQ(bases(), (std::vector<std::string>{run + "~2E\n", run + "~2E1\n"}));
    EXPECT_EQ(e2e::FilesEndingWith(e2e::RunDirectoryOf(dir.path()), ".BAT").size(), 2u);
    EXPECT_EQ(e2e::FilesEndingWith(e2e::RunDirectoryOf(dir.path()), ".SWP").size(), 2u);

    dir.Write("continue", "");
    ASSERT_TRUE(first.WaitRunEnded([] { return true; }));
    for (ExecShell* shell : {&first, &second}) {
        ASSERT_TRUE(shell->WaitReady()) << (*shell)->screenText();
        EXPECT_EQ((*shell)->screenText().find("Erreur"), std::string::npos)
            << (*shell)->screenText();
    }
    EXPECT_TRUE(e2e::FilesEndingWith(e2e::RunDirectoryOf(dir.path()), ".SWP").empty());
}

}  // namespace
}  // namespace vx
