#include "catalogue/catalogue_source.h"

#include <sstream>

#include "platform/cp437.h"

namespace vx {
namespace {

constexpr size_t kTextMax = 255;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsControl(uint32_t code) {
    return code < 0x20 || code == 0x7F;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string CodePointName(char32_t codePoint) {
    std::ostringstream name;
    name << "U+" << std::uppercase << std::hex << uint32_t(codePoint);
    return name.str();
}

// Reads the quoted text that starts at line[at] == '"'; returns the error.
std::string ParseQuoted(std::string_view line, size_t at, std::string& text) {
    ++at;
    while (at < line.size()) {
        const char c = line[at];
        if (c == '"') {
            for (++at; at < line.size(); ++at)
                if (!IsBlank(line[at])) return "unexpected text after the closing quote";
            return text.size() > kTextMax ? "the text is longer than 255 bytes" : "";
        }
        if (c == '\\') {
            const char next = at + 1 < line.size() ? line[at + 1] : '\0';
            if (next == '"' || next == '\\') {
                text += next;
                at += 2;
            } else if (next == 'x' && at + 3 < line.size() && HexValue(line[at + 2]) >= 0 &&
                       HexValue(line[at + 3]) >= 0) {
                text += char(HexValue(line[at + 2]) * 16 + HexValue(line[at + 3]));
                at += 4;
            } else {
                return "unknown escape (write \\\", \\\\ or \\xHH)";
            }
            continue;
        }
        char32_t codePoint = 0;
        const size_t taken = DecodeUtf8(line.substr(at), codePoint);
        if (taken == 0 || codePoint == U'\uFFFD') return "malformed UTF-8";
        const auto code = UnicodeToCp437(codePoint);
        if (!code) return CodePointName(codePoint) + " has no code page 437 form";
        if (IsControl(*code)) return "a control byte is written as \\xHH";
        text += char(*code);
        at += taken;
    }
    return "the text has no closing quote";
}

bool IsNameStart(char c) {
    return c >= 'A' && c <= 'Z';
}

bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Parses one non-blank, non-comment line; returns the error.
std::string ParseEntry(std::string_view line, uint16_t& key, std::string& name, std::string& text) {
    size_t at = 0;
    uint32_t number = 0;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9') {
        number = number * 10 + uint32_t(line[at++] - '0');
        if (number > 0xFFFF) return "the key is larger than 65535";
    }
    if (at == 0) return "a line starts with a key (a number)";
    if (at == line.size() || !IsBlank(line[at])) return "a blank follows the key";
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at < line.size() && IsNameStart(line[at])) {
        const size_t start = at;
        while (at < line.size() && IsNameChar(line[at])) ++at;
        name = std::string(line.substr(start, at - start));
        if (at == line.size() || !IsBlank(line[at]))
            return "a name is letters and digits, then a blank";
        while (at < line.size() && IsBlank(line[at])) ++at;
    }
    if (at == line.size() || line[at] != '"') return "the text is written in double quotes";
    key = uint16_t(number);
    return ParseQuoted(line, at, text);
}

}  // namespace

void ParseCatalogueSource(std::string_view source, std::string_view name, CatalogueSource& into) {
    size_t lineNumber = 0;
    while (!source.empty() && into.error.empty()) {
        ++lineNumber;
        const size_t end = source.find('\n');
        std::string_view line = source.substr(0, end);
        source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        size_t first = 0;
        while (first < line.size() && IsBlank(line[first])) ++first;
        if (first == line.size() || line[first] == '#') continue;

        uint16_t key = 0;
        std::string entryName, text;
        std::string error =
            first == 0 ? ParseEntry(line, key, entryName, text) : "a line starts with a key";
        if (error.empty() && !into.texts.emplace(key, std::move(text)).second)
            error = "key " + std::to_string(key) + " is given twice";
        if (error.empty() && !entryName.empty()) {
            for (const auto& [other, taken] : into.names)
                if (taken == entryName) error = "the name " + entryName + " is given twice";
            if (error.empty()) into.names.emplace(key, std::move(entryName));
        }
        if (!error.empty())
            into.error = std::string(name) + ":" + std::to_string(lineNumber) + ": " + error;
    }
}

}  // namespace vx
