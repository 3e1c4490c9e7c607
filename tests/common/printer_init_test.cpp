#include "common/printer_init.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "harness/temp_dir.h"

namespace vx {
namespace {

TEST(PrinterInit, Notation) {
    const struct {
        std::string_view notation;
        std::string bytes;
    } cases[] = {
        {"\\027E",
         "\x1b"
         "E"},
        {"\\027\\038l0O", std::string("\x1b&l0O")},
        {"\\000", std::string(1, '\0')},
        {"\\255", "\xff"},
        {"ABC", "ABC"},
        // Fewer than three digits, at the end or not: a plain backslash.
        {"\\", "\\"},
        {"\\2", "\\2"},
        {"\\27", "\\27"},
        {"\\27x", "\\27x"},
        {"\\2a7", "\\2a7"},
        // Above 255: literal too, and the digits stay text.
        {"\\256", "\\256"},
        {"\\999\\027", "\\999\x1b"},
        {"\\\\027", "\\\x1b"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodePrinterInit(c.notation), c.bytes) << c.notation;
}

TEST(PrinterInit, DefinitionFileBytes) {
    const std::string mark = "\x06PRTDEF";
    const struct {
        std::string bytes;
        std::optional<std::string> init;
    } cases[] = {
        {mark + "\x05\\027E", "\\027E"},
        {mark + "\x02"
                "ABtrailing",
         "AB"},
        {mark + std::string(1, '\0'), ""},
        {mark + "\x05\\02", std::nullopt},  // shorter than its length byte says
        {mark, std::nullopt},
        {"\x06prtdef\x01X", std::nullopt},
        {"\x05PRTDE\x01X", std::nullopt},
        {"\\027E", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParsePrinterDefinition(c.bytes), c.init) << c.bytes;
}

TEST(PrinterInit, DefinitionFilesAreReadOnlyWhenRegular) {
    testing::TempDir dir;
    const std::string laser = dir.Write("LASER.PRN", "\x06PRTDEF\x0a\\027E\\027(");
    EXPECT_EQ(ReadPrinterDefinition(laser), "\\027E\\027(");
    EXPECT_EQ(ReadPrinterDefinition(dir / "laser.prn"), "\\027E\\027(");  // any letter case
    EXPECT_EQ(ReadPrinterDefinition(dir.Write("TEXT.TXT", "not a definition")), std::nullopt);
    EXPECT_EQ(ReadPrinterDefinition(dir / "MISSING.PRN"), std::nullopt);
    EXPECT_EQ(ReadPrinterDefinition(dir.path()), std::nullopt);
    EXPECT_EQ(ReadPrinterDefinition("\\027E"), std::nullopt);
    // A FIFO nobody writes to is not read (the call would never return).
    const std::string fifo = dir / "FIFO.PRN";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ReadPrinterDefinition(fifo), std::nullopt);
}

}  // namespace
}  // namespace vx
