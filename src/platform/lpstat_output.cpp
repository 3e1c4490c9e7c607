/*
 * Reads lpstat's answers line by line through views on the output. Both parsers pass a callback to
 * one line walker, which stops at the first line the callback accepts. Other lines are skipped,
 * and without a match the result keeps its initial value.
 */
#include "platform/lpstat_output.h"

#include <algorithm>

namespace vx {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Calls `line` for each line until it returns true.
template <typename F>
bool AnyLine(std::string_view text, F&& line) {
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        if (line(text.substr(0, end))) return true;
        // Without a newline, end is the size of the text. The min keeps the removal within the
        // view and empties it, which ends the loop.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return false;
}

// The word at the front of `text`, up to a blank.
std::string_view FirstWord(std::string_view text) {
    std::size_t end = 0;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    return text.substr(0, end);
}

}  // namespace

std::optional<std::string> ParseLpstatDefault(std::string_view output) {
    constexpr std::string_view kLead = "system default destination: ";
    std::optional<std::string> name;
    AnyLine(output, [&](std::string_view line) {
        if (!line.starts_with(kLead)) return false;
        const std::string_view word = FirstWord(line.substr(kLead.size()));
        // A lead with no name behind it still ends the search, and the result stays nullopt.
        if (!word.empty()) name = std::string(word);
        return true;
    });
    return name;
}

CupsQueueState ParseLpstatPrinter(std::string_view output, std::string_view name) {
    CupsQueueState state = CupsQueueState::unknown;
    // An empty name would be a prefix of anything.
    if (name.empty()) return state;
    AnyLine(output, [&](std::string_view line) {
        constexpr std::string_view kLead = "printer ";
        if (!line.starts_with(kLead)) return false;
        line.remove_prefix(kLead.size());
        // The blank after the name keeps "lp" from matching the line of "lp2". The size is tested
        // first, as the index would otherwise run past the end.
        if (!line.starts_with(name) || line.size() == name.size() || line[name.size()] != ' ')
            return false;
        const std::string_view word = FirstWord(line.substr(name.size() + 1));
        if (word == "disabled") {
            state = CupsQueueState::disabled;
        } else if (word == "is" || word == "now") {
            state = CupsQueueState::enabled;
        } else {
            return false;
        }
        return true;
    });
    return state;
}

}  // namespace vx
