// Nearest code page 437 forms of characters the code page lacks, for text
// that is only shown (captions, hints, titles, help topics, the viewer):
// À -> A, œ -> oe, ’ -> ', “ ” -> ", – — -> -, … -> ..., € -> EUR. Text that
// is run or names a file never goes through here: it is refused instead.
#pragma once

#include <string>
#include <string_view>

#include "platform/cp437.h"

namespace vx {

enum class ShownForm {
    Nearest,       // the nearest form, of any length; '?' when there is none
    OneCharacter,  // always one character, where columns matter (.SCR pictures):
                   // a form of one character, else '?'
};

// The nearest form of a code point that CP437 lacks (as Utf8ToCp437 counts
// lacking), or "" when there is none.
std::string_view NearestCp437Form(char32_t codePoint);

// UTF-8 as CP437 for showing: each lacking character becomes its nearest
// form. `lossless` and `firstLacking` tell what was replaced.
Cp437Conversion Utf8ToCp437Shown(std::string_view utf8, ShownForm form = ShownForm::Nearest);

}  // namespace vx
