/*
 * Builds the padded hint list once for the built-in contexts and looks up a hint by help context,
 * in that list or, for user commands, in the string table.
 */
#include "shell/shell_hints.h"

#include "catalogue/message_catalogue.h"
#include "common/shell_commands.h"
#include "common/string_utils.h"

namespace vx {

std::vector<std::string> BuildHintTexts() {
    std::vector<std::string> hints;
    hints.reserve(kHintCount);
    // Position is the only link between hint and context: index 33 holds message 215 and serves
    // context 1033.
    for (int i = 0; i < kHintCount; ++i)
        hints.push_back(PadRight(CatalogueText(uint16_t(182 + i)), kHintWidth));
    return hints;
}

std::string HintFor(uint16_t context, const std::vector<std::string>& hints,
                    const CommandTable& commands, const StringTable& strings) {
    if (context >= kFirstHintContext && context < kFirstHintContext + kHintCount) {
        const size_t index = size_t(context - kFirstHintContext);
        // Guards against a list shorter than BuildHintTexts makes.
        return index < hints.size() ? hints[index] : std::string();
    }
    // Unsigned, as the command numbers are: contexts below 2000 find nothing.
    const uint16_t k = uint16_t(context - cmFirstUserCommand);
    // Context 2003 gives k = 3, while 1999 wraps to 65535, beyond the table.
    if (k >= commands.Size()) return {};
    const std::string* text = strings.FindString(commands[k].Name());
    return text ? *text : std::string();
}

}  // namespace vx
