/*
 * Checks how text files are read, decoded to CP437 and encoded again, and how their line ends are
 * told and converted. Decoding settles the encoding, the byte-order mark and whether anything was
 * lost; encoding needs the first two to give back the same bytes. Read failures are compared as
 * errno values.
 */
#include "platform/text_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "../harness/temp_dir.h"
#include "harness/sanitizer.h"

namespace vx {
namespace {

TEST(TextFile, EncodingIsUtf8OnlyForValidMultiByteText) {
    // The text is CP437 whatever the file held. Bytes that are not valid UTF-8 throughout are kept
    // as CP437: in "mixed" the single 82 makes the valid pair before it two CP437 characters as
    // well. Pure ASCII counts as CP437 too.
    struct Case {
        const char* label;
        std::string bytes;
        std::string text;
        TextEncoding encoding;
        bool lossless;
    } cases[] = {
        {"utf-8", "\xC3\xA9t\xC3\xA9\r\n", "\x82t\x82\r\n", TextEncoding::Utf8, true},
        {"cp437", "\x82t\x82\r\n", "\x82t\x82\r\n", TextEncoding::Cp437, true},
        {"ascii", "plain\n", "plain\n", TextEncoding::Cp437, true},
        {"mixed", "\xC3\xA9 \x82", "\xC3\xA9 \x82", TextEncoding::Cp437, true},
        {"box drawing", "\xE2\x94\x80", "\xC4", TextEncoding::Utf8, true},
        {"euro", "5 \xE2\x82\xAC", "5 EUR", TextEncoding::Utf8, false},
        {"note is no line end",
         "a\xE2\x99\xAA"
         "b",
         "a?b", TextEncoding::Utf8, false},
        {"byte-order mark", "\xEF\xBB\xBFMENU\n", "MENU\n", TextEncoding::Utf8, true},
        {"cut sequence", "ab\xC3", "ab\xC3", TextEncoding::Cp437, true},
        {"empty", "", "", TextEncoding::Cp437, true},
    };
    for (const auto& c : cases) {
        const DecodedText decoded = DecodeTextBytes(c.bytes);
        EXPECT_EQ(decoded.text, c.text) << c.label;
        EXPECT_EQ(decoded.encoding, c.encoding) << c.label;
        EXPECT_EQ(decoded.lossless, c.lossless) << c.label;
        // Only a lossless text can be turned back: "5 EUR" no longer tells that a euro sign stood
        // there. The byte-order mark is not part of the text, so it is passed separately.
        if (c.lossless) {
            EXPECT_EQ(EncodeTextBytes(decoded.text, decoded.encoding, decoded.byteOrderMark),
                      c.bytes)
                << c.label;
        }
    }
}

TEST(TextFile, ReadsRegularFilesOnly) {
    testing::TempDir dir;
    const std::string utf8 = dir.Write("menu.mnu", "MENU \xC3\xA9t\xC3\xA9\r\n");
    const TextFileRead read = ReadTextFile(HostPath(utf8));
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.decoded.text, "MENU \x82t\x82\r\n");
    EXPECT_EQ(read.decoded.encoding, TextEncoding::Utf8);

    EXPECT_EQ(ReadTextFile(HostPath(dir / "none")).error, ENOENT);
    EXPECT_EQ(ReadTextFile(HostPath(dir.path())).error, EISDIR);
    EXPECT_EQ(ReadTextFile(HostPath("/dev/zero")).error, EINVAL);  // would never end
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ReadTextFile(HostPath(fifo)).error, EINVAL);  // would block
    // The file has 12 bytes, so a limit of 5 refuses it.
    EXPECT_EQ(ReadTextFile(HostPath(utf8), 5).error, EFBIG);
}

// Under a memory limit too small for the file, the read fails with ENOMEM
// instead of ending the program (run in a child, whose limit is its own).
TEST(TextFile, AnAllocationFailureIsAReadError) {
    if (testing::kAddressSanitizer)
        GTEST_SKIP() << "the sanitizer's shadow memory needs the address space";
    testing::TempDir dir;
    const std::string big = dir.Write("big.mnu", "");
    // The file is 1 GiB, the child's address space 512 MiB and the read limit 2 GiB. The size
    // limit therefore lets the file through, and memory is what runs out.
    ASSERT_EQ(truncate(big.c_str(), off_t(1) << 30), 0);  // sparse: no disk used
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const struct rlimit limit = {rlim_t(512) << 20, rlim_t(512) << 20};
        // Exit code 2 tells a limit that could not be set from a wrong result, which gives 1.
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
        const FileBytesRead read = ReadFileBytes(HostPath(big), uint64_t(2) << 30);
        // _exit skips the exit handlers and buffered output that the child inherited from the test
        // process.
        _exit(read.error == ENOMEM && read.bytes.empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Only a text whose line ends are all LF counts as Lf. One CR LF among them, a lone CR or no line
// end at all gives CrLf.
TEST(TextFile, LineEnds) {
    struct Case {
        std::string text;
        LineEnding ending;
    } cases[] = {
        {"a\nb\n", LineEnding::Lf},     {"a\r\nb\r\n", LineEnding::CrLf},
        {"a\r\nb\n", LineEnding::CrLf},  // mixed: kept as it is
        {"a\rb", LineEnding::CrLf},     {"no end", LineEnding::CrLf},
        {"", LineEnding::CrLf},
    };
    for (const auto& c : cases) EXPECT_EQ(DetectLineEnding(c.text), c.ending) << c.text;
    EXPECT_EQ(LfToCrLf("a\nb\n\n"), "a\r\nb\r\n\r\n");
    EXPECT_EQ(CrLfToLf("a\r\nb\r\n\r\n"), "a\nb\n\n");
    // A CR without an LF after it is not a line end here and stays, even as the last byte.
    EXPECT_EQ(CrLfToLf("a\rb\r"), "a\rb\r");
}

}  // namespace
}  // namespace vx
