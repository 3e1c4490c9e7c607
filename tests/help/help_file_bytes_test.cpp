// The reader on help files written byte by byte here, not by the compiler,
// so that reader and compiler cannot share a mistake; and on damaged files.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "help/help_document.h"
#include "help/help_page.h"

namespace vx {
namespace {

// Builds help files as strings of little-endian fields and checks what the reader returns for
// them. One small valid file, from TwoTopicFile, serves several tests as it is, with another first
// byte, or with a few bytes overwritten; others lay out their own. A document opened from the
// bytes gives the index, and LoadPage then reads a topic through it. Trouble in either stage shows
// in the document's stream error, so the damage tests look at it after loading a page.
std::string Word(uint16_t value) {
    return {char(value & 0xFF), char(value >> 8)};
}
// The cast makes the shifts work on unsigned bits, so a negative value is stored in two's
// complement: -1 becomes four 0xFF bytes.
std::string Int32(int32_t value) {
    const auto bits = uint32_t(value);
    return {char(bits & 0xFF), char((bits >> 8) & 0xFF), char((bits >> 16) & 0xFF),
            char(bits >> 24)};
}

// Topic at 12: one non-wrapping paragraph "ab\rcd" and a link to 7 on "ab".
// Topic at 31: one wrapping paragraph "xyz". Index at 43: contexts 0 -> 12,
// 1 -> none, 2 -> 31.
constexpr int32_t kSecondTopic = 31;
// The second topic takes 12 bytes: type 2, paragraph count 2, size 2, wrap flag 1, "xyz" 3 and
// link count 2, so the index starts at 31 + 12 = 43.
constexpr int32_t kIndex = 43;
constexpr std::size_t kIndexEntries = kIndex + 4;  // context 0's position

std::string TwoTopicFile(char variant = 'F') {
    // The header is 12 bytes: variant and signature, the file's size without its first 8 bytes,
    // and the index position. Building the string from a count and a character keeps a variant of
    // zero, at which a C string would end.
    std::string file = std::string(1, variant) + "BHF" + Int32(59 - 8) + Int32(kIndex);
    // Type 10000, one paragraph of 5 bytes that does not wrap, then one link: context 7, offset 1,
    // length 2.
    file +=
        Word(10000) + Word(1) + Word(5) + '\0' + "ab\rcd" + Word(1) + Word(7) + Word(1) + '\x02';
    // These size checks tie the position constants to the layout, so a changed field shows up here
    // as well as in the reader's results.
    EXPECT_EQ(file.size(), std::size_t(kSecondTopic));
    file += Word(10000) + Word(1) + Word(3) + '\x01' + "xyz" + Word(0);
    EXPECT_EQ(file.size(), std::size_t(kIndex));
    // Type 10001, the count, then one position for each context from 0 on; -1 marks a context
    // without a topic.
    file += Word(10001) + Word(3) + Int32(12) + Int32(-1) + Int32(kSecondTopic);
    EXPECT_EQ(file.size(), 59u);
    return file;
}

std::vector<std::string> Lines(const HelpPage& page) {
    std::vector<std::string> lines;
    for (int n = 1; n <= PageLineCount(page); ++n) lines.push_back(PageLine(page, n));
    return lines;
}

TEST(HelpFileBytes, OpensTheHeaderAndIndex) {
    HelpDocument document = HelpDocument::FromBytes(TwoTopicFile());
    EXPECT_TRUE(document.IsHelpFile());
    EXPECT_FALSE(document.StreamError());
    EXPECT_EQ(document.VariantByte(), 'F');
    EXPECT_EQ(document.FixedScheme(), std::nullopt);
    EXPECT_EQ(document.IndexPosition(), kIndex);
    const std::vector<TopicIndex::Entry> expected = {{0, 12}, {2, kSecondTopic}};
    EXPECT_EQ(document.Index().Entries(), expected);
    EXPECT_EQ(document.Index().Lookup(1), -1);
}

TEST(HelpFileBytes, ContextsWithoutATopicShowTheFirstTopic) {
    HelpDocument document = HelpDocument::FromBytes(TwoTopicFile());
    const struct {
        uint16_t context;
        std::vector<std::string> lines;
    } cases[] = {{0, {"ab", "cd"}},
                 {1, {"ab", "cd"}},
                 {2, {"xyz"}},
                 {3, {"ab", "cd"}},
                 {65535, {"ab", "cd"}}};
    for (const auto& c : cases) {
        HelpPage page = LoadPage(document, c.context);
        SetPageWidth(page, 80);
        EXPECT_EQ(Lines(page), c.lines) << c.context;
    }
    // Falling back to the first topic, for the -1 and for contexts beyond the index alike, is no
    // stream error.
    EXPECT_FALSE(document.StreamError());
}

TEST(HelpFileBytes, ReadsParagraphsAndLinksAsStored) {
    HelpDocument document = HelpDocument::FromBytes(TwoTopicFile());
    HelpPage page = LoadPage(document, 0);
    const std::vector<PageParagraph> paragraphs = {{false, "ab\rcd"}};
    EXPECT_EQ(page.Paragraphs(), paragraphs);
    ASSERT_EQ(LinkCount(page), 1);
    SetPageWidth(page, 80);
    EXPECT_EQ(LinkPlace(page, 1), (LinkPosition{0, 1, 2, 7}));
    EXPECT_EQ(LoadPage(document, 2).Paragraphs(), (std::vector<PageParagraph>{{true, "xyz"}}));
}

TEST(HelpFileBytes, TheVariantByteFixesASchemeOnlyWhenBelowThree) {
    const struct {
        char variant;
        std::optional<uint8_t> scheme;
    } cases[] = {{'F', std::nullopt},    {'\x00', 0},        {'\x01', 1}, {'\x02', 2},
                 {'\x03', std::nullopt}, {'X', std::nullopt}};
    for (const auto& c : cases) {
        HelpDocument document = HelpDocument::FromBytes(TwoTopicFile(c.variant));
        EXPECT_TRUE(document.IsHelpFile()) << int(c.variant);
        EXPECT_EQ(document.FixedScheme(), c.scheme) << int(c.variant);
        EXPECT_EQ(document.Index().Entries().size(), 2u);
    }
}

TEST(HelpFileBytes, ShortFilesAndOtherSignaturesAreNoHelpFiles) {
    const std::string cases[] = {"",
                                 "F",
                                 "FBHF",
                                 "FBH",
                                 "FXHF" + TwoTopicFile().substr(4),
                                 "fbhf" + TwoTopicFile().substr(4)};
    for (const std::string& bytes : cases) {
        HelpDocument document = HelpDocument::FromBytes(bytes);
        EXPECT_FALSE(document.IsHelpFile()) << bytes.size();
        EXPECT_TRUE(document.Index().Entries().empty());
    }
    // The index is empty, but a page still comes from position 12.
    HelpDocument other = HelpDocument::FromBytes("FXHF" + TwoTopicFile().substr(4));
    EXPECT_EQ(LoadPage(other, 2).Paragraphs().size(), 1u);
}

// Each damaged field leaves an empty index or an empty page, and the stream's
// error state set; nothing reads past the bytes (the sanitizer build checks).
TEST(HelpFileBytes, DamagedFieldsGiveEmptyResultsAndTheErrorState) {
    const std::string good = TwoTopicFile();
    // Overwrites as many bytes as it is given, so the fields behind the patch keep their
    // positions.
    const auto patched = [&good](std::size_t at, const std::string& bytes) {
        std::string file = good;
        file.replace(at, bytes.size(), bytes);
        return file;
    };
    // Offsets in the first topic: type at 12, paragraph count at 14, paragraph size at 16, and the
    // link count at 12 + 2 + 2 + 2 + 1 + 5 = 24. kIndexEntries + 8 is the third four-byte
    // position, that of context 2.
    const struct {
        const char* what;
        std::string bytes;
        bool indexRead;    // the index still holds its entries
        uint16_t context;  // the page asked for
        bool pageRead;
    } cases[] = {
        {"index position past the end", patched(8, Int32(5000)), false, 0, true},
        {"negative index position", patched(8, Int32(-4)), false, 0, true},
        {"index position on a topic", patched(8, Int32(12)), false, 0, true},
        {"index count past the end", patched(kIndex + 2, Word(40)), false, 0, true},
        {"file cut inside the header", good.substr(0, 10), false, 0, false},
        {"wrong topic type id", patched(12, Word(10002)), true, 0, false},
        {"paragraph count past the end", patched(14, Word(60000)), true, 0, false},
        {"paragraph size past the end", patched(16, Word(9000)), true, 0, false},
        {"link count past the end", patched(24, Word(300)), true, 0, false},
        {"index entry inside a paragraph", patched(kIndexEntries + 8, Int32(20)), true, 2, false},
        {"index entry past the end", patched(kIndexEntries + 8, Int32(1 << 30)), true, 2, false},
    };
    for (const auto& c : cases) {
        HelpDocument document = HelpDocument::FromBytes(c.bytes);
        EXPECT_EQ(!document.Index().Entries().empty(), c.indexRead) << c.what;
        HelpPage page = LoadPage(document, c.context);
        SetPageWidth(page, 40);
        EXPECT_EQ(!page.Paragraphs().empty(), c.pageRead) << c.what;
        if (!c.pageRead) {
            EXPECT_EQ(LinkCount(page), 0) << c.what;
        }
        // In the rows whose page is read, the damage lies in the index; the good read of the topic
        // does not clear the error.
        EXPECT_TRUE(document.StreamError()) << c.what;
        EXPECT_EQ(PageLine(page, 1), c.pageRead ? "ab" : "") << c.what;
    }
}

TEST(HelpFileBytes, ATopicEndingTheFileIsAnEmptyPage) {
    // One topic, and no index after it: the six bytes the reader takes are missing.
    const std::string file =
        "FBHF" + Int32(0) + Int32(0) + Word(10000) + Word(1) + Word(2) + '\0' + "ab" + Word(0);
    HelpDocument document = HelpDocument::FromBytes(file);
    EXPECT_TRUE(LoadPage(document, 0).Paragraphs().empty());
    EXPECT_TRUE(document.StreamError());
}

TEST(HelpFileBytes, DamagedLinkOffsetsAreClamped) {
    // "ab\rcd" shown as two lines; links at offsets 0, -5, 4 (the 'c'), 5,
    // 200 and 32767 (beyond the text: the end of the last line).
    std::string file = "FBHF" + Int32(0) + Int32(0);
    const int16_t offsets[] = {0, -5, 4, 5, 200, 32767};
    file += Word(10000) + Word(1) + Word(5) + '\0' + "ab\rcd" + Word(6);
    for (const int16_t offset : offsets) file += Word(3) + Word(uint16_t(offset)) + '\x01';
    // The index position is known once the links are in place, so the header starts with 0 and is
    // filled in at byte 8 below.
    const auto index = int32_t(file.size());
    file += Word(10001) + Word(1) + Int32(12);
    file.replace(8, 4, Int32(index));
    HelpDocument document = HelpDocument::FromBytes(file);
    HelpPage page = LoadPage(document, 0);
    SetPageWidth(page, 80);
    const LinkPosition expected[] = {{0, 1, 1, 3}, {0, 1, 1, 3}, {0, 2, 1, 3},
                                     {1, 2, 1, 3}, {2, 2, 1, 3}, {2, 2, 1, 3}};
    ASSERT_EQ(LinkCount(page), 6);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(LinkPlace(page, i), expected[i - 1]) << i;
    // Link numbers run from 1 to the count; just outside that range a default LinkPosition comes
    // back.
    EXPECT_EQ(LinkPlace(page, 0), LinkPosition{});
    EXPECT_EQ(LinkPlace(page, 7), LinkPosition{});
}

}  // namespace
}  // namespace vx
