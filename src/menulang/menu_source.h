// The text of a menu file, read one line at a time. The lexer and the
// command-block reader share it, so they share one file position.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

class MenuSource {
  public:
    explicit MenuSource(std::string text) : text_(std::move(text)) {}

    bool AtEnd() const { return position_ >= text_.size(); }

    // The next line without its line end (LF, or CR LF); empty at the end.
    std::string ReadLine();

    // The next line cut to `maxLength` characters; the rest of it is skipped.
    std::string ReadLineCut(std::size_t maxLength);

  private:
    std::string_view NextLine();

    std::string text_;
    std::size_t position_ = 0;
};

// Reads a menu file as text: a file that is UTF-8 with multi-byte sequences
// is converted to code page 437, any other file is taken as CP437 bytes.
// nullopt when the file cannot be read.
std::optional<std::string> ReadMenuFileText(const std::string& path);

}  // namespace vx
