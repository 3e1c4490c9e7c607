/*
 * Works on path text alone, and every later step rests on two scanners: one measures the root
 * prefix, the other finds where the last component begins. Splitting, null-device detection and
 * root tests use these offsets, while expansion strips the root, breaks the rest into views, folds
 * them and writes a fresh string with '/'. The component views point into the caller's text, so
 * that text must outlive them.
 */
#include "platform/dos_path.h"

#include <vector>

#include "platform/cp437.h"

namespace vx {
namespace {

// Counts the drive prefix plus every separator after it: "C:\\x" with two separators gives 4,
// "//a" gives 2 and "a/b" gives 0.
size_t RootLength(std::string_view path) {
    size_t length = DriveLetterOf(path) ? 2 : 0;
    while (length < path.size() && IsPathSeparator(path[length])) ++length;
    return length;
}

size_t LastComponentStart(std::string_view path) {
    size_t start = path.size();
    while (start > 0 && !IsPathSeparator(path[start - 1])) --start;
    // A drive prefix never belongs to the last component: for "C:x" the backward scan runs to 0
    // and is raised to 2, so the component is "x".
    const size_t root = DriveLetterOf(path) ? 2 : 0;
    return start < root ? root : start;
}

}  // namespace

bool IsPathSeparator(char c) {
    return c == '/' || c == '\\';
}

std::vector<std::string_view> PathComponents(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // The index runs one past the end so that the final component is closed like the others; the
    // size test comes first to keep path[i] in range.
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || IsPathSeparator(path[i])) {
            if (i > start) parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

std::optional<char> DriveLetterOf(std::string_view path) {
    if (path.size() < 2 || path[1] != ':') return std::nullopt;
    const char c = path[0];
    if (c >= 'a' && c <= 'z') return char(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return c;
    return std::nullopt;
}

bool IsAbsolutePath(std::string_view path) {
    return DriveLetterOf(path) || (!path.empty() && IsPathSeparator(path[0]));
}

bool IsRelativePath(std::string_view path) {
    return !IsAbsolutePath(path);
}

bool IsRootPath(std::string_view path) {
    return IsAbsolutePath(path) && RootLength(path) == path.size();
}

std::string RootOfPath(std::string_view path) {
    if (const auto drive = DriveLetterOf(path)) return std::string{*drive, ':', '/'};
    return IsAbsolutePath(path) ? "/" : "";
}

PathParts SplitPath(std::string_view path) {
    const size_t start = LastComponentStart(path);
    PathParts parts;
    for (const char c : path.substr(0, start)) parts.directory += IsPathSeparator(c) ? '/' : c;
    const std::string_view last = path.substr(start);
    // The last dot decides, even a leading one: "a.tar.gz" splits into "a.tar" and ".gz", while
    // ".profile" has an empty name and the extension ".profile". Without a dot, npos makes the
    // whole component the name.
    const size_t dot = last.rfind('.');
    parts.name = std::string(last.substr(0, dot));
    if (dot != std::string_view::npos) parts.extension = std::string(last.substr(dot));
    return parts;
}

std::string JoinPathParts(const PathParts& parts) {
    return parts.directory + parts.name + parts.extension;
}

std::string ExpandPath(std::string_view path, std::string_view currentDirectory) {
    std::string base;
    std::vector<std::string_view> parts;
    if (IsAbsolutePath(path)) {
        base = RootOfPath(path);
        parts = PathComponents(path.substr(RootLength(path)));
    } else {
        // An empty current directory gives an empty base, so the result then stays relative.
        base = RootOfPath(currentDirectory);
        parts = PathComponents(currentDirectory.substr(RootLength(currentDirectory)));
        for (const auto part : PathComponents(path)) parts.push_back(part);
    }
    std::vector<std::string_view> folded;
    for (const auto part : parts) {
        if (part == ".") continue;
        if (part == "..") {
            // With nothing left to pop, ".." is dropped, so "/../a" becomes "/a".
            if (!folded.empty()) folded.pop_back();
            continue;
        }
        folded.push_back(part);
    }
    std::string result = base;
    for (size_t i = 0; i < folded.size(); ++i) {
        if (i > 0) result += '/';
        result += folded[i];
    }
    // An empty path stands for the current directory itself and gets the closing '/'. When
    // everything folded away, the base already ends in one and a second is not added.
    const bool trailing = path.empty() ? true : IsPathSeparator(path.back());
    if (trailing && !folded.empty()) result += '/';
    return result;
}

std::string WithoutTrailingSeparator(std::string_view path) {
    // The root test runs on each pass, so "a//" shrinks to "a" while "C:\" is left whole instead
    // of turning into "C:".
    while (!path.empty() && IsPathSeparator(path.back()) && !IsRootPath(path)) {
        path.remove_suffix(1);
    }
    return std::string(path);
}

std::string WithTrailingSeparator(std::string_view path) {
    if (!path.empty() && IsPathSeparator(path.back())) return std::string(path);
    return std::string(path) + '/';
}

bool HasWildcards(std::string_view path) {
    return path.find_first_of("*?") != std::string_view::npos;
}

bool NamesNullDevice(std::string_view path) {
    return Cp437UpperCase(path.substr(LastComponentStart(path))) == "NUL";
}

}  // namespace vx
