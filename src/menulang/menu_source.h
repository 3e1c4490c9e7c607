// The text of a menu file, read one line at a time. The lexer and the
// command-block reader share it, so they share one file position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/path_resolver.h"
#include "platform/text_file.h"

namespace vx {

// The largest menu file read: a menu of a million items takes about 40 MB.
inline constexpr uint64_t kMenuFileLimit = uint64_t(64) << 20;

class MenuSource {
  public:
    // The bytes of a menu file: UTF-8 when they are valid UTF-8 with
    // multi-byte sequences (a byte-order mark is skipped), else CP437.
    explicit MenuSource(std::string bytes);

    bool AtEnd() const { return position_ >= bytes_.size(); }

    // The next line without its line end (LF, or CR LF); empty at the end.
    // A character of a UTF-8 line that code page 437 lacks is in its
    // nearest shown form (a ♪ is '?', never a line break).
    std::string ReadLine();

    // The next line cut to `maxLength` characters; the rest of it is skipped.
    std::string ReadLineCut(std::size_t maxLength);

    // The first character that code page 437 lacks in the line read last:
    // such a line may be shown, never run.
    std::optional<char32_t> LastLineLacking() const { return lastLineLacking_; }

  private:
    std::string_view NextLine();

    std::string bytes_;
    TextEncoding encoding_ = TextEncoding::Cp437;
    std::size_t position_ = 0;
    std::optional<char32_t> lastLineLacking_;
};

struct MenuFileRead {
    int error = 0;  // errno: EFBIG above kMenuFileLimit, EINVAL for what is not a regular file
    std::string bytes;
    bool Ok() const { return error == 0; }
};

// Reads a menu file whole, never waiting on a FIFO or device.
MenuFileRead ReadMenuFile(const HostPath& path);

}  // namespace vx
