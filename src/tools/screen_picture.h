// A background screen picture (a .SCR file): its first 23 lines are the
// rows of the picture, each cut to 131 characters; what a short line or a
// missing one leaves is the desktop's pattern character. The file comes
// from outside: any bytes give a picture, and only a bounded regular file
// is read.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/path_resolver.h"

namespace vx {

inline constexpr int kPictureRows = 23;
inline constexpr int kPictureColumns = 131;
// Far above 23 rows of 131 characters in any encoding, and small enough
// that a huge file planted under the name costs nothing.
inline constexpr uint64_t kScreenPictureFileMax = uint64_t(1) << 20;

struct ScreenPicture {
    // Each row exactly kPictureColumns CP437 bytes.
    std::array<std::string, kPictureRows> rows;
};

// The picture a file's bytes make. A UTF-8 file is converted, a character
// that code page 437 lacks becoming one character, so that columns stay.
ScreenPicture ParseScreenPicture(std::string_view bytes, uint8_t pattern);

struct ScreenPictureLoad {
    std::optional<ScreenPicture> picture;
    int error = 0;  // errno: EINVAL not a regular file, EFBIG above kScreenPictureFileMax
};
// Never waits on a FIFO and never reads a device.
ScreenPictureLoad LoadScreenPicture(const HostPath& path, uint8_t pattern);

// A row as it is drawn: "#d" in front chooses the highlight colour (palette
// entry d, the digit read as a number: anything else is 0) and is not shown.
struct PictureRow {
    std::string text;
    uint8_t highlightIndex = 4;
};
PictureRow TakeColourMark(std::string_view row);

}  // namespace vx
