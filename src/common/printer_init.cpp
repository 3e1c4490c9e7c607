/*
 * Finds and reads a printer definition file, checks its mark and length byte, and returns the
 * bytes that follow; any failure gives nullopt. Decoding the backslash notation is a separate step
 * that the reader does not call.
 */
#include "common/printer_init.h"

#include <algorithm>

#include "platform/path_resolver.h"
#include "platform/readonly_file.h"

namespace vx {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string DecodePrinterInit(std::string_view notation) {
    std::string bytes;
    for (std::size_t i = 0; i < notation.size(); ++i) {
        // More than 3 characters left means that three digits can follow the backslash. They are
        // decimal: "\027" gives byte 27, while "\300" is past 255 and stays as written.
        if (notation[i] == '\\' && notation.size() - i > 3 && IsDigit(notation[i + 1]) &&
            IsDigit(notation[i + 2]) && IsDigit(notation[i + 3])) {
            const int code = (notation[i + 1] - '0') * 100 + (notation[i + 2] - '0') * 10 +
                             (notation[i + 3] - '0');
            if (code <= 255) {
                bytes += char(code);
                i += 3;
                continue;
            }
        }
        bytes += notation[i];
    }
    return bytes;
}

std::optional<std::string> ParsePrinterDefinition(std::string_view bytes) {
    constexpr std::string_view kMark = "\x06PRTDEF";
    if (!bytes.starts_with(kMark) || bytes.size() < kMark.size() + 1) return std::nullopt;
    // Without the cast, a length above 127 could turn negative where char is signed. Bytes past
    // the stated length are ignored.
    const std::size_t length = uint8_t(bytes[kMark.size()]);
    const std::string_view rest = bytes.substr(kMark.size() + 1);
    if (rest.size() < length) return std::nullopt;
    return std::string(rest.substr(0, length));
}

std::optional<std::string> ReadPrinterDefinition(std::string_view name) {
    if (name.empty()) return std::nullopt;
    const ResolvedPath path = ResolvePath(name);
    if (!path.Found()) return std::nullopt;
    const std::optional<ReadOnlyFile> file = ReadOnlyFile::Open(path.host.value);
    if (!file) return std::nullopt;
    std::string bytes;
    if (!file->ReadAt(0, std::min<uint64_t>(file->Size(), kPrinterDefinitionMax), bytes))
        return std::nullopt;
    return ParsePrinterDefinition(bytes);
}

}  // namespace vx
