/*
 * Turns a run's parameters and named values into one line of text and back, and recognises value
 * references in batch lines. A space separates items and the first '=' ends a key; this works
 * because the encoder escapes both characters inside values. The decoder returns a full set of
 * values or an error, not a partial result.
 */
#include "exec/run_values.h"

#include "common/global_tables.h"

namespace vx {
namespace {

constexpr char kVersion[] = "v1";
constexpr char kParameterKey[] = "ARG";
constexpr char kHexDigits[] = "0123456789ABCDEF";

// '%' must stay out of this set: a literal percent sign is then written as %25, and the decoder
// can take each '%' as the start of an escape.
bool KeptAsIs(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::string_view("-._~/,:+@").find(char(c)) != std::string_view::npos;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Strict about raw bytes: one that the encoder would have escaped makes the whole value fail.
// Hexadecimal digits are accepted in either case.
std::optional<std::string> Decode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = text[i];
        if (c != '%') {
            if (!KeptAsIs(c)) return std::nullopt;
            out += char(c);
            continue;
        }
        // A digit past the end counts as -1, so a value cut off after "%4" is refused instead of
        // read out of bounds.
        const int high = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
        if (high < 0 || low < 0) return std::nullopt;
        out += char(high * 16 + low);
        i += 2;
    }
    return out;
}

bool IsValueName(std::string_view key) {
    if (key == "PASSWORD") return true;
    return key.size() == 2 && (key[0] == 'G' || key[0] == 'P') && IsSlotDigit(key[1]);
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

}  // namespace

std::string EncodeRunValues(const RunValues& values) {
    std::string out = kVersion;
    const auto item = [&out](std::string_view key, std::string_view value) {
        out += ' ';
        out += key;
        out += '=';
        for (const char ch : value) {
            // The unsigned copy keeps c >> 4 between 0 and 15 for bytes above 0x7F: 0xE9 is
            // written as %E9.
            const unsigned char c = ch;
            if (KeptAsIs(c)) {
                out += ch;
            } else {
                out += '%';
                out += kHexDigits[c >> 4];
                out += kHexDigits[c & 0xF];
            }
        }
    };
    for (const std::string& parameter : values.parameters) item(kParameterKey, parameter);
    for (const auto& [name, value] : values.values) item(name, value);
    return out;
}

DecodedRunValues DecodeRunValues(std::string_view text) {
    const auto fail = [](std::string why) {
        return DecodedRunValues{std::nullopt, std::move(why)};
    };
    // Without a space, end is npos and the whole text is compared: "v1" alone skips the loop and
    // gives empty values.
    std::size_t end = text.find(' ');
    if (text.substr(0, end) != kVersion) return fail("unknown form (expected v1 first)");
    RunValues values;
    while (end != std::string_view::npos) {
        const std::size_t start = end + 1;
        end = text.find(' ', start);
        const std::string_view item = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // An empty item, from a doubled or trailing space, has no '=' and fails here. A second '='
        // ends up in the value, where Decode refuses it.
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos) return fail("an item without '='");
        const std::string key(item.substr(0, equals));
        const std::optional<std::string> value = Decode(item.substr(equals + 1));
        if (!value) return fail("a badly encoded value for " + key);
        // ARG may repeat, and the order of its items is the order of the parameters. The other
        // keys go through emplace, which keeps the first value and reports a repeat.
        if (key == kParameterKey) {
            values.parameters.push_back(*value);
        } else if (!IsValueName(key)) {
            return fail("an unknown key");
        } else if (!values.values.emplace(key, *value).second) {
            return fail(key + " given twice");
        }
    }
    return DecodedRunValues{std::move(values), ""};
}

std::optional<ValueReference> ValueReferenceAt(std::string_view text, std::size_t at) {
    if (at + 2 >= text.size() || text[at] != '%') return std::nullopt;
    const char kind = Upper(text[at + 1]);
    // Just one digit belongs to the reference: in "%G12" it is G1 with length 3, and the 2 stays
    // text.
    if ((kind == 'G' || kind == 'P') && IsSlotDigit(text[at + 2])) {
        return ValueReference{std::string{kind, text[at + 2]}, 3};
    }
    // Nine is the '%' and eight letters. What follows is not examined, so "%passwords" gives
    // PASSWORD and leaves the s.
    if (at + 9 <= text.size()) {
        std::string word;
        for (const char c : text.substr(at + 1, 8)) word += Upper(c);
        if (word == "PASSWORD") return ValueReference{word, 9};
    }
    return std::nullopt;
}

}  // namespace vx
