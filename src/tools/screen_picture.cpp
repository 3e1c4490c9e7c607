/*
 * Turns the bytes of a file into a picture of fixed size and splits the colour mark off a row when
 * it is drawn. Loading either yields a picture with error 0 or passes on the read error without
 * one.
 */
#include "tools/screen_picture.h"

#include <algorithm>
#include <vector>

#include "common/string_utils.h"
#include "platform/text_file.h"

namespace vx {

ScreenPicture ParseScreenPicture(std::string_view bytes, uint8_t pattern) {
    const DecodedText decoded = DecodeTextBytes(bytes, ShownForm::OneCharacter);
    const std::vector<std::string_view> lines = SplitLines(decoded.text);
    ScreenPicture picture;
    for (std::size_t r = 0; r < picture.rows.size(); ++r) {
        std::string& row = picture.rows[r];
        // The row starts at full width and is overwritten in place, so its length stays 131: a
        // line of 40 characters leaves 91 of pattern.
        row.assign(kPictureColumns, char(pattern));
        if (r < lines.size())
            row.replace(0, std::min<std::size_t>(lines[r].size(), kPictureColumns),
                        lines[r].substr(0, kPictureColumns));
    }
    return picture;
}

ScreenPictureLoad LoadScreenPicture(const HostPath& path, uint8_t pattern) {
    const FileBytesRead read = ReadFileBytes(path, kScreenPictureFileMax);
    if (!read.Ok()) return {std::nullopt, read.error};
    return {ParseScreenPicture(read.bytes, pattern), 0};
}

PictureRow TakeColourMark(std::string_view row) {
    if (row.empty() || row.front() != '#') return {std::string(row)};
    const std::string_view mark = row.substr(1, 1);
    // "#7abc" gives the text "abc" and index 7. A lone "#" is shorter than the mark, and the
    // minimum keeps substr within the row.
    return {std::string(row.substr(std::min<std::size_t>(2, row.size()))), uint8_t(StrToInt(mark))};
}

}  // namespace vx
