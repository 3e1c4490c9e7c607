/*
 * Matches file names against DOS patterns by upper-casing both, splitting each at its last dot and
 * running a glob on the two halves separately. Without a dot in the pattern, a single glob covers
 * the whole name.
 */
#include "platform/wildcard.h"

#include <string>

#include "platform/cp437.h"

namespace vx {
namespace {

// Glob of '*' and '?' over upper-cased text; iterative with one backtrack
// point, so no pattern can make it slow.
bool Glob(std::string_view pattern, std::string_view text) {
    // `starP` is the last '*' seen and `starT` the text position where its run ends. On a mismatch
    // the run grows by one character and matching resumes after the star: for A*B on AXBYB, the
    // first B fits but text remains, so the star grows until the last B ends the match.
    size_t p = 0, t = 0;
    size_t starP = std::string_view::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starT = t;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool AllStars(std::string_view text) {
    return !text.empty() && text.find_first_not_of('*') == std::string_view::npos;
}

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
    const std::string upperPattern = Cp437UpperCase(pattern);
    const std::string upperName = Cp437UpperCase(name);
    const size_t patternDot = upperPattern.rfind('.');
    if (patternDot == std::string::npos) return Glob(upperPattern, upperName);

    const std::string_view patternName = std::string_view(upperPattern).substr(0, patternDot);
    const std::string_view patternExt = std::string_view(upperPattern).substr(patternDot + 1);
    const size_t nameDot = upperName.rfind('.');
    if (nameDot == std::string::npos) {
        // README has no extension to compare, so *.* accepts it through AllStars, while *.TXT and
        // *.? do not.
        return (patternExt.empty() || AllStars(patternExt)) && Glob(patternName, upperName);
    }
    const std::string_view nameName = std::string_view(upperName).substr(0, nameDot);
    const std::string_view nameExt = std::string_view(upperName).substr(nameDot + 1);
    return Glob(patternName, nameName) && Glob(patternExt, nameExt);
}

}  // namespace vx
