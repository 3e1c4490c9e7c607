/*
 * Moves text between a file and a store without a whole second copy. Loading reads raw pieces,
 * passes them through the text decoder and the line-end decoder, and appends the result. When
 * either stage finds its first assumption wrong, the store is emptied and the file is read again
 * with that choice fixed. The working state lives until the end or a failure, and no step may
 * follow that. Saving runs the other way, from store spans through an encoder into the atomic
 * save.
 */
#include "editor/text_file_io.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>

#include "platform/cp437.h"
#include "platform/file_chunk_reader.h"
#include "platform/host_charset.h"

namespace vx {
namespace {

constexpr size_t kReadPiece = size_t(1) << 20;

// The number is padded to four digits: 0xE9 gives U+00E9, and 0x266A gives U+266A.
std::string CodePointName(const std::string& utf8) {
    char32_t codePoint = 0;
    DecodeUtf8(utf8, codePoint);
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", unsigned(codePoint));
    return name;
}

}  // namespace

struct TextLoader::State {
    FileChunkReader reader;
    bool cp437Only = false;
    bool keepLineEnds = false;
    int passes = 1;
    TextDecoder decoder{false};
    LineEndDecoder lines{false};
    std::unique_ptr<char[]> buffer{new char[kReadPiece]};
    std::string decoded, converted;

    explicit State(FileChunkReader opened) : reader(std::move(opened)) {}
};

TextLoader::TextLoader(const HostPath& path, TextStore& store, TextPos limit, const LoadStep& first)
    : store_(store), limit_(limit) {
    store_.clear();
    FileChunkReader::Opened opened = FileChunkReader::Open(path);
    if (!opened.reader) {
        fail(opened.error);
        return;
    }
    // Refused by its size before a byte is read: reading first would hold up
    // to the limit in memory for nothing. A UTF-8 file that would shrink
    // under the limit is refused too; the viewer shows it.
    if (opened.reader->size() > uint64_t(limit)) {
        fail(EFBIG);
        return;
    }
    identity_ = opened.reader->identity();
    state_ = std::make_unique<State>(std::move(*opened.reader));
    step(first);
}

TextLoader::~TextLoader() = default;

// Destroys the state, so step must return at once after calling this: its reference s dangles from
// here on.
void TextLoader::fail(int error) {
    store_.clear();
    result_ = {};
    result_.error = error;
    state_.reset();
    done_ = true;
}

void TextLoader::finish() {
    while (!done_) step({});
}

// Must not be called once done, because the state is gone by then. The limits are tested between
// pieces, so a step can overshoot them by up to one piece.
void TextLoader::step(const LoadStep& more) {
    State& s = *state_;
    // After a restart the store counts from zero, so the difference goes negative and the step
    // reads on to regain the lost ground: from 500 breaks it resumes at -500.
    const int64_t breaksBefore = store_.lineBreaks();
    for (size_t read = 0;
         read < more.bytes && store_.lineBreaks() - breaksBefore < more.lineBreaks && !done_;) {
        const int64_t got = s.reader.read(s.buffer.get(), kReadPiece);
        if (got < 0) return fail(int(-got));
        read += size_t(got);
        // The end shows only as a read of zero bytes: a 1 MiB file read with a 1 MiB step stops
        // with done() still false, and the next step completes it.
        const bool end = got == 0;
        // Each stage copies only when it changes something.
        std::string_view piece(s.buffer.get(), size_t(got));
        bool again = false;
        if (s.decoder.passesThrough()) {
            s.decoder.look(piece);
        } else {
            s.decoded.clear();
            if (!(end ? s.decoder.finish(s.decoded) : s.decoder.feed(piece, s.decoded))) {
                s.cp437Only = again = true;
            }
            piece = s.decoded;
        }
        if (!again && !s.lines.passesThrough()) {
            s.converted.clear();
            if (!s.lines.feed(piece, s.converted)) s.keepLineEnds = again = true;
            piece = s.converted;
        }
        if (again) {
            // Each restart settles one question for good: at most three passes.
            if (++s.passes > 3) return fail(EIO);
            store_.clear();
            if (!s.reader.rewind()) return fail(errno != 0 ? errno : EIO);
            s.decoder = TextDecoder(s.cp437Only);
            s.lines = LineEndDecoder(s.keepLineEnds);
            continue;
        }
        // The size check at opening is not enough: the file may have grown since, and decoding can
        // change the length.
        if (store_.size() + TextPos(piece.size()) > limit_) return fail(EFBIG);
        try {
            store_.append(piece);
        } catch (const std::bad_alloc&) {  // the host has less memory than the limit
            return fail(ENOMEM);
        }
        if (end) {
            result_.format = {s.decoder.encoding(), s.lines.lineEnds(), s.decoder.byteOrderMark()};
            result_.identity = identity_;
            if (!s.decoder.lossless())
                result_.firstLacking = CodePointName(s.decoder.firstLacking());
            state_.reset();
            done_ = true;
        }
    }
}

TextLoad LoadTextFile(const HostPath& path, TextStore& store, TextPos limit) {
    // An empty LoadStep carries the largest limits, so the constructor runs to the end and the
    // result is final.
    TextLoader loader(path, store, limit, {});
    return loader.result();
}

ByteProducer EncodedText(const TextStore& store, const FileFormat& format) {
    const bool hostIsUtf8 = ActiveHostCharset() == HostCharset::Utf8;
    // Holds the store by reference, so the store must outlive the producer. The encoder is made
    // anew on each call, so a second run starts from a fresh state.
    return [&store, format, hostIsUtf8](const ByteSink& write) {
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
    };
}

SaveResult SaveTextFile(const HostPath& path, const TextStore& store, const FileFormat& format,
                        const SaveOptions& options) {
    return SaveFileAtomically(path, EncodedText(store, format), options);
}

}  // namespace vx
