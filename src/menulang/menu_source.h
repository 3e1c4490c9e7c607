// The text of a menu file, read one line at a time. The lexer and the
// command-block reader share it, so they share one file position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/path_resolver.h"

namespace vx {

// A character of a UTF-8 file that code page 437 lacks (or shows only as the
// glyph of a control code): such a character cannot be run or name a file.
struct LackingCharacter {
    int32_t line = 0;    // 1-based
    int32_t column = 0;  // 1-based, in characters
    char32_t codePoint = 0;
    bool operator==(const LackingCharacter&) const = default;
};

class MenuSource {
  public:
    explicit MenuSource(std::string text, std::vector<LackingCharacter> lacking = {})
        : text_(std::move(text)), lacking_(std::move(lacking)) {}

    bool AtEnd() const { return position_ >= text_.size(); }

    // The next line without its line end (LF, or CR LF); empty at the end.
    std::string ReadLine();

    // The next line cut to `maxLength` characters; the rest of it is skipped.
    std::string ReadLineCut(std::size_t maxLength);

    // Lines handed out so far: the number of the last one read.
    int32_t LinesRead() const { return linesRead_; }
    // The first lacking character of `line`, or nullptr.
    const LackingCharacter* LackingOn(int32_t line) const;

  private:
    std::string_view NextLine();

    std::string text_;
    std::vector<LackingCharacter> lacking_;  // by line
    std::size_t position_ = 0;
    int32_t linesRead_ = 0;
};

// A menu file as read: code page 437 text, and where a UTF-8 file held
// characters that code page 437 lacks. In `text` each such character is in
// its nearest shown form (œ as oe, € as EUR, a ♪ as '?', never a line
// break): a caption may show it, a line holding one is never run.
struct MenuFileText {
    std::string text;
    std::vector<LackingCharacter> lacking;
};

// No menu is this large (a menu of a million items takes about 40 MB): a
// bigger file is refused rather than loaded.
inline constexpr uint64_t kMenuFileMax = uint64_t(64) << 20;

// The bytes of a menu file as text: a file that is UTF-8 with multi-byte
// sequences is converted to code page 437 (a byte-order mark is skipped),
// any other file is taken as CP437 bytes.
MenuFileText DecodeMenuFile(std::string_view bytes);

struct MenuFileRead {
    int error = 0;  // errno: EFBIG above kMenuFileMax, EINVAL for what is not a regular file
    MenuFileText file;
    bool Ok() const { return error == 0; }
};

// Reads and decodes a menu file whole, never waiting on a FIFO or device.
MenuFileRead ReadMenuFile(const HostPath& path);

// The characters of UTF-8 `text` that code page 437 lacks, line by line.
std::vector<LackingCharacter> FindLackingCharacters(std::string_view utf8);

}  // namespace vx
