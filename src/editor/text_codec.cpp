#include "editor/text_codec.h"

#include <cstring>

#include "platform/cp437.h"

namespace vx {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr uint8_t kCR = 13, kLF = 10;

// Length of the leading run of bytes below 0x80.
size_t AsciiRun(std::string_view bytes) {
    size_t i = 0;
    const size_t n = bytes.size();
    constexpr uint64_t kHighBits = 0x8080808080808080ull;
    // Eight bytes are tested at once, and the byte loop below then finds the exact end, either
    // inside the word that failed or in the last few bytes. memcpy allows a read from an unaligned
    // address.
    while (i + 8 <= n) {
        uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        if ((word & kHighBits) != 0) break;
        i += 8;
    }
    while (i < n && uint8_t(bytes[i]) < 0x80) ++i;
    return i;
}

// The CP437 code of a decoded character, or 0 when CP437 lacks it; a code
// point that CP437 shows only as a control code's glyph (☺ ♪ ⌂ ...) counts
// as lacking, so that a ♪ never becomes a line break.
uint8_t Cp437CodeOf(char32_t codePoint) {
    const std::optional<uint8_t> code = UnicodeToCp437(codePoint);
    // With control codes excluded, 0 is free to mean "none". Real TABs and line breaks do not pass
    // through here, as feed copies ASCII runs directly.
    if (!code || (*code < 0x20 || *code == 0x7F)) return 0;
    return *code;
}

// The same for every two-byte sequence (U+0080-U+07FF, where the accented
// letters of French text are), looked up without a search.
struct TwoByteTable {
    uint8_t code[0x800] = {};
    TwoByteTable() {
        // Indexed by code point; the first 0x80 entries stay 0 and are not reached, since a lead
        // byte of 0xC2 or more gives at least 0x80.
        for (char32_t c = 0x80; c < 0x800; ++c) code[c] = Cp437CodeOf(c);
    }
};
const TwoByteTable& TwoByteCodes() {
    static const TwoByteTable table;
    return table;
}

}  // namespace

FileEncoding TextDecoder::encoding() const {
    if (cp437Only_) return sawHigh_ ? FileEncoding::Cp437 : FileEncoding::Ascii;
    // A mark alone makes the file UTF-8, even when all the rest is ASCII, so that it is saved as
    // such.
    return sawHigh_ || bom_ ? FileEncoding::Utf8 : FileEncoding::Ascii;
}

void TextDecoder::look(std::string_view bytes) {
    if (!sawHigh_ && AsciiRun(bytes) != bytes.size()) sawHigh_ = true;
}

bool TextDecoder::feed(std::string_view bytes, std::string& out) {
    if (cp437Only_) {
        look(bytes);
        out.append(bytes);
        return true;
    }
    // Declared outside the block because `bytes` may view it until the end of the call.
    std::string joined;
    if (!pending_.empty()) {
        joined = pending_ + std::string(bytes);
        pending_.clear();
        bytes = joined;
    }
    if (atStart_) {
        // A first piece of EF alone waits here; BB BF in the next one completes the mark. An empty
        // piece also passes this test and leaves the start still undecided.
        if (bytes.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(bytes)) {
            pending_.assign(bytes);  // too short to tell yet
            return true;
        }
        atStart_ = false;
        if (bytes.starts_with(kByteOrderMark)) {
            bom_ = true;
            bytes.remove_prefix(kByteOrderMark.size());
        }
    }
    while (!bytes.empty()) {
        const size_t run = AsciiRun(bytes);
        out.append(bytes.substr(0, run));
        bytes.remove_prefix(run);
        if (bytes.empty()) break;
        const uint8_t lead = uint8_t(bytes[0]);
        if (lead >= 0xC2 && lead <= 0xDF && bytes.size() >= 2 &&
            (uint8_t(bytes[1]) & 0xC0) == 0x80) {
            // C3 A9 gives 3 << 6 | 0x29 = 0xE9, which is é. A character that CP437 lacks has code
            // 0 and falls through to the general path, which records it and writes '?'.
            const char32_t c = char32_t(lead & 0x1F) << 6 | (uint8_t(bytes[1]) & 0x3F);
            const uint8_t code = TwoByteCodes().code[c];
            sawHigh_ = true;
            if (code != 0) {
                out += char(code);
                bytes.remove_prefix(2);
                continue;
            }
        }
        char32_t codePoint = 0;
        const size_t taken = DecodeUtf8(bytes, codePoint);
        if (taken == 0) {  // a sequence cut by the end of the piece
            pending_.assign(bytes);
            return true;
        }
        // The lead byte is above 0x7F here, so a valid character takes at least two bytes and 1
        // cannot mean success.
        if (taken == 1) return false;  // malformed: not UTF-8
        sawHigh_ = true;
        const uint8_t code = Cp437CodeOf(codePoint);
        if (code == 0) {
            if (firstLacking_.empty()) firstLacking_.assign(bytes.substr(0, taken));
            out += '?';
        } else {
            out += char(code);
        }
        bytes.remove_prefix(taken);
    }
    return true;
}

