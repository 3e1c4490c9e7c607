/*
 * Holds the table of field templates, checks typed counts and builds the sized texts. Counts
 * should pass through ParseFieldCount before they reach SizedFieldTemplate, which sets no upper
 * limit itself.
 */
#include "dialogs/field_templates.h"

#include <algorithm>

namespace vx {
namespace {

// SizedFieldTemplate picks its rule by position (0, 1, 3, 4 and 15), so moving or inserting a row
// means changing that switch too.
constexpr FieldTemplate kTemplates[] = {
    {"_____", FieldSizing::Size},
    {"<A    >", FieldSizing::Size},
    {"<Y>", FieldSizing::None},
    {"###.#", FieldSizing::SizeAndDecimals},
    {"#####", FieldSizing::Size},
    {"<mm/dd/yy>", FieldSizing::None},
    {"<mm/dd>", FieldSizing::None},
    {"<dd/mm/yy>", FieldSizing::None},
    {"<dd/mm>", FieldSizing::None},
    {"<Phonenum>", FieldSizing::None},
    {"<Long distance>", FieldSizing::None},
    {"<Today>", FieldSizing::None},
    {"<Today/yy>", FieldSizing::None},
    {"<Today/yyyy>", FieldSizing::None},
    {"<Idnum>", FieldSizing::None},
    {"<Id   >", FieldSizing::Size},
};

constexpr int kMaxFieldCount = 99;

std::string Repeated(char c, int count) {
    // A negative count gives an empty text; cast directly, it would ask for a huge string.
    return std::string(size_t(std::max(count, 0)), c);
}

}  // namespace

std::span<const FieldTemplate> FieldTemplates() {
    return kTemplates;
}

// Blanks are skipped anywhere, so "1 2" reads as 12, while a third digit is refused.
std::optional<int> ParseFieldCount(std::string_view typed, int least) {
    std::string digits;
    for (const char c : typed) {
        if (c == ' ') continue;
        if (c < '0' || c > '9' || digits.size() == size_t(kFieldCountDigits)) return std::nullopt;
        digits += c;
    }
    if (digits.empty()) return std::nullopt;
    // One or two digits are certain here, so stoi can neither throw nor overflow.
    const int value = std::stoi(digits);
    if (value < least || value > kMaxFieldCount) return std::nullopt;
    return value;
}

std::string SizedFieldTemplate(size_t index, int size, int decimals) {
    if (index >= std::size(kTemplates)) return {};
    const std::string_view text = kTemplates[index].text;
    switch (index) {
        case 0:
        case 4:
            return Repeated(text.front(), size);
        case 1:
            // The size includes the A: 5 gives "<A    >" with four blanks.
            return "<A" + Repeated(' ', size - 1) + ">";
        case 3:
            // Size 3 with 1 decimal gives "###.#"; with 0 decimals the point stays, "###.".
            return Repeated('#', size) + "." + Repeated('#', decimals);
        case 15:
            // The size includes both letters, so 1 and 2 both give "<Id>".
            return "<Id" + Repeated(' ', size - 2) + ">";
        default:
            return std::string(text);
    }
}

}  // namespace vx
