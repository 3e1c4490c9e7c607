// The viewer reads any file: whatever its bytes and however they are cut
// into pieces (and however far it has gone), the index counts the lines a
// plain count of line ends gives,
// every line reads back without its line end, the rows shown stay inside
// the width asked for, an index resumed after a finish is the one pass's,
// and a piece of the text is found where it stands.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "tools/text_line_index.h"
#include "tools/viewed_text.h"

namespace {

struct LineCount {
    uint64_t lines = 0;
    uint64_t endBytes = 0;
};

// CR LF, LF and a lone CR each end a line; a text after the last end is one
// more line.
LineCount CountLines(std::string_view bytes) {
    LineCount count;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i, ++count.endBytes;
        ++count.endBytes;
        ++count.lines;
        start = i + 1;
    }
    if (start < bytes.size()) ++count.lines;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte sets the size of the pieces the indexer is fed.
    const size_t piece = size_t(data[0]) + 1;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    // A snapshot after each piece counts the lines of what was fed, and
    // keeps the checkpoints of the index made of that prefix alone.
    vx::TextLineIndexer indexer;
    vx::TextLineIndex partial;
    for (size_t at = 0; at < bytes.size(); at += piece) {
        indexer.feed(std::string_view(bytes).substr(at, piece));
        indexer.snapshot(partial);
        const std::string_view prefix = std::string_view(bytes).substr(0, at + piece);
        if (partial.lineCount != CountLines(prefix).lines) std::abort();
        vx::TextLineIndexer alone;
        alone.feed(prefix);
        const vx::TextLineIndex fresh = alone.finish();
        if (fresh.checkpoints.size() > partial.checkpoints.size()) std::abort();
        for (size_t k = 0; k < fresh.checkpoints.size(); ++k)
            if (fresh.checkpoints[k].line != partial.checkpoints[k].line ||
                fresh.checkpoints[k].offset != partial.checkpoints[k].offset)
                std::abort();
    }
    const vx::TextLineIndex pieces = indexer.finish();

    // Indexed in steps, the text ends with the index made in one pass.
    vx::ViewedText stepped(vx::BytesInMemory(bytes), piece);
    while (!stepped.indexMore(piece)) {
    }
    if (stepped.index().lineCount != pieces.lineCount ||
        stepped.index().checkpoints.size() != pieces.checkpoints.size() ||
        stepped.index().longestLine != pieces.longestLine || stepped.index().utf8 != pieces.utf8)
        std::abort();

    const vx::ViewedText text(vx::BytesInMemory(bytes));
    const vx::TextLineIndex& whole = text.index();
    const LineCount expected = CountLines(bytes);
    if (whole.lineCount != expected.lines || pieces.lineCount != expected.lines) std::abort();
    if (pieces.utf8 != whole.utf8 || pieces.longestLine != whole.longestLine) std::abort();
    if (pieces.checkpoints.size() != whole.checkpoints.size()) std::abort();

    uint64_t total = 0;
    for (uint64_t line = 0; line < text.lineCount(); ++line) {
        const std::string one = text.lineAt(line);
        if (one.find_first_of("\r\n") != std::string::npos) std::abort();
        total += one.size();
    }
    // A CP437 text reads back byte for byte.
    if (!whole.utf8 && total + expected.endBytes != bytes.size()) std::abort();
    const int width = int(data[0] % 90);
    for (const std::string& row : text.shownRows(text.lineCount() / 2, 30, data[0] % 7, width))
        if (row.size() > size_t(width)) std::abort();

    // Finished after a prefix and resumed for the rest (a file that grew),
    // the index is the one pass's.
    vx::TextLineIndexer grown;
    const size_t cut = std::min(bytes.size(), piece * 3);
    grown.feed(std::string_view(bytes).substr(0, cut));
    grown.resume(grown.finish());
    grown.feed(std::string_view(bytes).substr(cut));
    const vx::TextLineIndex resumed = grown.finish();
    if (resumed.lineCount != whole.lineCount || resumed.longestLine != whole.longestLine ||
        resumed.utf8 != whole.utf8 || resumed.byteOrderMark != whole.byteOrderMark ||
        resumed.checkpoints.size() != whole.checkpoints.size())
        std::abort();
    for (size_t k = 0; k < whole.checkpoints.size(); ++k)
        if (resumed.checkpoints[k].offset != whole.checkpoints[k].offset) std::abort();

    // A piece of a CP437 text is found at or before its place, as its bytes,
    // on a line of the text.
    if (!whole.utf8 && bytes.size() > 1) {
        const size_t from = piece % bytes.size();
        std::string sought = bytes.substr(from, 1 + data[0] % 5);
        sought.erase(std::min(sought.find_first_of(std::string("\r\n\0", 3)), sought.size()));
        if (sought.empty()) return 0;
        const std::optional<uint64_t> at = text.find(0, {sought, true});
        if (!at || *at > from || bytes.compare(size_t(*at), sought.size(), sought) != 0)
            std::abort();
        const vx::ViewedText::Found found = text.placeOf(*at, {sought, true});
        if (found.line >= text.lineCount() || found.offset != *at) std::abort();
    }
    return 0;
}
