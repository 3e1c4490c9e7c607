/*
 * Finds the first occurrence of a byte pattern in a store whose text comes as separate runs.
 * FindForward() builds one Matcher and has it scan each run from forEachSpan(), preceded by a
 * short seam that joins the end of the earlier text to the beginning of the run. Candidates pass
 * through accept(), which applies the whole-word rule, and the first one accepted ends both the
 * scan and the walk. Since a seam is scanned before its run, candidates arrive in rising order of
 * position.
 */
#include "editor/text_search.h"

#include <array>
#include <cstring>
#include <string>

#include "editor/text_navigation.h"

namespace vx {
namespace {

uint8_t Fold(uint8_t c) {
    return c >= 'a' && c <= 'z' ? uint8_t(c - 32) : c;
}

// Boyer-Moore-Horspool over one contiguous run, with the fold applied to
// both sides when the search ignores case.
class Matcher {
  public:
    Matcher(std::string_view pattern, bool caseSensitive)
        : pattern_(pattern), folding_(!caseSensitive) {
        if (folding_)
            for (char& c : pattern_) c = char(Fold(uint8_t(c)));
        const size_t m = pattern_.size();
        shift_.fill(m);
        // The last byte is left out, so no shift is ever 0 and scan() always advances. For "ABCA"
        // the shifts are A 3, B 2, C 1 and 4 for any other byte.
        for (size_t i = 0; i + 1 < m; ++i) {
            const uint8_t c = uint8_t(pattern_[i]);
            shift_[c] = m - 1 - i;
            // The lower-case twin gets the same shift, so scan() can index the table with the raw
            // text byte.
            if (folding_ && c >= 'A' && c <= 'Z') shift_[c + 32] = m - 1 - i;
        }
    }
    size_t length() const { return pattern_.size(); }

    // Offsets of matches in `run` from `start` on, to `report` until it
    // returns false; returns false then.
    template <class Report>
    bool scan(std::string_view run, size_t start, const Report& report) const {
        const size_t m = pattern_.size();
        const auto* bytes = reinterpret_cast<const uint8_t*>(run.data());
        const auto* pat = reinterpret_cast<const uint8_t*>(pattern_.data());
        // Needs a pattern of at least one byte; FindForward() returns earlier for an empty one.
        const uint8_t last = pat[m - 1];
        for (size_t i = start; i + m <= run.size();) {
            const uint8_t c = bytes[i + m - 1];
            if ((folding_ ? Fold(c) : c) == last && equalAt(bytes + i, pat, m - 1) && !report(i))
                return false;
            // Also taken after a match that `report` turned down, so overlapping candidates are
            // still found: for "AA" the shift on A is 1.
            i += shift_[c];
        }
        return true;
    }

  private:
    bool equalAt(const uint8_t* a, const uint8_t* b, size_t n) const {
        if (!folding_) return std::memcmp(a, b, n) == 0;
        for (size_t k = 0; k < n; ++k)
            if (Fold(a[k]) != b[k]) return false;
        return true;
    }

    std::string pattern_;
    bool folding_;
    std::array<size_t, 256> shift_{};
};

}  // namespace

std::optional<TextPos> FindForward(const TextStore& text, TextPos from, std::string_view pattern,
                                   const SearchSpec& spec) {
    if (from < 0 || from > text.size()) return std::nullopt;
    if (pattern.empty()) {
        if (spec.caseSensitive) return std::nullopt;
        return from;
    }
    const Matcher matcher(pattern, spec.caseSensitive);
    const size_t m = matcher.length();
    const auto accept = [&](TextPos at) {
        if (!spec.wholeWords) return true;
        // Neighbours are read from the store, not from the run, so a word character across a run
        // boundary counts too. The start and end of the text count as word edges.
        if (at > 0 && IsWordChar(text.at(at - 1))) return false;
        const TextPos end = at + TextPos(m);
        return !(end < text.size() && IsWordChar(text.at(end)));
    };
    std::optional<TextPos> found;
    const auto reportFrom = [&](TextPos base) {
        // `base` is captured by value because this lambda outlives the call that makes it.
        // Returning true means "rejected, keep scanning".
        return [&, base](size_t offset) {
            if (!accept(base + TextPos(offset))) return true;
            found = base + TextPos(offset);
            return false;
        };
    };
    // A match that straddles two runs starts in `tail`, the last m - 1
    // bytes seen before the run.
    std::string tail;
    text.forEachSpan(from, [&](std::string_view run, TextPos runStart) {
        const TextPos tailStart = runStart - TextPos(tail.size());
        if (!tail.empty()) {
            std::string seam = tail;
            // With m = 3, a tail "ab" and a run "cde", the seam is "abcd". Neither the tail nor
            // the added part can hold a whole match, so a seam match always crosses the boundary.
            seam.append(run.substr(0, std::min(run.size(), m - 1)));
            const auto report = reportFrom(tailStart);
            if (!matcher.scan(seam, 0, [&](size_t offset) {
                    return offset >= tail.size() || report(offset);
                }))
                return false;
        }
        if (!matcher.scan(run, 0, reportFrom(runStart))) return false;
        tail.append(run.substr(run.size() > m - 1 ? run.size() - (m - 1) : 0));
        // Runs shorter than m - 1 build the tail up together: with m = 5, "abcd" and a run "ef"
        // leave "cdef".
        if (tail.size() > m - 1) tail.erase(0, tail.size() - (m - 1));
        return true;
    });
    return found;
}

}  // namespace vx
