/*
 * Expands a format text in one pass from left to right, copying plain characters and turning each
 * `%` field into padded text. A field is parsed into a width and flags, its argument is converted
 * by Convert, and Pad appends the result. The argument index is the state carried from field to
 * field: a converted field moves it on by one, and a `#` field sets it. Bad fields never stop the
 * pass; they come out blank or as written.
 */
#include "catalogue/string_format.h"

#include <algorithm>
#include <optional>

#include "platform/short_string.h"

namespace vx {
namespace {

constexpr int kMaxWidth = static_cast<int>(kShortStringMax);

struct FieldSpec {
    bool leftAlign = false;
    bool zeroFill = false;
    int width = 0;
};

std::string Decimal(int32_t value) {
    return std::to_string(value);
}

std::string Hexadecimal(int32_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    uint32_t bits = static_cast<uint32_t>(value);
    std::string out;
    // Runs at least once, so that 0 gives "0". The unsigned copy makes the shift end for negative
    // values: -1 gives "FFFFFFFF".
    do {
        out.insert(out.begin(), kDigits[bits & 0xF]);
        bits >>= 4;
    } while (bits != 0);
    return out;
}

// The field's content before padding; nullopt when the argument cannot serve.
std::optional<std::string> Convert(char conversion, const FormatArg& arg) {
    const bool isText = arg.kind() == FormatArg::Kind::Text;
    switch (conversion) {
        case 's':
            if (isText) return std::string(arg.text());
            if (arg.kind() == FormatArg::Kind::Character)
                return std::string(1, static_cast<char>(arg.integer()));
            return Decimal(arg.integer());
        case 'd':
            if (isText) return std::nullopt;
            return Decimal(arg.integer());
        case 'x':
            if (isText) return std::nullopt;
            return Hexadecimal(arg.integer());
        case 'c':
            if (isText) return std::nullopt;
            // A number is cut to its low byte: 321 (0x141) gives 'A' (0x41).
            return std::string(1, static_cast<char>(arg.integer() & 0xFF));
        default:
            return std::nullopt;
    }
}

void Pad(std::string& out, std::string content, const FieldSpec& spec, bool numeric) {
    const std::size_t width = static_cast<std::size_t>(spec.width);
    if (content.size() >= width) {
        out += content;
    } else if (spec.leftAlign) {
        out += content;
        out.append(width - content.size(), ' ');
    } else if (spec.zeroFill && numeric) {
        // Zeros go after the sign, as in -0042.
        const std::size_t sign = content[0] == '-' ? 1 : 0;
        content.insert(sign, width - content.size(), '0');
        out += content;
    } else {
        out.append(width - content.size(), ' ');
        out += content;
    }
}

char LowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string FormatString(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    std::size_t next = 0;  // index of the argument the next field takes
    std::size_t i = 0;
    while (i < format.size() && out.size() < kShortStringMax) {
        if (format[i] != '%') {
            out += format[i++];
            continue;
        }
        const std::size_t fieldStart = i++;
        if (i < format.size() && format[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        FieldSpec spec;
        if (i < format.size() && format[i] == '-') {
            spec.leftAlign = true;
            ++i;
        }
        // The `0` is not consumed here, so the digit loop reads it too: in `%02x` it sets the flag
        // and leaves the width 2, in `%0#` it is the index 0.
        if (i < format.size() && format[i] == '0') spec.zeroFill = true;
        long number = 0;  // saturates, so that no digit run can overflow
        for (; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i)
            number = std::min<long>(number * 10 + (format[i] - '0'), 1L << 20);
        // The text ended inside a field, so the piece from its `%` on is copied as it stands.
        if (i >= format.size()) {
            out += format.substr(fieldStart);
            break;
        }
        const char conversion = LowerCase(format[i++]);
        if (conversion == '#') {
            // May lie past the last argument; the bounds test before Convert then makes the
            // following fields blank.
            next = static_cast<std::size_t>(number);
            continue;
        }
        if (conversion != 's' && conversion != 'd' && conversion != 'x' && conversion != 'c') {
            out += format.substr(fieldStart, i - fieldStart);
            continue;
        }
        spec.width = static_cast<int>(std::min<long>(number, kMaxWidth));
        std::optional<std::string> content;
        if (next < args.size()) content = Convert(conversion, args[next]);
        // Moves on even when the argument did not fit, so later fields keep their own arguments.
        ++next;
        // False without content, so `%05d` given a text yields five blanks, not zeros. Pad also
        // relies on it to look for a sign in content that has at least one character.
        const bool numeric = content && (conversion == 'd' || conversion == 'x');
        Pad(out, content.value_or(std::string()), spec, numeric);
    }
    // The loop tests the length between fields, so a long argument can carry `out` past the limit.
    return CutToShort(out);
}

std::string FormatString(std::string_view format, std::initializer_list<FormatArg> args) {
    return FormatString(format, std::span<const FormatArg>(args.begin(), args.size()));
}

}  // namespace vx
