#include "platform/recovery_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "harness/temp_dir.h"

namespace vx {
namespace {

using testing::ReadWholeFile;
using testing::TempDir;

const ByteProducer kText = [](const ByteSink& write) { return write("brouillon\r\n"); };

// Whatever holds the first name (a planted link, a FIFO, an older recovery
// file) is left alone: the text goes to the next name, owner-only.
TEST(RecoveryFile, ANameThatIsTakenIsPassedOverNeverFollowed) {
    // Each plant function gets the name to occupy and the file a link may point to. The lambdas
    // capture nothing, so they convert to plain function pointers.
    const struct {
        const char* label;
        void (*plant)(const std::string& path, const std::string& victim);
    } cases[] = {
        {"link", [](const std::string& p,
                    const std::string& v) { ASSERT_EQ(symlink(v.c_str(), p.c_str()), 0); }},
        {"dangling link",
         [](const std::string& p, const std::string& v) {
             // The target does not exist, so a plain create through this link would make it; the
             // access check at the end of the loop looks for that file.
             ASSERT_EQ(symlink((v + ".absent").c_str(), p.c_str()), 0);
         }},
        {"fifo",
         [](const std::string& p, const std::string&) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"file",
         [](const std::string& p, const std::string&) {
             FILE* f = fopen(p.c_str(), "w");
             fputs("older", f);
             fclose(f);
         }},
    };
    for (const auto& c : cases) {
        // A fresh directory for each case leaves the name ending in .1 free again.
        TempDir dir;
        const std::string victim = dir.Write("victim.txt", "intact");
        const std::string base = dir / "notes.txt";
        c.plant(base + kRecoverySuffix, victim);
        const HostPath written = WriteRecoveryFile(base, kText);
        EXPECT_EQ(written.value, base + kRecoverySuffix + ".1") << c.label;
        EXPECT_EQ(ReadWholeFile(written.value), "brouillon\r\n") << c.label;
        struct stat info {};
        // lstat looks at the name itself, so a link there could not pass with the mode of its
        // target.
        ASSERT_EQ(lstat(written.c_str(), &info), 0) << c.label;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << c.label;
        EXPECT_EQ(ReadWholeFile(victim), "intact") << c.label;
        EXPECT_NE(access((victim + ".absent").c_str(), F_OK), 0) << c.label;
    }
}

// The list keeps what it holds until it is forgotten; it is written afresh
// each time, so a link planted at its name is replaced, not written through.
TEST(RecoveryFile, TheListKeepsItsFilesUntilForgottenAndIsNeverWrittenThroughALink) {
    TempDir state;
    setenv("XDG_STATE_HOME", state.path().c_str(), 1);
    const std::string victim = state.Write("victim.txt", "intact");
    ASSERT_TRUE(std::filesystem::create_directory(state / "velkorix"));
    ASSERT_EQ(chmod((state / "velkorix").c_str(), 0700), 0);
    const std::string list = state / "velkorix/recovered.lst";
    ASSERT_EQ(symlink(victim.c_str(), list.c_str()), 0);
    EXPECT_TRUE(RegisteredRecoveryFiles().empty());  // a link is no list

    ASSERT_TRUE(RegisterRecoveryFiles({HostPath("/a/notes.txt.vx-recover")}));
    ASSERT_TRUE(RegisterRecoveryFiles({HostPath("/b/untitled.vx-recover")}));
    EXPECT_EQ(ReadWholeFile(victim), "intact");
    struct stat info {};
    ASSERT_EQ(lstat(list.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::vector<HostPath> expected = {HostPath("/a/notes.txt.vx-recover"),
                                            HostPath("/b/untitled.vx-recover")};
    EXPECT_EQ(RegisteredRecoveryFiles(), expected);
    EXPECT_EQ(RegisteredRecoveryFiles(), expected);  // reading keeps them
    ForgetRecoveryFiles();
    EXPECT_TRUE(RegisteredRecoveryFiles().empty());
    unsetenv("XDG_STATE_HOME");
}

// A text beside a relative name is listed by its full path: the next start
// may be elsewhere.
TEST(RecoveryFile, ARelativeNameIsWrittenAndGivenBackAsAFullPath) {
    TempDir dir;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const HostPath written = WriteRecoveryFile("notes.txt", kText);
    std::filesystem::current_path(before);
    EXPECT_EQ(written.value,
              std::filesystem::canonical(dir.path()).string() + "/notes.txt" + kRecoverySuffix);
    EXPECT_EQ(ReadWholeFile(written.value), "brouillon\r\n");
}

}  // namespace
}  // namespace vx
