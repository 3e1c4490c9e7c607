// The `%` notation of the catalogue texts. A catalogue may come from outside
// (a file in the current directory), so arguments are typed and a text can
// never make the formatter read more, or another kind, than it was given.
//
// A field is `%` [`-`] [`0`] [width] conversion:
//   %s text, %d decimal (32 bits), %c character, %x upper-case hexadecimal;
//   `-` aligns left, a leading `0` fills with zeros; `%%` is a `%`.
// `%n#` sets the argument index back to n (0 is the first argument), so
// " Signe: %c Decimal: %0#%3d Hexa: %0#%02x" shows one value three ways.
//
// Kinds that do not fit: a character for %d/%x gives its code, a number for
// %c gives its low byte, a number or character for %s gives its text. A text
// argument for %d, %x or %c, and a field past the last argument, give an
// empty field (blanks to the width). An unknown conversion is copied as it
// stands. Widths count up to 255, the length of the result.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace vx {

class FormatArg {
  public:
    enum class Kind { Text, Integer, Character };

    FormatArg(std::string_view text) : kind_(Kind::Text), text_(text) {}
    FormatArg(const char* text) : kind_(Kind::Text), text_(text) {}
    FormatArg(const std::string& text) : kind_(Kind::Text), text_(text) {}
    FormatArg(int32_t value) : kind_(Kind::Integer), integer_(value) {}
    FormatArg(char c) : kind_(Kind::Character), integer_(static_cast<unsigned char>(c)) {}

    // A byte given as a number but meant as a character (e.g. a table cell).
    static FormatArg Character(uint8_t code) { return FormatArg(static_cast<char>(code)); }

    Kind kind() const { return kind_; }
    std::string_view text() const { return text_; }
    int32_t integer() const { return integer_; }

  private:
    Kind kind_;
    std::string_view text_;
    int32_t integer_ = 0;
};

// The formatted display text, at most 255 characters. Text arguments are
// viewed, not copied: they must outlive the call (temporaries in the call do).
std::string FormatString(std::string_view format, std::span<const FormatArg> args);
std::string FormatString(std::string_view format, std::initializer_list<FormatArg> args);

}  // namespace vx
