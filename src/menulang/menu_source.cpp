#include "menulang/menu_source.h"

#include "platform/cp437.h"
#include "platform/readonly_file.h"

namespace vx {

std::string_view MenuSource::NextLine() {
    if (AtEnd()) return {};
    const std::size_t end = text_.find('\n', position_);
    const std::size_t stop = end == std::string::npos ? text_.size() : end;
    std::string_view line(text_.data() + position_, stop - position_);
    position_ = end == std::string::npos ? text_.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

std::string MenuSource::ReadLine() {
    return std::string(NextLine());
}

std::string MenuSource::ReadLineCut(std::size_t maxLength) {
    return std::string(NextLine().substr(0, maxLength));
}

std::optional<std::string> ReadMenuFileText(const std::string& path) {
    const std::optional<ReadOnlyFile> file = ReadOnlyFile::Open(path);
    if (!file) return std::nullopt;
    std::string bytes;
    if (!file->ReadAt(0, file->Size(), bytes)) return std::nullopt;
    if (LooksLikeUtf8Text(bytes)) return Utf8ToCp437(bytes).text;
    return bytes;
}

}  // namespace vx
