/*
 * Writes a run's values as one line of text, reads that line back, and finds the references in
 * batch lines that the values answer. Encoding and decoding share the same keys and the same
 * upper-case hex, and decoding refuses the whole text at the first item it cannot read. The
 * reference functions return names spelled like the keys of the value map, so a reference found in
 * a line can be looked up as it is. Nothing here keeps state between calls.
 */
#include "exec/run_values.h"

#include "common/global_tables.h"

namespace vx {
namespace {

constexpr char kParameterKey[] = "ARG";
constexpr char kDescriptorKey[] = "FD";
constexpr char kEnvironmentPrefix = 'E';
constexpr char kHexDigits[] = "0123456789ABCDEF";

// The unsigned copy matters: a negative char shifted right would index before the digit table.
// Byte 0xE9 becomes "E9".
std::string Hex(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        const unsigned char c = ch;
        out += kHexDigits[c >> 4];
        out += kHexDigits[c & 0xF];
    }
    return out;
}

// Lower-case digits give -1 too, so decoding accepts just the spelling that Hex writes.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "4A6F" gives "Jo": 4 * 16 + 10 is 74, 6 * 16 + 15 is 111. Empty text is a valid empty value, not
// a failure, so "ARG=" carries an empty parameter.
std::optional<std::string> FromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexValue(text[i]);
        const int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        out += char(high * 16 + low);
    }
    return out;
}

// A lone "E" is refused: it names no variable and is too short for a slot key.
bool IsValueName(std::string_view key) {
    if (key == "PASSWORD") return true;
    if (key.size() > 1 && key[0] == kEnvironmentPrefix) return FromHex(key.substr(1)).has_value();
    return key.size() == 2 && (key[0] == 'G' || key[0] == 'P') && IsSlotDigit(key[1]);
}

// Four digits at most keep `n` within 9999, so it cannot overflow. Signs are refused, which leaves
// -1 free to mean that no descriptor was given.
std::optional<int> Descriptor(std::string_view text) {
    if (text.empty() || text.size() > 4) return std::nullopt;
    int n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

}  // namespace

// Parameters keep their order because their position is their number. Descriptor 9, parameter "a"
// and G1 = "x" give "v2 FD=9 ARG=61 G1=78". Names go out unencoded, so they must be canonical
// reference names without a blank or '='.
std::string EncodeRunValues(const RunValues& values) {
    std::string out = kRunValuesVersion;
    if (values.batchDescriptor >= 0)
        out += std::string(" ") + kDescriptorKey + "=" + std::to_string(values.batchDescriptor);
    const auto item = [&out](std::string_view key, std::string_view value) {
        out += ' ';
        out += key;
        out += '=';
        out += Hex(value);
    };
    for (const std::string& parameter : values.parameters) item(kParameterKey, parameter);
    for (const auto& [name, value] : values.values) item(name, value);
    return out;
}

// The two single bytes are the '=' and the closing NUL. The descriptor counts as well, so a
// measurement made before it is set comes out shorter than what is sent.
bool RunValuesFit(const RunValues& values) {
    const std::size_t length =
        std::string_view(kRunValuesVariable).size() + 1 + EncodeRunValues(values).size() + 1;
    return length <= kEnvironmentStringMax;
}

DecodedRunValues DecodeRunValues(std::string_view text) {
    const auto fail = [](std::string why) {
        return DecodedRunValues{std::nullopt, std::move(why)};
    };
    // Without a blank `end` is npos and the whole text is compared, so "v2" alone decodes to empty
    // values.
    std::size_t end = text.find(' ');
    if (text.substr(0, end) != kRunValuesVersion)
        return fail(std::string("unknown form (expected ") + kRunValuesVersion + " first)");
    RunValues values;
    while (end != std::string_view::npos) {
        // Two blanks in a row or one at the end make an empty item, which fails the '=' test
        // below.
        const std::size_t start = end + 1;
        end = text.find(' ', start);
        const std::string_view item = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos) return fail("an item without '='");
        const std::string key(item.substr(0, equals));
        const std::string_view encoded = item.substr(equals + 1);
        // FD has to be handled before the hex decoding: its value is decimal, and "9" would fail
        // there for its odd length.
        if (key == kDescriptorKey) {
            const std::optional<int> fd = Descriptor(encoded);
            if (!fd || values.batchDescriptor >= 0) return fail("a bad or second FD");
            values.batchDescriptor = *fd;
            continue;
        }
        const std::optional<std::string> value = FromHex(encoded);
        if (!value) return fail("a badly encoded value for " + key);
        // ARG may repeat and is appended in order. For other keys emplace reports an existing
        // entry, so a duplicate is an error and does not replace the first value.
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

// "HOME" becomes "E484F4D45". The hex keeps any byte of the name from breaking the item form, and
// a variable called G1 becomes "E4731", apart from the slot key "G1".
std::string EnvironmentKey(std::string_view hostName) {
    return kEnvironmentPrefix + Hex(hostName);
}

// Only the characters of the reference itself are looked at: "%G12" is the slot G1 followed by a
// plain "2".
std::optional<ValueReference> SlotReferenceAt(std::string_view text, std::size_t at) {
    if (at + 2 >= text.size() || text[at] != '%') return std::nullopt;
    const char kind = Upper(text[at + 1]);
    if ((kind == 'G' || kind == 'P') && IsSlotDigit(text[at + 2])) {
        return ValueReference{std::string{kind, text[at + 2]}, 3};
    }
    // Nine characters are the `%` and the eight letters of the word. "%PA" gets this far because
    // 'A' is no slot digit.
    if (at + 9 <= text.size()) {
        std::string word;
        for (const char c : text.substr(at + 1, 8)) word += Upper(c);
        if (word == "PASSWORD") return ValueReference{word, 9};
    }
    return std::nullopt;
}

// The search stops at the nearest `%` or blank character, and only a `%` there closes the name.
// For "%HOME%" at 0 it stops at 5 and yields four characters; "%%" has an empty name and is
// refused. The result is a view into `text`.
std::optional<std::string_view> EnvironmentNameAt(std::string_view text, std::size_t at) {
    if (at >= text.size() || text[at] != '%') return std::nullopt;
    const std::size_t end = text.find_first_of("% \t\r\n", at + 1);
    if (end == std::string_view::npos || end == at + 1 || text[end] != '%') return std::nullopt;
    return text.substr(at + 1, end - at - 1);
}

// Slots come first, so "%G1%" is the slot G1 and its last `%` is not part of the reference. The
// digit test keeps "%1abc%" from being taken for an environment name, since `%1` is a batch
// parameter.
std::optional<ValueReference> ValueReferenceAt(std::string_view text, std::size_t at) {
    if (std::optional<ValueReference> slot = SlotReferenceAt(text, at)) return slot;
    if (at + 1 < text.size() && text[at + 1] >= '0' && text[at + 1] <= '9') return std::nullopt;
    const std::optional<std::string_view> name = EnvironmentNameAt(text, at);
    if (!name) return std::nullopt;
    return ValueReference{EnvironmentKey(*name), name->size() + 2};
}

}  // namespace vx
