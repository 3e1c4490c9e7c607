/*
 * Round-trips files through LoadTextFile and SaveTextFile and checks both the text the store holds
 * and the bytes on disk. Each test writes its input into a TempDir of its own and loads it into a
 * TextStore. The format returned by the load carries encoding and line ends to the save, so the
 * load must come first. The last tests take the failure paths: error codes, what becomes of the
 * store, and the old file after a refused save.
 */
#include "editor/text_file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "harness/host_overrides.h"
#include "harness/temp_dir.h"

namespace vx {
namespace {

using testing::ReadWholeFile;
using testing::ScopedHostCharset;
using testing::TempDir;

// One GiB, far above the largest case of about one MiB, so a load that passes it never meets the
// size limit.
constexpr TextPos kMaxText = TextPos(1) << 30;

std::string Text(const TextStore& store) {
    return store.copy(0, store.size());
}

struct RoundTrip {
    const char* name;
    std::string file;
    std::string text;  // what the editor holds (CP437, CR LF)
    FileEncoding encoding;
    FileLineEnds lineEnds;
};

// Opened then saved without a change, every kind of file gives its bytes back.
TEST(TextFileIo, OpenThenSaveGivesTheSameBytes) {
    // `piece.substr(1)` below is 1,048,575 bytes, so the byte after it is the last of the first
    // read and the next one opens the second. That puts CR and LF, or the two bytes of a UTF-8
    // character, in different reads.
    const std::string piece(size_t(1) << 20, 'x');  // one read piece
    // With `Lf` the store holds CR LF and the save turns it back: "a\nb" loads as four bytes and
    // saves as three. With `Kept` the line ends are not converted, which is why mixed files must
    // report it: after a conversion nothing would tell which breaks had a CR.
    const RoundTrip cases[] = {
        {"cp437 crlf", "caf\x82\r\nligne\r\n", "caf\x82\r\nligne\r\n", FileEncoding::Cp437,
         FileLineEnds::Kept},
        {"cp437 stray lf", "a\x82\r\nb\nc\r\n", "a\x82\r\nb\nc\r\n", FileEncoding::Cp437,
         FileLineEnds::Kept},
        {"utf8 lf", "caf\xC3\xA9\nfin\n", "caf\x82\r\nfin\r\n", FileEncoding::Utf8,
         FileLineEnds::Lf},
        {"utf8 crlf", "caf\xC3\xA9\r\nfin\r\n", "caf\x82\r\nfin\r\n", FileEncoding::Utf8,
         FileLineEnds::Kept},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "abc\n",
         "abc\r\n", FileEncoding::Utf8, FileLineEnds::Lf},
        {"no final line end", "a\nb", "a\r\nb", FileEncoding::Ascii, FileLineEnds::Lf},
        {"lone cr among lf ends: kept", "a\rb\nc", "a\rb\nc", FileEncoding::Ascii,
         FileLineEnds::Kept},
        {"lone cr a piece after lf ends: kept", "a\n" + piece + "\rb\n", "a\n" + piece + "\rb\n",
         FileEncoding::Ascii, FileLineEnds::Kept},
        {"lone cr only", "a\rb", "a\rb", FileEncoding::Ascii, FileLineEnds::Kept},
        {"ascii", "abc\r\n", "abc\r\n", FileEncoding::Ascii, FileLineEnds::Kept},
        {"empty", "", "", FileEncoding::Ascii, FileLineEnds::Kept},
        {"crlf after lf ends: mixed, kept", "a\nb\r\nc", "a\nb\r\nc", FileEncoding::Ascii,
         FileLineEnds::Kept},
        {"cr and lf split by a piece", piece.substr(1) + "\r\nz\n", piece.substr(1) + "\r\nz\n",
         FileEncoding::Ascii, FileLineEnds::Kept},
        {"utf8 split by a piece", piece.substr(1) + "\xC3\xA9\n", piece.substr(1) + "\x82\r\n",
         FileEncoding::Utf8, FileLineEnds::Lf},
        {"not utf8 after all, late", "\xC3\xA9" + piece + "\xFF\n", "\xC3\xA9" + piece + "\xFF\r\n",
         FileEncoding::Cp437, FileLineEnds::Lf},
    };
    for (HostCharset host : {HostCharset::Utf8, HostCharset::Bytes}) {
        ScopedHostCharset charset(host);
        for (const RoundTrip& c : cases) {
            SCOPED_TRACE(c.name);
            TempDir dir;
            const std::string path = dir.Write("f.txt", c.file);
            TextStore store;
            const TextLoad load = LoadTextFile(HostPath(path), store, kMaxText);
            ASSERT_TRUE(load.Ok()) << load.error;
            // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings on failure,
            // and some are over a megabyte long.
            EXPECT_TRUE(Text(store) == c.text);
            EXPECT_EQ(load.format.encoding, c.encoding);
            EXPECT_EQ(load.format.lineEnds, c.lineEnds);
            ASSERT_TRUE(SaveTextFile(HostPath(path), store, load.format).Ok());
            EXPECT_TRUE(ReadWholeFile(path) == c.file);
        }
    }
}

// Whatever an edit brings together, the saved file reads back as the text
// the editor showed: no line end merges with its neighbour.
TEST(TextFileIo, AnEditedTextReadsBackAsItWasShown) {
    const struct {
        std::string file;
        // Offsets in the loaded text, not in the file. "a\nb\nc\n" is held as "a\r\nb\r\nc\r\n",
        // so erasing one byte at 3 removes the b.
        TextPos erase, length;
    } cases[] = {
        {"a\rb\nc\n", 2, 1},    // the lone CR meets the LF after b
        {"a\r\nb\rc\n", 5, 1},  // the lone CR meets the LF after c
        {"a\nb\nc\n", 3, 1},    // an LF file stays one
        {"a\rb\rc\r", 2, 2},    // CR only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        const HostPath path(dir.Write("f.txt", c.file));
        TextStore edited, reread;
        const FileFormat format = LoadTextFile(path, edited, kMaxText).format;
        edited.erase(c.erase, c.length);
        ASSERT_TRUE(SaveTextFile(path, edited, format).Ok());
        ASSERT_TRUE(LoadTextFile(path, reread, kMaxText).Ok());
        EXPECT_EQ(Text(reread), Text(edited));
    }
}

TEST(TextFileIo, AnAsciiFileIsSavedInTheHostCharset) {
    // The loaded file is pure ASCII and gives no hint of its charset, so the one character typed
    // later takes the host's: two bytes under UTF-8, the single CP437 byte otherwise.
    for (const auto& [host, expected] : {std::pair{HostCharset::Utf8, std::string("caf\xC3\xA9\n")},
                                         std::pair{HostCharset::Bytes, std::string("caf\x82\n")}}) {
        ScopedHostCharset charset(host);
        TempDir dir;
        const std::string path = dir.Write("f.txt", "caf\n");
        TextStore store;
        const TextLoad load = LoadTextFile(HostPath(path), store, kMaxText);
        ASSERT_TRUE(load.Ok());
        store.insert(3, "\x82");  // the user types é
        ASSERT_TRUE(SaveTextFile(HostPath(path), store, load.format).Ok());
        EXPECT_EQ(ReadWholeFile(path), expected);
    }
}

TEST(TextFileIo, CharactersCp437LacksAreNamedGlyphCodePointsIncluded) {
    // The first literal is split after \xAA because a hex escape takes every hex digit that
    // follows, and b is one.
    const std::pair<std::string, std::string> cases[] = {
        {"a\xE2\x99\xAA"
         "b\n",
         "U+266A"},                      // ♪ is the glyph of 0x0D: never a line break
        {"\xE2\x82\xAC 5\n", "U+20AC"},  // €
        {"\xE2\x98\xBA\n", "U+263A"},    // ☺
    };
    for (const auto& [file, lacking] : cases) {
        TempDir dir;
        const std::string path = dir.Write("f.txt", file);
        TextStore store;
        const TextLoad load = LoadTextFile(HostPath(path), store, kMaxText);
        ASSERT_TRUE(load.Ok());
        EXPECT_EQ(load.firstLacking, lacking);
        // Breaks are counted by CR, so a ♪ stored as 0x0D would make this 2.
        EXPECT_EQ(store.lineBreaks(), 1);
    }
}

TEST(TextFileIo, FilesThatCannotBeLoadedSayWhy) {
    TempDir dir;
    const std::string fifo = dir / "fifo";
    // Opening a FIFO that has no writer blocks by default, so a loader that did not refuse it
    // would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = dir.Write("big.txt", std::string(5000, 'a'));
    const std::pair<std::string, int> cases[] = {
        {dir / "missing.txt", ENOENT},
        {fifo, EINVAL},  // refused, not waited on
        {dir.path(), EISDIR},
        {big, EFBIG},
    };
    for (const auto& [path, error] : cases) {
        SCOPED_TRACE(path);
        TextStore store;
        // Old content shows that a failed load empties the store instead of leaving the former
        // text in it.
        store.append("old");
        EXPECT_EQ(LoadTextFile(HostPath(path), store, 4096).error, error);
        EXPECT_TRUE(store.empty());
    }
}

TEST(TextFileIo, AFailedSaveLeavesTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write a read-only file";
    TempDir dir;
    const std::string path = dir.Write("f.txt", "ancien\r\n");
    TextStore store;
    store.append("nouveau\r\n");
    ::chmod(path.c_str(), 0444);
    // The directory stays writable; it is the file's own mode 0444 that must refuse the save,
    // before any old byte is lost.
    EXPECT_EQ(SaveTextFile(HostPath(path), store, {}).error, EACCES);
    EXPECT_EQ(ReadWholeFile(path), "ancien\r\n");
}

}  // namespace
}  // namespace vx
