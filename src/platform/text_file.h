// Text files the shell reads (menus, .CMD, .SCR, help sources, texts shown or
// edited): a file that is valid UTF-8 and holds multi-byte sequences is UTF-8
// and converted to CP437; any other file is CP437, read as bytes. A UTF-8
// byte-order mark is skipped. Line ends are left as they are; the helpers
// below tell and convert them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cp437_nearest.h"
#include "platform/path_resolver.h"

namespace vx {

enum class TextEncoding { Cp437, Utf8 };

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// How a file's bytes are to be read: the encoding, and whether the text
// starts after a UTF-8 byte-order mark.
struct TextLayout {
    TextEncoding encoding = TextEncoding::Cp437;
    bool byteOrderMark = false;
    // The bytes without the mark.
    std::string_view Text(std::string_view bytes) const {
        return byteOrderMark ? bytes.substr(kUtf8ByteOrderMark.size()) : bytes;
    }
};
TextLayout DetectTextLayout(std::string_view bytes);

struct DecodedText {
    // CP437, each character the code page lacks in its nearest form, for
    // showing (Utf8ToCp437Shown).
    std::string text;
    TextEncoding encoding = TextEncoding::Cp437;
    bool byteOrderMark = false;  // the editor writes it back
    // False when a UTF-8 file holds characters that CP437 lacks: saving it
    // back would lose them, so it opens read-only.
    bool lossless = true;
};

// `form` says how a character CP437 lacks is shown (one character where
// columns matter).
DecodedText DecodeTextBytes(std::string_view bytes, ShownForm form = ShownForm::Nearest);
// The bytes to save a CP437 text in the encoding it was read in.
std::string EncodeTextBytes(std::string_view cp437, TextEncoding encoding,
                            bool byteOrderMark = false);

inline constexpr uint64_t kDefaultTextFileLimit = uint64_t(256) << 20;

struct TextFileRead {
    int error = 0;  // errno; EFBIG beyond the limit, EINVAL for what is not a regular file
    DecodedText decoded;
    bool Ok() const { return error == 0; }
};
// Reads a whole regular file (never a FIFO or device, which could block or
// never end) of at most `maxBytes` bytes.
TextFileRead ReadTextFile(const HostPath& path, uint64_t maxBytes = kDefaultTextFileLimit);

struct FileBytesRead {
    int error = 0;  // as for ReadTextFile
    std::string bytes;
    bool Ok() const { return error == 0; }
};
// The same read, undecoded: for readers that decode line by line.
FileBytesRead ReadFileBytes(const HostPath& path, uint64_t maxBytes = kDefaultTextFileLimit);

enum class LineEnding {
    CrLf,  // CR LF, or anything else: kept exactly
    Lf,    // at least one LF and no CR LF
};
LineEnding DetectLineEnding(std::string_view text);
std::string LfToCrLf(std::string_view text);
std::string CrLfToLf(std::string_view text);

}  // namespace vx
