// The search that the editor and the viewer share: a text found exactly
// or folding 'a'-'z' to 'A'-'Z' only, over contiguous runs of bytes
// (Boyer-Moore-Horspool), and the word characters that whole-word
// matches may not touch.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

// '0'-'9', 'A'-'Z', '_', 'a'-'z'; letters above 127 are not word characters.
bool IsWordChar(uint8_t c);

class TextMatcher {
  public:
    // `pattern` is not empty.
    TextMatcher(std::string_view pattern, bool caseSensitive);
    size_t length() const { return pattern_.size(); }

    // Offsets of matches in `run` from `start` on, to `report` until it
    // returns false; returns false then.
    template <class Report>
    bool scan(std::string_view run, size_t start, const Report& report) const {
        const size_t m = pattern_.size();
        const auto* bytes = reinterpret_cast<const uint8_t*>(run.data());
        const auto* pat = reinterpret_cast<const uint8_t*>(pattern_.data());
        const uint8_t last = pat[m - 1];
        for (size_t i = start; i + m <= run.size();) {
            const uint8_t c = bytes[i + m - 1];
            if ((folding_ ? Fold(c) : c) == last && equalAt(bytes + i, pat, m - 1) && !report(i))
                return false;
            i += shift_[c];
        }
        return true;
    }

  private:
    static uint8_t Fold(uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 32) : c; }
    bool equalAt(const uint8_t* a, const uint8_t* b, size_t n) const;

    std::string pattern_;
    bool folding_;
    std::array<size_t, 256> shift_{};
};

}  // namespace vx
