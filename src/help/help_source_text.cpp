/*
 * Finds a help source's encoding and text, then uses that encoding to turn single lines into CP437
 * by one of two conversions.
 */
#include "help/help_source_text.h"

#include "platform/cp437.h"
#include "platform/cp437_nearest.h"

namespace vx {

HelpSourceLayout DetectHelpSourceLayout(std::string_view bytes) {
    const TextLayout layout = DetectTextLayout(bytes);
    return {layout.encoding, layout.Text(bytes)};
}

HelpTextLine ConvertHelpSourceLine(std::string_view line, TextEncoding encoding, HelpTextUse use) {
    // Passed through byte for byte, so firstLacking stays empty even for Run.
    if (encoding == TextEncoding::Cp437) return {std::string(line), std::nullopt};
    Cp437Conversion converted =
        use == HelpTextUse::Shown ? Utf8ToCp437Shown(line) : Utf8ToCp437(line);
    return {std::move(converted.text), converted.firstLacking};
}

}  // namespace vx
