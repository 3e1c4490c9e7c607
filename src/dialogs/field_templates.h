// The suite's field templates, offered for insertion into a questionnaire
// text; some are sized after the choice.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vx {

// What is asked after a template was chosen.
enum class FieldSizing : uint8_t { None, Size, SizeAndDecimals };

struct FieldTemplate {
    std::string_view text;
    FieldSizing sizing;
};

// The sixteen templates in list order.
std::span<const FieldTemplate> FieldTemplates();

// Sizes and numbers of decimals are typed in a box of two characters.
inline constexpr int kFieldCountDigits = 2;
inline constexpr int kMinFieldSize = 1;
inline constexpr int kMinFieldDecimals = 0;

// A typed count: blanks removed, one or two decimal digits from `least` to
// 99; nullopt for anything else (a sign, a letter, nothing).
std::optional<int> ParseFieldCount(std::string_view typed, int least);

// The finished text of template `index` for a size (and decimals) of 1-99;
// a template without sizing ignores them.
std::string SizedFieldTemplate(size_t index, int size, int decimals);

}  // namespace vx
