#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/cp437.h"
#include "platform/unique_fd.h"

namespace vx {

DecodedText DecodeTextBytes(std::string_view bytes) {
    if (!LooksLikeUtf8Text(bytes))
        return DecodedText{std::string(bytes), TextEncoding::Cp437, true};
    Cp437Conversion converted = Utf8ToCp437(bytes);
    return DecodedText{std::move(converted.text), TextEncoding::Utf8, converted.lossless};
}

std::string EncodeTextBytes(std::string_view cp437, TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 ? Cp437ToUtf8(cp437) : std::string(cp437);
}

FileBytesRead ReadFileBytes(const HostPath& path, uint64_t maxBytes) {
    FileBytesRead result;
    // O_NONBLOCK so that opening a FIFO cannot hang; it is refused below.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (!fd.Valid() || ::fstat(fd.Get(), &info) != 0) {
        result.error = errno;
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return result;
    }
    if (uint64_t(info.st_size) > maxBytes) {
        result.error = EFBIG;
        return result;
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
        if (result.bytes.size() + uint64_t(got) > maxBytes) {  // grew while read
            result.error = EFBIG;
            return result;
        }
        result.bytes.append(buffer, size_t(got));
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

LineEnding DetectLineEnding(std::string_view text) {
    bool sawLf = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n') continue;
        if (i > 0 && text[i - 1] == '\r') return LineEnding::CrLf;
        sawLf = true;
    }
    return sawLf ? LineEnding::Lf : LineEnding::CrLf;
}

std::string LfToCrLf(std::string_view text) {
    std::string out;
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
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

}  // namespace vx
