/*
 * Splits a typed file specification into a name and a line number, working from the right end. The
 * option is cut first, then the last word is tried as a number; when that fails the remaining text
 * is the name.
 */
#include "editor/editor_file_spec.h"

#include <limits>

namespace vx {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool AllDigits(std::string_view word) {
    if (word.empty()) return false;
    for (char c : word)
        if (c < '0' || c > '9') return false;
    return true;
}

// Saturates: a line past the end goes to the last line anyway.
int64_t LineNumberOf(std::string_view digits) {
    // A tenth of the range, less ten, leaves room for one more digit before the check below.
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max() / 10 - 10;
    int64_t value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        if (value > kMax) return kMax;
    }
    return value;
}

}  // namespace

EditorFileSpec ParseEditorFileSpec(std::string_view text,
                                   const std::function<bool(std::string_view)>& exists) {
    text = TrimRight(text);
    // A trailing option stands after a blank: a path's own slashes stay.
    const size_t blank = text.find_last_of(" \t");
    if (blank != std::string_view::npos && blank + 1 < text.size() && text[blank + 1] == '/')
        text = TrimRight(text.substr(0, blank));
    EditorFileSpec spec{std::string(text), 0};
    const size_t last = text.find_last_of(" \t");
    if (last == std::string_view::npos) return spec;
    const std::string_view word = text.substr(last + 1);
    const std::string_view name = TrimRight(text.substr(0, last));
    // `exists` is asked last, and only when digits follow a name.
    if (!AllDigits(word) || name.empty() || (exists && exists(text))) return spec;
    spec.name = std::string(name);
    spec.line = LineNumberOf(word);
    return spec;
}

}  // namespace vx
