// The viewer's line index and line reader: every line-end form, pieces cut
// anywhere, checkpoints by lines and by bytes, the encoding verdict, widths
// as shown, and files that are not regular.
#include "tools/viewed_text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <random>

#include "harness/temp_dir.h"
#include "tools/text_line_index.h"

namespace vx {
namespace {

using testing::TempDir;

ViewedText InMemory(std::string bytes) {
    return ViewedText(BytesInMemory(std::move(bytes)));
}

std::vector<std::string> AllLines(const ViewedText& text) {
    std::vector<std::string> lines;
    for (uint64_t i = 0; i < text.lineCount(); ++i) lines.push_back(text.lineAt(i));
    return lines;
}

TextLineIndex IndexInPieces(std::string_view bytes, const std::vector<size_t>& cuts) {
    TextLineIndexer indexer;
    size_t from = 0;
    for (size_t cut : cuts) {
        indexer.feed(bytes.substr(from, cut - from));
        from = cut;
    }
    indexer.feed(bytes.substr(from));
    return indexer.finish();
}

void ExpectSameIndex(const TextLineIndex& a, const TextLineIndex& b) {
    EXPECT_EQ(a.lineCount, b.lineCount);
    EXPECT_EQ(a.longestLine, b.longestLine);
    EXPECT_EQ(a.utf8, b.utf8);
    EXPECT_EQ(a.byteOrderMark, b.byteOrderMark);
    ASSERT_EQ(a.checkpoints.size(), b.checkpoints.size());
    for (size_t i = 0; i < a.checkpoints.size(); ++i) {
        EXPECT_EQ(a.checkpoints[i].line, b.checkpoints[i].line) << i;
        EXPECT_EQ(a.checkpoints[i].offset, b.checkpoints[i].offset) << i;
    }
}

struct LineCase {
    const char* bytes;
    std::vector<std::string> lines;
};

TEST(ViewedText, EachLineEndFormEndsALineAndATrailingTextIsOneMore) {
    const LineCase cases[] = {
        {"", {}},
        {"abc", {"abc"}},
        {"abc\n", {"abc"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\rc", {"a", "b", "c"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"\n\r", {"", ""}},
        {"\r", {""}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
    };
    for (const LineCase& c : cases) {
        const std::string bytes = c.bytes;
        const ViewedText text = InMemory(bytes);
        EXPECT_EQ(AllLines(text), c.lines) << ::testing::PrintToString(bytes);
        // Cut into two pieces anywhere, the index is the same.
        for (size_t cut = 0; cut <= bytes.size(); ++cut)
            ExpectSameIndex(IndexInPieces(bytes, {cut}), text.index());
    }
}

// Checkpoints every 128 lines, one on a CR LF cut by a piece included,
// and sooner on long lines: any line reads right, in any order.
TEST(ViewedText, LinesReadRightFromTheirCheckpointInAnyOrder) {
    std::string bytes;
    std::vector<std::string> expected;
    for (int i = 0; i < 1000; ++i) {
        expected.push_back("ligne " + std::to_string(i));
        if (i % 97 == 5) expected.back() += std::string(70000, 'x');
        bytes += expected.back() + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
    }
    const ViewedText text = InMemory(bytes);
    ASSERT_EQ(text.lineCount(), 1000u);
    // A line past the bytes' bound starts a checkpoint after it.
    for (uint64_t line = 5; line < 1000; line += 97)
        EXPECT_EQ(text.index().checkpointFor(line + 1).line, line + 1);
    for (const LineCheckpoint& c : text.index().checkpoints)
        EXPECT_EQ(text.lineAt(c.line), expected[c.line]);
    std::mt19937 random(7);
    for (int n = 0; n < 300; ++n) {
        const uint64_t line = random() % 1000;
        ASSERT_EQ(text.lineAt(line), expected[line]) << line;
    }
    for (uint64_t line = 0; line < 1000; ++line) ASSERT_EQ(text.lineAt(line), expected[line]);
    std::vector<size_t> cuts;
    for (size_t at = 1; at < bytes.size(); at += 1 + random() % 40000) cuts.push_back(at);
    ExpectSameIndex(IndexInPieces(bytes, cuts), text.index());
}

struct EncodingCase {
    const char* bytes;
    bool utf8;
    std::string firstLine;  // CP437
    uint64_t longest;
};

TEST(ViewedText, UTF8IsReadAsTheEditorReadsItAndShownInNearestForms) {
    const EncodingCase cases[] = {
        {"plain\nascii", false, "plain", 5},
        {"caf\xC3\xA9\n", true, "caf\x82", 4},
        {"caf\x82\n", false, "caf\x82", 4},  // CP437 é
        {"\xEF\xBB\xBF"
         "abc\n",
         true, "abc", 3},  // the mark is not shown
        {"\xEF\xBB\xBF"
         "abc\x82\n",
         false,
         "\xEF\xBB\xBF"
         "abc\x82",
         7},
        {"\xC5\x93uvre \xE2\x82\xAC", true, "oeuvre EUR", 10},  // œ €
        {"\xE2\x99\xAA", true, "?", 1},                         // ♪ is no line break
        {"ok \xC3", false, "ok \xC3", 4},                       // cut at the end
        {"a\tb", false, "a\tb", 10},                            // TAB kept, shown as 8
    };
    for (const EncodingCase& c : cases) {
        const std::string bytes = c.bytes;
        const ViewedText text = InMemory(bytes);
        EXPECT_EQ(text.index().utf8, c.utf8) << bytes;
        EXPECT_EQ(text.lineAt(0), c.firstLine) << bytes;
        EXPECT_EQ(text.index().longestLine, c.longest) << bytes;
        for (size_t cut = 0; cut <= bytes.size(); ++cut)
            ExpectSameIndex(IndexInPieces(bytes, {cut}), text.index());
    }
}

// A TAB shows as 8 blanks where it stands, not up to a tab stop; a line
// longer than 255 characters shows whole, column by column.
TEST(ViewedText, ShownRowsExpandTabsAndKeepLongLinesWhole) {
    std::string longLine;
    for (int i = 0; i < 400; ++i) longLine += char('A' + i % 26);
    const ViewedText text = InMemory("abc\tdef\n" + longLine + "\n\xC3\xA9t\xC3\xA9\n");
    EXPECT_EQ(text.shownRows(0, 1, 0, 80), std::vector<std::string>{"abc        def"});
    EXPECT_EQ(text.shownRows(0, 1, 5, 4), std::vector<std::string>{"    "});
    EXPECT_EQ(text.shownRows(1, 1, 300, 100)[0], longLine.substr(300));
    EXPECT_EQ(text.shownRows(1, 1, 250, 10)[0], longLine.substr(250, 10));
    EXPECT_EQ(text.index().longestLine, 400u);
    EXPECT_EQ(text.shownRows(2, 5, 1, 80), std::vector<std::string>{"t\x82"});
    EXPECT_TRUE(text.shownRows(3, 5, 0, 80).empty());
}

// Lines of hundreds of kilobytes, with TABs and UTF-8 characters: a row far
// to the right, read from the marks an earlier row left, shows what a first
// reading from the line's start shows, in any order of columns.
TEST(ViewedText, ColumnsFarIntoLongLinesShowTheSameFromTheirMarks) {
    std::string bytes;
    for (int line = 0; line < 3; ++line) {
        for (int i = 0; i < 40000; ++i) {
            bytes += std::to_string(i % 1000);
            bytes += i % 7 == 0    ? "\t"
                     : i % 5 == 0  ? "\xC3\xA9"
                     : i % 11 == 0 ? "\xE2\x82\xAC"
                                   : " ";
        }
        bytes += "\r\n";
    }
    bytes += "fin\n";
    const ViewedText text = InMemory(bytes);
    const uint64_t longest = text.index().longestLine;
    ASSERT_GT(longest, 150000u);
    const uint64_t lefts[] = {longest * 5 / 6, 10, longest - 40, longest / 2, longest / 2 - 1,
                              longest / 3,     0,  longest - 1,  longest + 5};
    for (const uint64_t left : lefts) {
        const ViewedText fresh = InMemory(bytes);
        EXPECT_EQ(text.shownRows(0, 5, left, 78), fresh.shownRows(0, 5, left, 78)) << left;
    }
    EXPECT_EQ(text.shownRows(3, 1, 0, 78), std::vector<std::string>{"fin"});
}

TEST(ViewedText, OnlyARegularFileOpens) {
    TempDir dir;
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::string, int> cases[] = {
        {dir / "missing.txt", ENOENT},
        {dir.path(), EISDIR},
        {fifo, EINVAL},
        {"/dev/null", EINVAL},
    };
    for (const auto& [path, error] : cases) {
        const ViewedText::Opening opening = ViewedText::Open(HostPath{path});
        EXPECT_EQ(opening.error, error) << path;
        EXPECT_EQ(opening.text, nullptr) << path;
    }
    const ViewedText::Opening file = ViewedText::Open(HostPath{dir.Write("a.txt", "un\ndeux\n")});
    ASSERT_NE(file.text, nullptr);
    EXPECT_EQ(AllLines(*file.text), (std::vector<std::string>{"un", "deux"}));
}

// A file that grows is indexed on from where it was: the index and the
// lines are those of the whole file read at once, however the bytes were
// cut (inside a line, a CR LF, a UTF-8 sequence, at a checkpoint).
TEST(ViewedText, BytesWrittenLaterIndexAsIfReadWhole) {
    std::string lines128;
    for (int i = 0; i < 128; ++i) lines128 += "l" + std::to_string(i) + "\n";
    const std::pair<std::string, std::string> cases[] = {
        {"un\ndeux\n", "trois\n"},
        {"un\nde", "ux\ntrois"},
        {"un\r", "\ndeux"},
        {"caf\xC3", "\xA9\n"},
        {"abc\n", "caf\xC3\xA9\n"},
        {"caf\xC3\xA9\n", "\xFF\n"},
        {"\xEF\xBB\xBF"
         "un\n",
         "deux\n"},
        {lines128, "suite\n"},
        {"", "un\n"},
    };
    TempDir dir;
    for (const auto& [first, later] : cases) {
        SCOPED_TRACE(::testing::PrintToString(first + "|" + later));
        const std::string path = dir.Write("grows.txt", first);
        ViewedText::Opening opening = ViewedText::Open(HostPath{path});
        ASSERT_NE(opening.text, nullptr);
        ViewedText& text = *opening.text;
        EXPECT_EQ(text.readOnward(), ViewedText::Onward::Same);
        dir.Write("grows.txt", first + later);
        EXPECT_EQ(text.readOnward(), ViewedText::Onward::Grew);
        EXPECT_TRUE(text.indexed());
        const ViewedText whole = InMemory(first + later);
        ExpectSameIndex(text.index(), whole.index());
        EXPECT_EQ(AllLines(text), AllLines(whole));
        dir.Write("grows.txt", first.substr(0, first.size() / 2));
        EXPECT_EQ(text.readOnward(), first.empty() && later.empty() ? ViewedText::Onward::Same
                                                                    : ViewedText::Onward::Cut);
    }
}

struct FindCase {
    std::string bytes;
    ViewedText::Sought sought;
    uint64_t from;
    std::optional<ViewedText::Found> found;
};

// Byte offsets, and where the match shows: CP437 text sought in UTF-8
// bytes, a TAB as 8 cells, a match across two pieces read.
TEST(ViewedText, FindReadsOnFromAnOffsetAndPlacesTheMatchAsShown) {
    const std::string seam = std::string(64 * 1024 - 3, 'x') + "\naiguille";
    const FindCase cases[] = {
        {"un\r\ndeux\r\ntrois", {"trois"}, 0, ViewedText::Found{10, 2, 0, 5}},
        {"Aiguille", {"aiGUILLE"}, 0, ViewedText::Found{0, 0, 0, 8}},
        {"Aiguille", {"aiguille", true}, 0, std::nullopt},
        {"aiguilles aiguille", {"aiguille", false, true}, 0, ViewedText::Found{10, 0, 10, 8}},
        {"_aiguille aiguille2", {"aiguille", false, true}, 0, std::nullopt},
        {"aiguille aiguille", {"aiguille"}, 1, ViewedText::Found{9, 0, 9, 8}},
        {"aiguille", {"aiguille"}, 1, std::nullopt},
        {"caf\xC3\xA9\tth\xC3\xA9\n", {"th\x82"}, 0, ViewedText::Found{6, 0, 12, 3}},
        {"\xEF\xBB\xBF"
         "caf\xC3\xA9",
         {"caf\x82"},
         0,
         ViewedText::Found{3, 0, 0, 4}},
        {"caf\x82 th\x82", {"th\x82"}, 0, ViewedText::Found{5, 0, 5, 3}},
        {"a\xC5\x93 oe", {"oe"}, 0, ViewedText::Found{4, 0, 4, 2}},  // not the shown form of œ
        {seam, {"aiguille"}, 0, ViewedText::Found{seam.size() - 8, 1, 0, 8}},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes.substr(0, 40)) + " " + c.sought.text);
        const ViewedText text = InMemory(c.bytes);
        const std::optional<uint64_t> at = text.find(c.from, c.sought);
        ASSERT_EQ(at.has_value(), c.found.has_value());
        if (!at) continue;
        const ViewedText::Found found = text.placeOf(*at, c.sought);
        EXPECT_EQ(found.offset, c.found->offset);
        EXPECT_EQ(found.line, c.found->line);
        EXPECT_EQ(found.column, c.found->column);
        EXPECT_EQ(found.width, c.found->width);
    }
}

// Rewritten in place after it was indexed, a file may hold line ends the
// index never saw: a match there counts on the last line indexed, never on
// one past the text.
TEST(ViewedText, AMatchInAFileChangedInPlaceStaysOnALineOfTheText) {
    TempDir dir;
    const std::string path = dir.Write("notes.txt", "abcdefg aiguille");
    const ViewedText::Opening opening = ViewedText::Open(HostPath{path});
    ASSERT_NE(opening.text, nullptr);
    ASSERT_EQ(opening.text->lineCount(), 1u);
    dir.Write("notes.txt", "a\nb\nc\nd aiguille");
    const std::optional<uint64_t> at = opening.text->find(0, {"aiguille"});
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(opening.text->placeOf(*at, {"aiguille"}).line, 0u);
}

}  // namespace
}  // namespace vx
