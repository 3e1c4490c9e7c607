// The topic list of a help file (.LST beside it): two header lines, then one
// entry a line, whose last six characters (blanks ignored) are its context.
// Entries are sorted without regard to letter case (CP437 upper case, bytes
// as tie-break), the order the list's type-ahead searches in; an entry equal
// to an earlier one is dropped, and so is one whose context is no number a
// help file can hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

struct TopicList {
    std::vector<std::string> entries;  // sorted, CP437
    int lineCount = 0;                 // lines after the header, empty ones included
    std::size_t longest = 0;           // of those lines
};

TopicList ParseTopicList(std::string_view bytes);

// The context an entry names; nullopt beyond 65,535.
std::optional<uint16_t> TopicListContext(std::string_view entry);

// The list's order: upper-cased first, bytes as tie-break.
int CompareTopicEntries(std::string_view a, std::string_view b);

// Runs the topic-list dialog of the help file's .LST; the chosen context, or
// nullopt (no list, fewer than two entries, cancelled).
std::optional<uint16_t> RunTopicListDialog(std::string_view helpFile);

}  // namespace vx
