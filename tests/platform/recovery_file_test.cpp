/*
 * Recovery text is written beside a document under the first free name, and the resulting paths
 * are kept in a registry that is emptied when read. The first test occupies the preferred name in
 * four ways and checks that the text lands under the next one with nothing else changed. The
 * second registers two paths in a temporary state directory and takes them back.
 */
#include "platform/recovery_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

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

TEST(RecoveryFile, TheRegistryListsTheFilesOnce) {
    TempDir state;
    // Set before the first registration, so that the list goes under the temporary directory and
    // starts empty.
    setenv("XDG_STATE_HOME", state.path().c_str(), 1);
    RegisterRecoveryFile(HostPath("/a/notes.txt.vx-recover"));
    RegisterRecoveryFile(HostPath("/b/untitled.vx-recover"));
    EXPECT_EQ(TakeRegisteredRecoveryFiles(),
              (std::vector<std::string>{"/a/notes.txt.vx-recover", "/b/untitled.vx-recover"}));
    // Taking the list also clears it, so a second call returns nothing.
    EXPECT_TRUE(TakeRegisteredRecoveryFiles().empty());
    struct stat info {};
    ASSERT_EQ(stat((state / "velkorix").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    unsetenv("XDG_STATE_HOME");
}

}  // namespace
}  // namespace vx