bool TextDecoder::finish(std::string& out) {
    if (pending_.empty()) return true;
    if (atStart_) {  // a file of one or two bytes of a mark: plain bytes
        const std::string bytes = std::move(pending_);
        pending_.clear();
        atStart_ = false;
        return AsciiRun(bytes) == bytes.size() ? (out.append(bytes), true) : false;
    }
    // A file whose last byte is a lone C3 ends up here: feed kept it back for a second byte that
    // did not come.
    return false;
}

bool LineEndDecoder::feed(std::string_view text, std::string& out) {
    if (passesThrough()) {
        out.append(text);
        return true;
    }
    // A CR, alone or before an LF, makes a file that keeps its line ends: in
    // a text of CR LF breaks a lone CR beside a converted LF would merge
    // with it on saving.
    if (std::memchr(text.data(), kCR, text.size()) != nullptr) {
        if (converting_) return false;  // LF ends were converted: read it again exactly
        decided_ = true;
        out.append(text);
        return true;
    }
    size_t from = 0;
    while (from < text.size()) {
        const void* found = std::memchr(text.data() + from, kLF, text.size() - from);
        const size_t lf =
            found ? size_t(static_cast<const char*>(found) - text.data()) : text.size();
        out.append(text.substr(from, lf - from));
        if (lf == text.size()) break;
        decided_ = converting_ = true;
        out += char(kCR);
        out += char(kLF);
        from = lf + 1;
    }
    return true;
}

TextEncoder::TextEncoder(const FileFormat& format, bool hostIsUtf8)
    : utf8_(format.encoding == FileEncoding::Utf8 ||
            (format.encoding == FileEncoding::Ascii && hostIsUtf8)),
      lf_(format.lineEnds == FileLineEnds::Lf),
      bomDue_(format.byteOrderMark) {}

void TextEncoder::feed(std::string_view text, std::string& out) {
    if (bomDue_) {
        out.append(kByteOrderMark);
        bomDue_ = false;
    }
    // CP437 has one byte per character, so a piece can be cut anywhere without splitting one.
    const auto emit = [&](std::string_view piece) {
        if (!utf8_) {
            out.append(piece);
            return;
        }
        const size_t run = AsciiRun(piece);
        out.append(piece.substr(0, run));
        if (run < piece.size()) out += Cp437ToUtf8(piece.substr(run));
    };
    if (!lf_) {
        emit(text);
        return;
    }
    // CR LF becomes LF; a lone CR stays.
    size_t from = 0;
    // "a CR" followed by "LF b" gives "a LF b": the held CR is dropped and the loop writes the LF.
    // Before any other byte it was a lone CR and is written first.
    if (pendingCr_ && !text.empty()) {
        pendingCr_ = false;
        if (uint8_t(text[0]) != kLF) out += char(kCR);
    }
    while (from < text.size()) {
        const void* found = std::memchr(text.data() + from, kCR, text.size() - from);
        const size_t cr =
            found ? size_t(static_cast<const char*>(found) - text.data()) : text.size();
        emit(text.substr(from, cr - from));
        if (cr == text.size()) break;
        if (cr + 1 == text.size()) {
            pendingCr_ = true;  // the next piece tells
        } else if (uint8_t(text[cr + 1]) != kLF) {
            out += char(kCR);
        }
        // Only the CR is stepped over; an LF after it goes out with the next stretch.
        from = cr + 1;
    }
}

void TextEncoder::finish(std::string& out) {
    // Still due only when feed was not called, as for an empty text, which then keeps its mark.
    if (bomDue_) {
        out.append(kByteOrderMark);
        bomDue_ = false;
    }
    // No LF can follow any more, so a held CR was a lone one.
    if (pendingCr_) out += char(kCR);
    pendingCr_ = false;
}

}  // namespace vx
