/*
 * Turns the bytes of a menu file into code page 437 text and hands it out line by line.
 * DecodeMenuFile notes the lacking characters by line number in the UTF-8 text, while MenuSource
 * counts lines in the converted text; LackingOn joins the two by that number, so the conversion
 * must keep the line breaks as they are.
 */
#include "menulang/menu_source.h"

#include <algorithm>
#include <cerrno>
#include <new>

#include "platform/cp437.h"
#include "platform/cp437_nearest.h"
#include "platform/text_file.h"

namespace vx {

std::string_view MenuSource::NextLine() {
    if (AtEnd()) return {};
    ++linesRead_;
    const std::size_t end = text_.find('\n', position_);
    const std::size_t stop = end == std::string::npos ? text_.size() : end;
    std::string_view line(text_.data() + position_, stop - position_);
    // A final LF opens no further line: "A\n" leaves position_ at 2, the size of the text, and
    // AtEnd holds.
    position_ = end == std::string::npos ? text_.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

std::string MenuSource::ReadLine() {
    return std::string(NextLine());
}

std::string MenuSource::ReadLineCut(std::size_t maxLength) {
    // NextLine has already moved past the whole line, so the part cut off is not read again.
    return std::string(NextLine().substr(0, maxLength));
}

const LackingCharacter* MenuSource::LackingOn(int32_t line) const {
    // The binary search needs lacking_ in rising line order, which is how FindLackingCharacters
    // fills it.
    const auto found = std::lower_bound(
        lacking_.begin(), lacking_.end(), line,
        [](const LackingCharacter& lacking, int32_t key) { return lacking.line < key; });
    return found != lacking_.end() && found->line == line ? &*found : nullptr;
}

std::vector<LackingCharacter> FindLackingCharacters(std::string_view utf8) {
    std::vector<LackingCharacter> found;
    int32_t line = 1, column = 1;
    while (!utf8.empty()) {
        char32_t codePoint = 0;
        std::size_t taken = DecodeUtf8(utf8, codePoint);
        // Something must be taken on each pass, or the loop would never end.
        if (taken == 0) taken = utf8.size();  // a cut sequence at the end
        utf8.remove_prefix(taken);
        if (codePoint == U'\n') {
            ++line;
            column = 1;
            continue;
        }
        if (codePoint == 0xFEFF && line == 1 && column == 1) continue;  // byte-order mark
        if (codePoint >= 0x80) {
            // A glyph of a control code counts as lacking: read as text it
            // would become that control code.
            const std::optional<uint8_t> code = UnicodeToCp437(codePoint);
            const bool lacking = !code || *code < 0x20 || *code == 0x7F;
            // One entry per line is enough, since LackingOn answers with the first character of a
            // line.
            if (lacking && (found.empty() || found.back().line != line))
                found.push_back({line, column, codePoint});
        }
        ++column;
    }
    return found;
}

MenuFileText DecodeMenuFile(std::string_view bytes) {
    const TextLayout layout = DetectTextLayout(bytes);
    if (layout.encoding == TextEncoding::Cp437) return MenuFileText{std::string(bytes), {}};
    const std::string_view text = layout.Text(bytes);
    // The search runs on the UTF-8 text, because the converted one holds the nearest forms and no
    // longer shows what was replaced.
    return MenuFileText{Utf8ToCp437Shown(text).text, FindLackingCharacters(text)};
}

MenuFileRead ReadMenuFile(const HostPath& path) {
    const FileBytesRead read = ReadFileBytes(path, kMenuFileMax);
    if (!read.Ok()) return MenuFileRead{read.error, {}};
    // A file of many lines may need more memory than there is.
    try {
        return MenuFileRead{0, DecodeMenuFile(read.bytes)};
    } catch (const std::bad_alloc&) {
        return MenuFileRead{ENOMEM, {}};
    }
}

}  // namespace vx
