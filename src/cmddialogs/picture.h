// Pictures of formatted input lines: a small language of digits (#),
// letters (?, & upper-cased), any character (@, ! upper-cased), escapes
// (;c), repetitions (*n e, * e), optional parts [..], groups {..} and
// alternatives (,); anything else is a literal, filled in as the user types.
// A picture starting with '<' names a ready-made picture ("<#", "<DD/MM/YY" ...).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vx {

enum class PictureCheck { Invalid, Incomplete, Complete };

// Checks `text` against `picture`, applying to it the case conversions,
// the blanks turned into separators and the literals that follow the end
// of the text. `cursor` becomes the number of characters matched.
PictureCheck CheckPicture(std::string& text, std::string_view picture, int& cursor);

struct PictureDefinition {
    std::string picture;  // at most 255 characters
    int maxLength = 0;
};

// A picture as written in a menu line: a short form, or the picture itself
// (maximum length its length, or 255 with a repetition). nullopt: a short
// form whose letter names no picture.
std::optional<PictureDefinition> ReadPicture(std::string_view written);

}  // namespace vx
