// The editor's search: forwards from a position to the end of the text,
// never wrapping, exact or folding 'a'-'z' to 'A'-'Z' only, optionally
// rejecting matches that touch a word character.
#pragma once

#include <optional>
#include <string_view>

#include "editor/text_store.h"

namespace vx {

struct SearchSpec {
    bool caseSensitive = false;
    bool wholeWords = false;
};

// Start of the first match at or after `from`. An empty pattern is found at
// `from` by the folding comparison and never by the exact one.
std::optional<TextPos> FindForward(const TextStore& text, TextPos from, std::string_view pattern,
                                   const SearchSpec& spec);

}  // namespace vx
