// The reader on made-up images: the executable walk (ELF of both classes and
// byte orders, MZ, appended blocks) and hostile resource files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/executable_image.h"
#include "catalogue/message_catalogue.h"
#include "catalogue/resource_file.h"

namespace vx {
namespace {

using namespace std::string_literals;

void Put(std::string& bytes, size_t at, uint64_t value, size_t width, bool bigEndian = false) {
    for (size_t i = 0; i < width; ++i)
        bytes.at(at + (bigEndian ? width - 1 - i : i)) = char(value >> (8 * i) & 0xFF);
}

struct Section {
    uint32_t type;
    uint64_t offset, size;
};

struct ElfShape {
    bool is64 = true;
    bool bigEndian = false;
    uint64_t fileSize = 0;
    uint64_t phOff = 0;
    std::vector<std::pair<uint64_t, uint64_t>> segments;  // file offset, file size
    uint64_t shOff = 0;
    std::vector<Section> sections;  // after the null section 0
    bool countInSectionZero = false;
};

constexpr uint32_t kProgBits = 1, kNoBits = 8;

std::string BuildElf(const ElfShape& shape) {
    std::string bytes(shape.fileSize, 'e');
    const bool big = shape.bigEndian;
    const size_t word = shape.is64 ? 8 : 4;
    const size_t phEntry = shape.is64 ? 56 : 32, shEntry = shape.is64 ? 64 : 40;
    bytes.replace(0, 16,
                  "\x7F"
                  "ELF"s +
                      char(shape.is64 ? 2 : 1) + char(big ? 2 : 1) + "\x01" + std::string(9, '\0'));
    const size_t fields = shape.is64 ? 32 : 28;  // e_phoff
    Put(bytes, fields, shape.phOff, word, big);
    Put(bytes, fields + word, shape.shOff, word, big);
    const size_t sizes = fields + 2 * word + 4;  // e_ehsize
    Put(bytes, sizes, shape.is64 ? 64 : 52, 2, big);
    Put(bytes, sizes + 2, phEntry, 2, big);
    Put(bytes, sizes + 4, shape.segments.size(), 2, big);
    Put(bytes, sizes + 6, shEntry, 2, big);
    const size_t sectionCount = shape.shOff == 0 ? 0 : shape.sections.size() + 1;
    Put(bytes, sizes + 8, shape.countInSectionZero ? 0 : sectionCount, 2, big);
    for (size_t i = 0; i < shape.segments.size(); ++i) {
        const size_t at = shape.phOff + i * phEntry;
        bytes.replace(at, phEntry, std::string(phEntry, '\0'));
        Put(bytes, at, 1, 4, big);  // PT_LOAD
        Put(bytes, at + (shape.is64 ? 8 : 4), shape.segments[i].first, word, big);
        Put(bytes, at + (shape.is64 ? 32 : 16), shape.segments[i].second, word, big);
        Put(bytes, at + (shape.is64 ? 40 : 20), shape.segments[i].second * 4, word, big);
    }
    for (size_t i = 0; i < sectionCount; ++i) {
        const size_t at = shape.shOff + i * shEntry;
        bytes.replace(at, shEntry, std::string(shEntry, '\0'));
        if (i == 0) {
            if (shape.countInSectionZero)
                Put(bytes, at + (shape.is64 ? 32 : 20), sectionCount, word, big);
            continue;
        }
        const Section& section = shape.sections[i - 1];
        Put(bytes, at + 4, section.type, 4, big);
        Put(bytes, at + (shape.is64 ? 24 : 16), section.offset, word, big);
        Put(bytes, at + (shape.is64 ? 32 : 20), section.size, word, big);
    }
    return bytes;
}

// A typical layout: header, program headers, code, a large .bss, then the
// section header table at the end.
ElfShape TypicalElf(bool is64, bool bigEndian) {
    ElfShape shape;
    shape.is64 = is64;
    shape.bigEndian = bigEndian;
    shape.phOff = is64 ? 64 : 52;
    shape.segments = {{0, 0x200}};
    shape.sections = {{kProgBits, 0x100, 0x100}, {kNoBits, 0x200, 0x400000}};
    shape.shOff = 0x200;
    shape.fileSize = 0x200 + 3 * (is64 ? 64 : 40);
    return shape;
}

std::string CatalogueBlock() {
    return WriteCatalogueResource({{100, "cent"}, {101, "cent un"}}).bytes;
}

std::string ImageEndOf(const std::string& bytes) {
    const ImageEnd end = ExecutableImageEnd(MemoryByteSource(bytes));
    return end.end ? std::to_string(*end.end) : "error: " + end.error;
}

TEST(ExecutableImage, ElfOfEitherClassAndByteOrderCarriesTheBlock) {
    for (const bool is64 : {false, true}) {
        for (const bool big : {false, true}) {
            SCOPED_TRACE(std::string(is64 ? "64" : "32") +
                         (big ? " big-endian" : " little-endian"));
            const ElfShape shape = TypicalElf(is64, big);
            const std::string image = BuildElf(shape);
            EXPECT_EQ(ImageEndOf(image), std::to_string(shape.fileSize));
            const CatalogueLoad load = ParseCatalogueImage(image + CatalogueBlock());
            ASSERT_TRUE(load.catalogue) << load.error;
            EXPECT_EQ(load.catalogue->Text(101), "cent un");
        }
    }
}

TEST(ExecutableImage, TheEndIsTheFurthestRangeTheHeadersDescribe) {
    struct Case {
        const char* name;
        void (*shape)(ElfShape&);
        uint64_t end;
    };
    const Case cases[] = {
        {"a section after the header table",
         [](ElfShape& s) {
             s.sections.push_back({kProgBits, 0x300, 0x40});
             s.fileSize = 0x340;
         },
         0x340},
        {"a segment beyond every section",
         [](ElfShape& s) {
             s.segments.push_back({0x100, 0x300});
             s.fileSize = 0x400;
         },
         0x400},
        {"section count kept in section 0", [](ElfShape& s) { s.countInSectionZero = true; },
         0x200 + 3 * 64},
        {"no section headers at all",
         [](ElfShape& s) {
             s.shOff = 0;
             s.sections.clear();
             s.fileSize = 0x200;
         },
         0x200},
    };
    for (const Case& c : cases) {
        ElfShape shape = TypicalElf(true, false);
        c.shape(shape);
        const std::string image = BuildElf(shape);
        EXPECT_EQ(ImageEndOf(image), std::to_string(c.end)) << c.name;
        const std::string withBlock = BuildElf(shape) + CatalogueBlock();
        EXPECT_TRUE(ParseCatalogueImage(withBlock).catalogue) << c.name;
    }
}

TEST(ExecutableImage, HeadersThatPointOutsideTheFileAreErrors) {
    const auto broken = [](void (*change)(ElfShape&)) {
        ElfShape shape = TypicalElf(true, false);
        change(shape);
        return ImageEndOf(BuildElf(shape));
    };
    // .bss counted as file bytes would run far past the end.
    EXPECT_EQ(broken([](ElfShape& s) { s.sections[1].type = kProgBits; }).substr(0, 6), "error:");
    EXPECT_EQ(broken([](ElfShape& s) { s.segments[0].second = ~uint64_t(0); }).substr(0, 6),
              "error:");
    std::string image = BuildElf(TypicalElf(true, false));
    Put(image, 40, 0x7FFFFFFF'FFFFFFF0, 8);  // e_shoff
    EXPECT_EQ(ImageEndOf(image).substr(0, 6), "error:");
    EXPECT_EQ(ImageEndOf("\x7F"
                         "ELF\x02\x01"s)
                  .substr(0, 6),
              "error:");
    EXPECT_EQ(ImageEndOf("\x7F"
                         "ELF\x03\x01" +
                         std::string(58, '\0'))
                  .substr(0, 6),
              "error:");
    EXPECT_FALSE(ParseCatalogueImage(image + CatalogueBlock()).catalogue);
}

std::string MzImage(uint16_t pages, uint16_t lastPageBytes, size_t fileSize) {
    std::string bytes(fileSize, 'm');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    Put(bytes, 2, lastPageBytes, 2);
    Put(bytes, 4, pages, 2);
    return bytes;
}

TEST(ExecutableImage, MzLoadImageAndOverlayBlocksAreSkipped) {
    EXPECT_EQ(ImageEndOf(MzImage(3, 0, 1536)), "1536");
    EXPECT_EQ(ImageEndOf(MzImage(3, 100, 1124)), "1124");
    EXPECT_EQ(ImageEndOf(MzImage(3, 100, 1000)).substr(0, 6), "error:");
    EXPECT_EQ(ImageEndOf(MzImage(0, 0, 64)).substr(0, 6), "error:");

    const std::string overlay =
        "FBOV\x05\0\0\0"
        "12345"s;
    const std::string image = MzImage(2, 10, 522) + overlay + CatalogueBlock();
    const ResourceBlockSearch search = FindResourceBlock(MemoryByteSource(image));
    ASSERT_TRUE(search.blockOffset) << search.error;
    EXPECT_EQ(*search.blockOffset, 522u + overlay.size());
    EXPECT_EQ(search.blockSize, CatalogueBlock().size());
    EXPECT_EQ(ParseCatalogueImage(image).catalogue->Text(100), "cent");
}

TEST(ExecutableImage, WhereANewBlockGoes) {
    const std::string elf = BuildElf(TypicalElf(true, false));
    const std::string block = CatalogueBlock();
    struct Case {
        const char* name;
        std::string file;
        std::optional<uint64_t> appendAt;
    };
    const Case cases[] = {
        {"bare executable", elf, elf.size()},
        {"earlier block replaced", elf + block, elf.size()},
        {"after overlay code", elf + "FBOV\0\0\0\0"s, elf.size() + 8},
        {"cut resource block replaced", elf + block.substr(0, 20), elf.size()},
        {"cut overlay code kept", elf + "FBOV\xFF\0\0\0"s, std::nullopt},
        {"foreign data kept", elf + "some trailing data", std::nullopt},
        {"short trailing data kept", elf + "FB", std::nullopt},
    };
    for (const Case& c : cases) {
        const ResourceBlockSearch search = FindResourceBlock(MemoryByteSource(c.file));
        EXPECT_EQ(search.appendAt, c.appendAt) << c.name;
    }
}

// Resource files damaged one field at a time: each gives a load error, never
// a crash or a read past the bytes.
TEST(CatalogueResource, DamagedFilesAreLoadErrors) {
    const std::string good = CatalogueBlock();
    ASSERT_TRUE(ParseCatalogueResource(good).catalogue);
    const uint32_t index = uint8_t(good[8]);
    struct Case {
        const char* name;
        size_t at;
        std::string bytes;
    };
    const Case cases[] = {
        {"signature", 0, "FBPQ"},
        {"size larger than the file", 4, "\xFF\x00"s},
        {"size smaller than the header", 4, "\x02\0\0\0"s},
        {"index outside", 8, "\xF0\x0F"s},
        {"resource position outside", index + 6, "\xFF\xFF"},
        {"resource size outside", index + 10, "\xFF\x0F"},
        {"another key", index + 15, "s"},
        {"object type", 12, "\x35"},
        {"data size", 14, "\xFF\x0F"},
        {"group count", 16 + 13, "\xFF"},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        bytes.replace(c.at, c.bytes.size(), c.bytes);
        const CatalogueLoad load = ParseCatalogueResource(bytes);
        EXPECT_FALSE(load.catalogue) << c.name;
        EXPECT_NE(load.error, "") << c.name;
    }
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_FALSE(ParseCatalogueResource(good.substr(0, length)).catalogue) << length;
    EXPECT_EQ(ParseCatalogueResource(good.substr(0, 8) + "\x0c").error,
              "not a resource file (no \"FBPR\" signature)");
}

// The groups must cover the texts exactly: a wrong count or offset is
// damage, refused so that the next catalogue in the search order serves.
TEST(CatalogueResource, GroupsThatDoNotCoverTheTextsExactlyAreDamage) {
    const size_t group = 16 + 13 + 2;  // the one group: key 100, 2 texts, offset 0
    struct Case {
        const char* name;
        size_t at;
        char value;
        const char* error;
    };
    const Case cases[] = {
        {"offset inside a text", group + 4, 9, "group 1 does not start where the texts do"},
        {"claims 40 texts", group + 2, 40, "group 1 holds 40 texts"},
        {"claims 3 texts", group + 2, 3, "group 1 runs past the end of the texts"},
        {"claims 1 text", group + 2, 1, "holds texts that no group covers"},
        {"claims none", group + 2, 0, "group 1 holds 0 texts"},
    };
    for (const Case& c : cases) {
        std::string bytes = CatalogueBlock();
        bytes[c.at] = c.value;
        const CatalogueLoad load = ParseCatalogueResource(bytes);
        EXPECT_FALSE(load.catalogue) << c.name;
        EXPECT_EQ(load.error, std::string("the \"STRINGS\" resource ") + c.error) << c.name;
    }
}

TEST(CatalogueResource, MissingStringListIsNamed) {
    std::string bytes = CatalogueBlock();
    bytes.replace(bytes.size() - 7, 7, "STRINGZ");
    EXPECT_EQ(ParseCatalogueResource(bytes).error, "no \"STRINGS\" string list");
}

}  // namespace
}  // namespace vx
