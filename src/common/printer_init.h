// The printer initialisation string: its notation, and the printer
// definition files that hold one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

// "\ddd" (a backslash and three decimal digits, at most 255) stands for the
// byte of that code (\027 is Escape); every other character stands for
// itself, a backslash without such a number after it included.
std::string DecodePrinterInit(std::string_view notation);

// A definition file: the length-prefixed "PRTDEF" (a byte 6 and the six
// letters), then a length-prefixed string, the initialisation string.
inline constexpr std::size_t kPrinterDefinitionMax = 7 + 1 + 255;
// That string, or nullopt when the bytes are not such a file (too short
// for the length they give included). Bytes after it are ignored.
std::optional<std::string> ParsePrinterDefinition(std::string_view bytes);

// The initialisation string of the definition file that `name` (as the user
// typed it) names; nullopt when it names no regular file or one that is
// not a definition file. Reads at most kPrinterDefinitionMax bytes and
// never waits (a FIFO is not a definition file).
std::optional<std::string> ReadPrinterDefinition(std::string_view name);

}  // namespace vx
