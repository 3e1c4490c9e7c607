// The resource file's bytes, checked at fixed offsets without the reader, so
// that reader and writer cannot share a mistake.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "catalogue/resource_file.h"
#include "catalogue_expected_texts.h"
#include "harness/temp_dir.h"

namespace vx {
namespace {

using namespace std::string_literals;

uint32_t U16(const std::string& bytes, size_t at) {
    return uint8_t(bytes.at(at)) | uint32_t(uint8_t(bytes.at(at + 1))) << 8;
}

uint32_t U32(const std::string& bytes, size_t at) {
    return U16(bytes, at) | U16(bytes, at + 2) << 16;
}

TEST(ResourceWriter, SmallCatalogueByteForByte) {
    const auto written = WriteCatalogueResource({{1, "A"}, {2, ""}, {5, "xy"}});
    ASSERT_EQ(written.error, "");
    const std::string expected =
        "FBPR"
        "\x32\0\0\0"  // 58 bytes in all, less 8
        "\x24\0\0\0"  // index at 36
        "\x34\0"      // object type 52
        "\x06\0"      // string data
        "\x01"
        "A\x00\x02xy"
        "\x02\0"                // two groups: keys 1-2 and 5
        "\x01\0\x02\0\x00\0"    //
        "\x05\0\x01\0\x03\0"    //
        "\x01\0\x08\0\x08\0"    // index: count, limit, delta
        "\x0c\0\0\0\x18\0\0\0"  // position 12, 24 bytes
        "\x07STRINGS"s;
    EXPECT_EQ(written.bytes, expected);
}

TEST(ResourceWriter, GroupsHoldSixteenConsecutiveKeys) {
    std::map<uint16_t, std::string> texts;
    for (uint16_t key = 10; key < 27; ++key) texts[key] = "t";
    texts[40] = "last";
    const auto written = WriteCatalogueResource(texts);
    ASSERT_EQ(written.error, "");
    const std::string& bytes = written.bytes;
    const uint32_t dataSize = U16(bytes, 14);
    EXPECT_EQ(dataSize, 17u * 2 + 5);
    const size_t groups = 16 + dataSize;
    ASSERT_EQ(U16(bytes, groups), 3u);
    const uint32_t expected[3][3] = {{10, 16, 0}, {26, 1, 32}, {40, 1, 34}};
    for (size_t i = 0; i < 3; ++i)
        for (size_t field = 0; field < 3; ++field)
            EXPECT_EQ(U16(bytes, groups + 2 + i * 6 + field * 2), expected[i][field])
                << "group " << i << " field " << field;
}

TEST(ResourceWriter, RefusesTextsThatDoNotFit) {
    EXPECT_NE(WriteCatalogueResource({{100, std::string(256, 'x')}}).error, "");
    std::map<uint16_t, std::string> texts;
    for (uint16_t key = 0; key < 300; ++key) texts[key] = std::string(255, 'x');
    EXPECT_NE(WriteCatalogueResource(texts).error, "");
    EXPECT_EQ(WriteCatalogueResource({{100, std::string(255, 'x')}}).error, "");
}

// The file the build produced from the catalogue source.
class BuiltResourceFile : public ::testing::Test {
  protected:
    void SetUp() override {
        bytes = testing::ReadWholeFile(VX_BINARY_DIR "/ORK{CUR}.RES");
        ASSERT_GT(bytes.size(), 12u) << "ORK{CUR}.RES was not built";
    }
    std::string bytes;
};

TEST_F(BuiltResourceFile, HeaderIndexAndGroupTable) {
    EXPECT_EQ(bytes.substr(0, 4), "FBPR");
    EXPECT_EQ(U32(bytes, 4), bytes.size() - 8);
    const uint32_t index = U32(bytes, 8);
    ASSERT_EQ(bytes.size() - index, 22u);
    EXPECT_EQ(U16(bytes, index), 1u);      // one resource
    EXPECT_EQ(U16(bytes, index + 2), 8u);  // limit
    EXPECT_EQ(U16(bytes, index + 4), 8u);  // delta
    EXPECT_EQ(U32(bytes, index + 6), 12u);
    EXPECT_EQ(U32(bytes, index + 10), index - 12);
    EXPECT_EQ(bytes.substr(index + 14), "\x07STRINGS");

    EXPECT_EQ(U16(bytes, 12), 52u);
    const uint32_t dataSize = U16(bytes, 14);
    const size_t groups = 16 + dataSize;
    ASSERT_EQ(U16(bytes, groups), 15u);
    EXPECT_EQ(groups + 2 + 15 * 6, index);

    // Walk the texts by their length bytes: each group starts where its
    // first text lies, and the data ends with the last text.
    size_t offset = 0;
    uint16_t key = 100;
    for (size_t group = 0; group < 15; ++group) {
        const size_t at = groups + 2 + group * 6;
        const uint32_t count = group < 14 ? 16 : 2;
        EXPECT_EQ(U16(bytes, at), key) << "group " << group;
        EXPECT_EQ(U16(bytes, at + 2), count) << "group " << group;
        EXPECT_EQ(U16(bytes, at + 4), offset) << "group " << group;
        for (uint32_t i = 0; i < count; ++i, ++key) offset += 1 + uint8_t(bytes.at(16 + offset));
    }
    EXPECT_EQ(offset, dataSize);
}

TEST_F(BuiltResourceFile, StringDataHoldsEveryTextInKeyOrder) {
    size_t at = 16;
    for (const auto& [key, text] : kExpectedCatalogue) {
        const size_t length = uint8_t(bytes.at(at));
        EXPECT_EQ(bytes.substr(at + 1, length), text) << "text " << key;
        at += 1 + length;
    }
    EXPECT_EQ(at, 16 + U16(bytes, 14));
}

}  // namespace
}  // namespace vx
