/*
 * Expands macros in place, in two passes over the same text: slots and password first, then
 * environment variables. Each pass owns an Expander, asks it whether a macro is blocked at the
 * current position, and lets it make the replacement. The Expander remembers where inserted texts
 * end, which stops a macro from expanding inside itself, and keeps the optional per-byte flags in
 * step with the text.
 */
#include "exec/macro_expansion.h"

#include <vector>

#include "platform/cp437.h"
#include "platform/short_string.h"

namespace vx {
namespace {

// The text one substitution inserted, while the scan is inside it: the same
// macro is not expanded there again.
struct Insertion {
    std::string key;
    // One past the last inserted byte; Replace moves it when text inside the insertion changes
    // length.
    std::size_t end;
};

class Expander {
  public:
    Expander(std::string& text, bool overlay, std::vector<bool>* inserted)
        : text_(text), overlay_(overlay), inserted_(inserted) {}

    // Insertions that end at or before `at` are forgotten for good, so callers must never move
    // backwards. If G1 holds a%G1, expanding %G1 at 0 records an end of 4, and the %G1 now at 1 is
    // blocked.
    bool Blocked(std::size_t at, const std::string& key) {
        std::erase_if(active_, [at](const Insertion& i) { return i.end <= at; });
        for (const Insertion& insertion : active_) {
            if (insertion.key == key) return true;
        }
        return false;
    }

    bool BudgetLeft() const { return substitutions_ < kMaxSubstitutions; }

    // Replaces `count` characters at `at` by `value`. A covering value in
    // overlay mode also replaces as many further characters as it has; the
    // password never covers.
    void Replace(std::size_t at, std::size_t count, std::string_view value, std::string key,
                 bool covers = true) {
        ++substitutions_;
        if (overlay_ && covers) count += value.size();
        // The string would limit the count by itself, but the flag iterators and delta below need
        // the number of characters really removed.
        count = std::min(count, text_.size() - at);
        text_.replace(at, count, value);
        if (inserted_) {
            const auto from = inserted_->begin() + std::ptrdiff_t(at);
            inserted_->insert(inserted_->erase(from, from + std::ptrdiff_t(count)), value.size(),
                              true);
        }
        const std::ptrdiff_t delta = std::ptrdiff_t(value.size()) - std::ptrdiff_t(count);
        for (Insertion& insertion : active_) {
            if (insertion.end > at) {
                // If an insertion ends at 10 and 3 characters inside it become 7, its end moves to
                // 14. In overlay mode the removed stretch can reach beyond the insertion, so the
                // end is held at `at` or later.
                insertion.end = std::size_t(std::max<std::ptrdiff_t>(
                    std::ptrdiff_t(at), std::ptrdiff_t(insertion.end) + delta));
            }
        }
        active_.push_back({std::move(key), at + value.size()});
        if (overlay_ && text_.size() > kShortStringMax) text_ = CutToShort(text_);
        if (inserted_) inserted_->resize(text_.size());
    }

  private:
    std::string& text_;
    bool overlay_;
    std::vector<bool>* inserted_;
    std::vector<Insertion> active_;
    int substitutions_ = 0;
};

void SlotPass(std::string& text, bool overlay, bool allowPassword, const MacroSources& sources,
              std::vector<bool>* inserted) {
    Expander expander(text, overlay, inserted);
    for (std::size_t i = 0; i + 1 < text.size() && expander.BudgetLeft(); ++i) {
        if (text[i] != '%') continue;
        const char kind = char(Cp437UpperCase(uint8_t(text[i + 1])));
        const char digit = i + 2 < text.size() ? text[i + 2] : '\0';
        if (IsSlotDigit(digit)) {
            const std::optional<std::string> value = SlotMacroValue(kind, digit, sources);
            const std::string key{kind, digit};
            // An unknown letter or a blocked macro stays in the text as written.
            if (value && !expander.Blocked(i, key)) expander.Replace(i, 3, *value, key);
        } else if (allowPassword && IsPasswordMacroAt(text, i + 1) &&
                   !expander.Blocked(i, "PASSWORD")) {
            const std::string password = sources.plainPassword ? sources.plainPassword() : "";
            expander.Replace(i, 9, password, "PASSWORD", false);
        }
    }
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

void EnvironmentPass(std::string& text, bool overlay, const MacroSources& sources,
                     std::vector<bool>* inserted) {
    Expander expander(text, overlay, inserted);
    std::size_t i = 0;
    while (i + 1 < text.size() && expander.BudgetLeft()) {
        const char next = text[i + 1];
        // Leaves %1 and %% to the command interpreter. The look back at the previous character
        // also protects the second percent sign, so %%PATH% stays whole.
        if (text[i] != '%' || IsDigit(next) || next == '%' || (i > 0 && text[i - 1] == '%')) {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < text.size() && text[j] != '%' && text[j] != ' ' && text[j] != '\t') ++j;
        // A blank or the end of the text came before a closing percent sign. In 50% of %HOME% the
        // first sign is passed over this way and HOME is still found.
        if (j >= text.size() || text[j] != '%') {
            i = j + 1;
            continue;
        }
        const std::string name = text.substr(i + 1, j - i - 1);
        if (expander.Blocked(i, name)) {
            i = j + 1;
            continue;
        }
        const std::optional<std::string> value =
            sources.environment ? sources.environment(name) : std::nullopt;
        // The position does not advance, so the value is examined from its first character;
        // Blocked and the budget are what end the loop. An unknown name is replaced by nothing.
        expander.Replace(i, j - i + 1, value.value_or(""), name);
    }
}

}  // namespace

std::optional<std::string> SlotMacroValue(char kind, char digit, const MacroSources& sources) {
    if (!IsSlotDigit(digit)) return std::nullopt;
    const int d = digit - '0';
    std::string value;
    if ((kind == 'G' || kind == 'g') && sources.globals != nullptr) {
        value = (*sources.globals)[d];
    } else if ((kind == 'P' || kind == 'p') && sources.params != nullptr) {
        value = (*sources.params)[d].value;
    } else {
        return std::nullopt;
    }
    // An empty value makes the macro vanish from the text, unlike nullopt, which leaves it
    // standing.
    if (value == kNoValue) value.clear();
    return value;
}

bool IsPasswordMacroAt(std::string_view text, std::size_t at) {
    // The length test comes first because substr throws when `at` lies beyond the end.
    return at + 8 <= text.size() && Cp437UpperCase(text.substr(at, 8)) == "PASSWORD";
}

void ExpandMacros(std::string& text, bool overlay, bool allowPassword, const MacroSources& sources,
                  std::vector<bool>* inserted) {
    if (inserted) inserted->assign(text.size(), false);
    SlotPass(text, overlay, allowPassword, sources, inserted);
    // Works on the result of the slot pass, so an environment macro that a slot value brought in
    // can be expanded as well.
    EnvironmentPass(text, overlay, sources, inserted);
}

// OUT%1.TXT with the first result A becomes OUTA.TXT; a percent sign at the very end is replaced
// alone.
std::string SubstituteResult(std::string_view target, std::string_view firstResult,
                             const std::vector<bool>& fromValue) {
    std::string name(target);
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '%' || (i < fromValue.size() && fromValue[i])) continue;
        name.replace(i, std::min<std::size_t>(2, name.size() - i), firstResult);
        // Only one replacement is made; after it the flags would no longer line up with the name.
        break;
    }
    return name;
}

}  // namespace vx
