/*
 * Opens run logs inside a temporary directory and checks what is left on disk: appended lines, the
 * mode of a new file, and that a refused path changes nothing. The refusals are told apart by the
 * reason text that OpenFile fills in, and the timestamp is checked by its shape, not its value.
 */
#include "platform/run_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "harness/temp_dir.h"

namespace vx {
namespace {

TEST(RunLog, AppendsLinesToAFileCreatedOwnerOnly) {
    testing::TempDir dir;
    dir.Write("runs.log", "earlier\n");
    // The log is opened anew for each line, so the second open has to keep what the first one
    // wrote.
    for (const char* line : {"first", "second"}) {
        std::optional<RunLog> log = RunLog::OpenFile(HostPath(dir / "runs.log"), nullptr);
        ASSERT_TRUE(log);
        EXPECT_TRUE(log->Write(line, nullptr));
    }
    EXPECT_EQ(testing::ReadWholeFile(dir / "runs.log"), "earlier\nfirst\nsecond\n");
    std::optional<RunLog> fresh = RunLog::OpenFile(HostPath(dir / "new.log"), nullptr);
    ASSERT_TRUE(fresh);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "new.log").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// What an attacker could plant where the log goes.
TEST(RunLog, RefusesWhatItCouldBeTrickedThrough) {
    testing::TempDir dir;
    dir.Write("target", "");
    ASSERT_EQ(::symlink((dir / "target").c_str(), (dir / "link").c_str()), 0);
    // An open that followed this link and created its target would leave "absent" behind; the last
    // check looks for that.
    ASSERT_EQ(::symlink((dir / "absent").c_str(), (dir / "dangling").c_str()), 0);
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    dir.Write("shared", "");
    ASSERT_EQ(::chmod((dir / "shared").c_str(), 0666), 0);
    dir.MakeDir("directory");
    const std::pair<const char*, const char*> cases[] = {
        {"link", "symbolic link"},       {"dangling", "symbolic link"},
        {"fifo", "not a regular file"},  {"shared", "others may write it"},
        {"directory", "Is a directory"},
    };
    for (const auto& [name, why] : cases) {
        std::string reason;
        EXPECT_FALSE(RunLog::OpenFile(HostPath(dir / name), &reason)) << name;
        EXPECT_NE(reason.find(why), std::string::npos) << name << ": " << reason;
    }
    EXPECT_EQ(testing::ReadWholeFile(dir / "target"), "");
    EXPECT_FALSE(std::filesystem::exists(dir / "absent"));
}

TEST(RunLog, TimestampIsUtc) {
    const std::string stamp = RunLogTimestamp();
    // A form such as YYYY-MM-DDThh:mm:ssZ fits: 10 for the date, 1 for T, 8 for the time, 1 for Z.
    ASSERT_EQ(stamp.size(), 20u) << stamp;
    EXPECT_EQ(stamp[10], 'T');
    EXPECT_EQ(stamp.back(), 'Z');
}

}  // namespace
}  // namespace vx
