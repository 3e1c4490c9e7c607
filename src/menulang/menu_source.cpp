#include "menulang/menu_source.h"

#include <fstream>
#include <iterator>

#include "platform/cp437.h"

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
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return std::nullopt;
    if (LooksLikeUtf8Text(bytes)) return Utf8ToCp437(bytes).text;
    return bytes;
}

}  // namespace vx
