/*
 * Reads a PSF1 or PSF2 console font from memory into glyph bitmaps and a list of code points with
 * their glyphs. The magic picks the reader, which turns its header into a Layout. ReadGlyphs
 * checks that layout and copies the bitmaps, and only then does a table reader fill the list,
 * because the table's offset is computed from the checked sizes. An error returns no font, even
 * when the glyphs were already read.
 */
#include "platform/psf_font.h"

#include "platform/cp437.h"

namespace vx {
namespace {

constexpr uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr uint8_t kPsf1Mode512 = 0x01;
constexpr uint8_t kPsf1ModeHasTable = 0x02;
constexpr uint8_t kPsf1ModeHasSequences = 0x04;
constexpr size_t kPsf1HeaderSize = 4;
constexpr uint16_t kPsf1Separator = 0xFFFF;
constexpr uint16_t kPsf1SequenceStart = 0xFFFE;

constexpr uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr uint32_t kPsf2HasUnicodeTable = 0x01;
constexpr size_t kPsf2HeaderSize = 32;
constexpr uint8_t kPsf2Separator = 0xFF;
constexpr uint8_t kPsf2SequenceStart = 0xFE;

// Beyond any console font; keeps hostile sizes from asking for gigabytes.
constexpr uint32_t kMaxGlyphs = 65536;
// Bounds width and height alike. Its square, 4096, is also the most bytes a glyph may take.
constexpr uint32_t kMaxPixels = 64;

// char may be signed, and the cast makes 0xFF come out as 255. The index is not checked here, so
// callers must stay within the bytes.
uint8_t Byte(std::string_view bytes, size_t at) {
    return uint8_t(bytes[at]);
}

// Lowest byte first: 20 00 00 00 in hex reads as 32. Each byte is widened before its shift, since
// a promoted int could overflow when shifted by 24.
uint32_t Le32(std::string_view bytes, size_t at) {
    return uint32_t(Byte(bytes, at)) | uint32_t(Byte(bytes, at + 1)) << 8 |
           uint32_t(Byte(bytes, at + 2)) << 16 | uint32_t(Byte(bytes, at + 3)) << 24;
}

bool StartsWith(std::string_view bytes, std::span<const uint8_t> magic) {
    if (bytes.size() < magic.size()) return false;
    for (size_t i = 0; i < magic.size(); ++i)
        if (Byte(bytes, i) != magic[i]) return false;
    return true;
}

// glyphBytes is the distance from one glyph to the next, padding included, and glyphsAt is the
// offset of the first glyph from the start of the data.
struct Layout {
    uint32_t width, height, glyphs, glyphBytes;
    size_t glyphsAt;
};

// Checks the sizes against each other and against the bytes, then copies
// the glyphs without the padding a glyph may carry beyond its rows.
PsfError ReadGlyphs(std::string_view bytes, const Layout& layout, PsfFont& font) {
    if (layout.width == 0 || layout.width > kMaxPixels || layout.height == 0 ||
        layout.height > kMaxPixels || layout.glyphs == 0 || layout.glyphs > kMaxGlyphs)
        return PsfError::BadHeader;
    // A row fills whole bytes: a width of 9 needs 2, so a glyph of 9 by 16 uses 32 bytes.
    const uint64_t rowBytes = (layout.width + 7) / 8;
    const uint64_t used = rowBytes * layout.height;
    if (layout.glyphBytes < used || layout.glyphBytes > kMaxPixels * kMaxPixels)
        return PsfError::BadHeader;
    // The first test keeps the subtraction in the second from wrapping below zero.
    if (layout.glyphsAt > bytes.size() ||
        uint64_t(layout.glyphs) * layout.glyphBytes > bytes.size() - layout.glyphsAt)
        return PsfError::Truncated;
    font.width = int(layout.width);
    font.height = int(layout.height);
    font.glyphCount = int(layout.glyphs);
    font.bitmaps.reserve(size_t(used * layout.glyphs));
    for (uint32_t g = 0; g < layout.glyphs; ++g) {
        const size_t at = layout.glyphsAt + size_t(g) * layout.glyphBytes;
        for (size_t i = 0; i < used; ++i) font.bitmaps.push_back(Byte(bytes, at + i));
    }
    return PsfError::None;
}

// Entries of 16-bit little-endian code points, one run per glyph ended by
// 0xFFFF; 0xFFFE starts the glyph's sequences.
void ReadPsf1Table(std::string_view table, PsfFont& font) {
    size_t at = 0;
    // A table that ends early is no error: the glyphs it did not reach just get no code points. A
    // single byte left at the end is ignored.
    for (int glyph = 0; glyph < font.glyphCount && at + 2 <= table.size(); ++glyph) {
        bool inSequences = false;
        while (at + 2 <= table.size()) {
            // The bytes 41 00 give 0x0041 for the current glyph, and FF FF then moves on to the
            // next one.
            const uint16_t value = uint16_t(Byte(table, at) | Byte(table, at + 1) << 8);
            at += 2;
            if (value == kPsf1Separator) break;
            // Set before the next test, so the marker itself is not stored. The flag holds until
            // the separator.
            if (value == kPsf1SequenceStart) inSequences = true;
            if (!inSequences) font.unicode.emplace_back(char32_t(value), glyph);
        }
    }
}

// UTF-8 characters, one run per glyph ended by 0xFF; 0xFE starts the
// glyph's sequences. Neither byte can occur inside UTF-8.
void ReadPsf2Table(std::string_view table, PsfFont& font) {
    size_t at = 0;
    for (int glyph = 0; glyph < font.glyphCount && at < table.size(); ++glyph) {
        bool inSequences = false;
        while (at < table.size()) {
            const uint8_t lead = Byte(table, at);
            if (lead == kPsf2Separator) {
                ++at;
                break;
            }
            if (lead == kPsf2SequenceStart) {
                inSequences = true;
                ++at;
                continue;
            }
            // Gathers a lead byte and the continuation bytes behind it, so E2 82 AC reaches the
            // decoder as one piece and a broken character cannot take in the start of the next.
            size_t end = at + 1;
            while (end < table.size() && (Byte(table, end) & 0xC0) == 0x80) ++end;
            char32_t codePoint = 0;
            const size_t used = DecodeUtf8(table.substr(at, end - at), codePoint);
            // Moves on by at least one byte even when nothing was decoded, so malformed input
            // cannot stall the loop.
            at = used == 0 ? end : at + used;
            if (!inSequences && used != 0 && codePoint != U'\uFFFD')
                font.unicode.emplace_back(codePoint, glyph);
        }
    }
}

PsfRead ReadPsf1(std::string_view bytes) {
    if (bytes.size() < kPsf1HeaderSize) return {std::nullopt, PsfError::BadHeader};
    const uint8_t mode = Byte(bytes, 2);
    const uint32_t height = Byte(bytes, 3);
    PsfFont font;
    // PSF1 glyphs are 8 pixels wide, so a row is one byte and the height is also the size of a
    // glyph. With 512 glyphs of height 16 the bitmaps take 8192 bytes, and the table starts at
    // 8196.
    const Layout layout{8, height, (mode & kPsf1Mode512) ? 512u : 256u, height, kPsf1HeaderSize};
    if (const PsfError error = ReadGlyphs(bytes, layout, font); error != PsfError::None)
        return {std::nullopt, error};
    if (!(mode & (kPsf1ModeHasTable | kPsf1ModeHasSequences)))
        return {std::nullopt, PsfError::NoUnicodeTable};
    // substr throws for an offset beyond the end. ReadGlyphs has shown that the glyphs fit, so
    // this offset is at most the size.
    ReadPsf1Table(bytes.substr(kPsf1HeaderSize + size_t(layout.glyphs) * layout.glyphBytes), font);
    return {std::move(font), PsfError::None};
}

PsfRead ReadPsf2(std::string_view bytes) {
    if (bytes.size() < kPsf2HeaderSize) return {std::nullopt, PsfError::BadHeader};
    const uint32_t headerSize = Le32(bytes, 8);
    const uint32_t flags = Le32(bytes, 12);
    // The header holds count, glyph size, height and width in that order, while Layout wants width
    // and height first. All four share one type, so the compiler would not notice a swap.
    const Layout layout{Le32(bytes, 28), Le32(bytes, 24), Le32(bytes, 16), Le32(bytes, 20),
                        headerSize};
    // A smaller value would place glyphs over the fields just read. A larger one is accepted, and
    // the glyphs start where it says.
    if (headerSize < kPsf2HeaderSize) return {std::nullopt, PsfError::BadHeader};
    PsfFont font;
    if (const PsfError error = ReadGlyphs(bytes, layout, font); error != PsfError::None)
        return {std::nullopt, error};
    if (!(flags & kPsf2HasUnicodeTable)) return {std::nullopt, PsfError::NoUnicodeTable};
    ReadPsf2Table(bytes.substr(headerSize + size_t(layout.glyphs) * layout.glyphBytes), font);
    return {std::move(font), PsfError::None};
}

}  // namespace

std::span<const uint8_t> PsfFont::Glyph(int index) const {
    const size_t size = size_t(RowBytes()) * size_t(height);
    // The bitmaps lie one after another without padding: at 16 bytes each, glyph 65 covers bytes
    // 1040 to 1055. A bad index gives an empty span. A valid one points into this font, so it must
    // not outlive the bitmaps.
    if (index < 0 || index >= glyphCount || (size_t(index) + 1) * size > bitmaps.size()) return {};
    return std::span<const uint8_t>(bitmaps).subspan(size_t(index) * size, size);
}

// Searches from the front. The readers add entries in glyph order, so if two glyphs claim one code
// point, the lower index wins.
std::optional<int> PsfFont::GlyphFor(char32_t codePoint) const {
    for (const auto& [point, glyph] : unicode)
        if (point == codePoint) return glyph;
    return std::nullopt;
}

PsfRead ReadPsfFont(std::string_view bytes) {
    if (StartsWith(bytes, kPsf2Magic)) return ReadPsf2(bytes);
    if (StartsWith(bytes, kPsf1Magic)) return ReadPsf1(bytes);
    return {std::nullopt, PsfError::NotPsf};
}

std::string PsfErrorText(PsfError error) {
    switch (error) {
        case PsfError::None:
            return "no error";
        case PsfError::NotPsf:
            return "not a PSF1 or PSF2 font";
        case PsfError::BadHeader:
            return "the header gives sizes that make no font";
        case PsfError::Truncated:
            return "the glyphs run past the end of the file";
        case PsfError::NoUnicodeTable:
            return "the font has no Unicode table";
    }
    // Gives an answer for a value that no case names.
    return "unknown error";
}

}  // namespace vx
