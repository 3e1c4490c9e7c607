// How the text of a help source becomes code page 437. A source that is
// valid UTF-8 with multi-byte sequences is UTF-8 (a byte-order mark is
// skipped); any other source is CP437, taken as bytes. Characters CP437
// lacks (the glyphs of control codes count as lacking, so that a ♪ never
// becomes a line break) are shown in a near form in text that is only shown,
// and refused in text that is run or names a file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/text_file.h"

namespace vx {

struct HelpSourceLayout {
    TextEncoding encoding = TextEncoding::Cp437;
    std::string_view text;  // the bytes after any byte-order mark
};
HelpSourceLayout DetectHelpSourceLayout(std::string_view bytes);

enum class HelpTextUse {
    Shown,  // topic and pop-up text
    Run,    // command-topic lines, file-link texts, names
};

struct HelpTextLine {
    std::string text;                      // CP437, near forms in shown text
    std::optional<char32_t> firstLacking;  // the first character CP437 lacks
};
// One line of the source (no line end) in CP437: with HelpTextUse::Run,
// `text` is not to be used when `firstLacking` is set.
HelpTextLine ConvertHelpSourceLine(std::string_view line, TextEncoding encoding, HelpTextUse use);

}  // namespace vx
