#include "editor/text_file_io.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "platform/cp437.h"
#include "platform/file_chunk_reader.h"
#include "platform/host_charset.h"

namespace vx {
namespace {

constexpr size_t kReadPiece = size_t(1) << 20;
// UTF-8 takes at most three bytes for a character that CP437 has: a file
// more than three times the limit cannot fit.
constexpr uint64_t kMostBytesPerCharacter = 3;

std::string CodePointName(const std::string& utf8) {
    char32_t codePoint = 0;
    DecodeUtf8(utf8, codePoint);
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", unsigned(codePoint));
    return name;
}

enum class Pass { Done, AgainAsCp437, AgainKeepingLineEnds };

struct PassResult {
    Pass next = Pass::Done;
    int error = 0;
};

PassResult ReadPass(FileChunkReader& reader, TextStore& store, TextPos limit,
                    TextDecoder& decoder, LineEndDecoder& lines) {
    const auto buffer = std::make_unique<char[]>(kReadPiece);
    std::string decoded, converted;
    for (bool end = false; !end;) {
        const int64_t got = reader.read(buffer.get(), kReadPiece);
        if (got < 0) return {Pass::Done, int(-got)};
        decoded.clear();
        converted.clear();
        end = got == 0;
        const bool utf8Holds = end ? decoder.finish(decoded)
                                   : decoder.feed(std::string_view(buffer.get(), size_t(got)), decoded);
        if (!utf8Holds) return {Pass::AgainAsCp437, 0};
        if (!lines.feed(decoded, converted)) return {Pass::AgainKeepingLineEnds, 0};
        if (store.size() + TextPos(converted.size()) > limit) return {Pass::Done, EFBIG};
        store.append(converted);
    }
    return {};
}

}  // namespace

TextLoad LoadTextFile(const HostPath& path, TextStore& store, TextPos limit) {
    TextLoad result;
    store.clear();
    FileChunkReader::Opened opened = FileChunkReader::Open(path);
    if (!opened.reader) {
        result.error = opened.error;
        return result;
    }
    FileChunkReader& reader = *opened.reader;
    if (reader.size() > uint64_t(limit) * kMostBytesPerCharacter) {
        result.error = EFBIG;
        return result;
    }
    bool cp437Only = false;
    bool keepLineEnds = false;
    // At most three passes: each restart settles one question for good.
    for (int pass = 0; pass < 3; ++pass) {
        if (pass > 0) {
            store.clear();
            if (!reader.rewind()) {
                result.error = errno != 0 ? errno : EIO;
                return result;
            }
        }
        TextDecoder decoder(cp437Only);
        LineEndDecoder lines(keepLineEnds);
        const PassResult read = ReadPass(reader, store, limit, decoder, lines);
        if (read.error != 0) {
            store.clear();
            result.error = read.error;
            return result;
        }
        if (read.next == Pass::AgainAsCp437) {
            cp437Only = true;
            continue;
        }
        if (read.next == Pass::AgainKeepingLineEnds) {
            keepLineEnds = true;
            continue;
        }
        result.format = {decoder.encoding(), lines.lineEnds(), decoder.byteOrderMark()};
        if (!decoder.lossless()) result.firstLacking = CodePointName(decoder.firstLacking());
        return result;
    }
    store.clear();
    result.error = EIO;
    return result;
}

SaveResult SaveTextFile(const HostPath& path, const TextStore& store, const FileFormat& format,
                        const SaveOptions& options) {
    const bool hostIsUtf8 = ActiveHostCharset() == HostCharset::Utf8;
    return SaveFileAtomically(
        path,
        [&](const ByteSink& write) {
            TextEncoder encoder(format, hostIsUtf8);
            std::string bytes;
            int error = 0;
            store.forEachSpan(0, [&](std::string_view span, TextPos) {
                bytes.clear();
                encoder.feed(span, bytes);
                error = write(bytes);
                return error == 0;
            });
            if (error != 0) return error;
            bytes.clear();
            encoder.finish(bytes);
            return write(bytes);
        },
        options);
}

}  // namespace vx
