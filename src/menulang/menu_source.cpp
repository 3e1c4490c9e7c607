#include "menulang/menu_source.h"

#include "platform/cp437_nearest.h"

namespace vx {

MenuSource::MenuSource(std::string bytes) : bytes_(std::move(bytes)) {
    const TextLayout layout = DetectTextLayout(bytes_);
    encoding_ = layout.encoding;
    if (layout.byteOrderMark) position_ = kUtf8ByteOrderMark.size();
}

std::string_view MenuSource::NextLine() {
    if (AtEnd()) return {};
    const std::size_t end = bytes_.find('\n', position_);
    const std::size_t stop = end == std::string::npos ? bytes_.size() : end;
    std::string_view line(bytes_.data() + position_, stop - position_);
    position_ = end == std::string::npos ? bytes_.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

std::string MenuSource::ReadLine() {
    const std::string_view line = NextLine();
    lastLineLacking_.reset();
    if (encoding_ == TextEncoding::Cp437) return std::string(line);
    Cp437Conversion converted = Utf8ToCp437Shown(line);
    lastLineLacking_ = converted.firstLacking;
    return std::move(converted.text);
}

std::string MenuSource::ReadLineCut(std::size_t maxLength) {
    std::string line = ReadLine();
    if (line.size() > maxLength) line.resize(maxLength);
    return line;
}

MenuFileRead ReadMenuFile(const HostPath& path) {
    FileBytesRead read = ReadFileBytes(path, kMenuFileLimit);
    return MenuFileRead{read.error, std::move(read.bytes)};
}

}  // namespace vx
