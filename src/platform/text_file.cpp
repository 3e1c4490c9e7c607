/*
 * Reads whole files under a size limit, decides between UTF-8 and CP437, and converts to CP437 and
 * back. ReadTextFile chains the steps: ReadFileBytes fetches the bytes, DetectTextLayout picks the
 * encoding, DecodeTextBytes converts. The encoding and mark flag kept in DecodedText are what
 * EncodeTextBytes needs to save the text in its old form. Line ends pass through all of this
 * unchanged, and the helpers at the end work on text already in memory.
 */
#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "platform/cp437.h"
#include "platform/cp437_nearest.h"
#include "platform/unique_fd.h"

#include "platform/regular_file.h"

namespace vx {

TextLayout DetectTextLayout(std::string_view bytes) {
    if (!LooksLikeUtf8Text(bytes)) return TextLayout{};
    return TextLayout{TextEncoding::Utf8,
                      bytes.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark};
}

DecodedText DecodeTextBytes(std::string_view bytes, ShownForm form) {
    const TextLayout layout = DetectTextLayout(bytes);
    // CP437 bytes are taken over one for one, so this branch is lossless by definition.
    if (layout.encoding == TextEncoding::Cp437)
        return DecodedText{std::string(bytes), TextEncoding::Cp437, false, true};
    Cp437Conversion converted = Utf8ToCp437Shown(layout.Text(bytes), form);
    return DecodedText{std::move(converted.text), TextEncoding::Utf8, layout.byteOrderMark,
                       converted.lossless};
}

// The mark is written for UTF-8 only; with CP437 the flag has no effect.
std::string EncodeTextBytes(std::string_view cp437, TextEncoding encoding, bool byteOrderMark) {
    if (encoding == TextEncoding::Cp437) return std::string(cp437);
    return (byteOrderMark ? std::string(kUtf8ByteOrderMark) : std::string()) + Cp437ToUtf8(cp437);
}

// Check Ok() before using the bytes: after a read error or EFBIG in the loop, the part read so far
// is still in the result.
FileBytesRead ReadFileBytes(const HostPath& path, uint64_t maxBytes) {
    FileBytesRead result;
    RegularFileOpening opening = OpenRegularFileForReading(path.value);
    result.error = opening.error;
    if (result.error != 0) return result;
    const UniqueFd fd = std::move(opening.fd);
    // Refuses a large file before any memory is reserved; a file of exactly `maxBytes` bytes is
    // accepted.
    if (opening.size > maxBytes) {
        result.error = EFBIG;
        return result;
    }
    // No allocation failure of a reader may end the program.
    const auto outOfMemory = [&result] {
        result.bytes = std::string();
        result.error = ENOMEM;
        return result;
    };
    try {
        result.bytes.reserve(size_t(opening.size));
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            result.error = errno;
            return result;
        }
        if (got == 0) break;
        // With a limit of 10, a file of 8 bytes at opening that now yields 12 stops here with
        // EFBIG.
        if (result.bytes.size() + uint64_t(got) > maxBytes) {  // grew while read
            result.error = EFBIG;
            return result;
        }
        try {
            result.bytes.append(buffer, size_t(got));
        } catch (const std::bad_alloc&) {
            return outOfMemory();
        }
    }
    return result;
}

TextFileRead ReadTextFile(const HostPath& path, uint64_t maxBytes) {
    FileBytesRead read = ReadFileBytes(path, maxBytes);
    TextFileRead result;
    result.error = read.error;
    if (read.Ok()) result.decoded = DecodeTextBytes(read.bytes);
    return result;
}

// One CR LF anywhere decides for CrLf, even after plain LFs. Text without any LF is CrLf too, so
// Lf means that no CR LF was found.
LineEnding DetectLineEnding(std::string_view text) {
    bool sawLf = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n') continue;
        if (i > 0 && text[i - 1] == '\r') return LineEnding::CrLf;
        sawLf = true;
    }
    return sawLf ? LineEnding::Lf : LineEnding::CrLf;
}

// Expects text with plain LF ends: an existing CR LF would become CR CR LF.
std::string LfToCrLf(std::string_view text) {
    std::string out;
    // Room for one added CR per 16 bytes, so 1600 bytes reserve 1700; text with shorter lines just
    // makes the string grow.
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string CrLfToLf(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Drops a CR only directly before LF. A lone CR stays, and CR CR LF becomes CR LF.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

}  // namespace vx
