#include "platform/terminal_clipboard.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(TerminalClipboard, Base64OfEachPaddingLength) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"foobar", "Zm9vYmFy"},
        {"\xff\xfe", "//4="},
    };
    for (const auto& [bytes, encoded] : cases) EXPECT_EQ(Base64(bytes), encoded) << bytes;
}

// The text reaches the desktop as UTF-8 with LF line ends.
TEST(TerminalClipboard, SequenceCarriesUtf8WithLfLineEnds) {
    // "café" in CP437, a CR LF, a lone CR, a box corner.
    EXPECT_EQ(ClipboardSequence("caf\x82\r\nx\ry\xda"),
              "\x1b]52;c;" + Base64("caf\xC3\xA9\nx\ny\xE2\x94\x8C") + "\x1b\\");
}

TEST(TerminalClipboard, NothingForAnEmptyOrOverlongText) {
    EXPECT_EQ(ClipboardSequence(""), std::nullopt);
    EXPECT_TRUE(ClipboardSequence(std::string(kTerminalClipboardMax, 'a')));
    EXPECT_EQ(ClipboardSequence(std::string(kTerminalClipboardMax + 1, 'a')), std::nullopt);
    // The limit is on what is sent: each é takes two bytes there.
    EXPECT_EQ(ClipboardSequence(std::string(kTerminalClipboardMax / 2 + 1, '\x82')), std::nullopt);
}

}  // namespace
}  // namespace vx
