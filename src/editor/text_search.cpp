/*
 * Scans the text run by run, as the store keeps it in pieces, and carries along the last bytes
 * seen to catch matches across a border. Candidates go through the whole-word test, and the first
 * accepted one stops the walk.
 */
#include "editor/text_search.h"

#include <string>

#include "common/text_matcher.h"

namespace vx {

std::optional<TextPos> FindForward(const TextStore& text, TextPos from, std::string_view pattern,
                                   const SearchSpec& spec) {
    if (from < 0 || from > text.size()) return std::nullopt;
    if (pattern.empty()) {
        if (spec.caseSensitive) return std::nullopt;
        return from;
    }
    const TextMatcher matcher(pattern, spec.caseSensitive);
    const size_t m = matcher.length();
    const auto accept = [&](TextPos at) {
        if (!spec.wholeWords) return true;
        // Reads the text itself, so a word character just before from also rejects a match at
        // from.
        if (at > 0 && IsWordChar(text.at(at - 1))) return false;
        const TextPos end = at + TextPos(m);
        return !(end < text.size() && IsWordChar(text.at(end)));
    };
    std::optional<TextPos> found;
    const auto reportFrom = [&](TextPos base) {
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
        // With pattern abc and runs xxab and cd, the tail is ab and the seam abcd; the match at
        // offset 0 becomes position 2. The seam comes first because its matches start earlier;
        // those starting in the run are left to the scan below.
        if (!tail.empty()) {
            std::string seam = tail;
            seam.append(run.substr(0, std::min(run.size(), m - 1)));
            const auto report = reportFrom(tailStart);
            if (!matcher.scan(seam, 0, [&](size_t offset) {
                    return offset >= tail.size() || report(offset);
                }))
                return false;
        }
        if (!matcher.scan(run, 0, reportFrom(runStart))) return false;
        // Short runs add up here: the runs a, b and cd still give abcd.
        tail.append(run.substr(run.size() > m - 1 ? run.size() - (m - 1) : 0));
        if (tail.size() > m - 1) tail.erase(0, tail.size() - (m - 1));
        return true;
    });
    return found;
}

}  // namespace vx
