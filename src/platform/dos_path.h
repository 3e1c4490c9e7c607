// Shapes of paths as the shell writes them: CP437 text in which '\' and '/'
// are both separators and "X:" names a drive of the drive map. Everything
// here is lexical: nothing asks the file system. The directory end that DOS
// writes as '\' comes out as '/'.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

bool IsPathSeparator(char c);

// The non-empty components between separators (a drive prefix, if any, is
// part of the first one: strip it first).
std::vector<std::string_view> PathComponents(std::string_view path);

// 'C' for "C:..." or "c:..." (upper-cased); nullopt without a drive prefix.
std::optional<char> DriveLetterOf(std::string_view path);

// Absolute: starts with a separator or with a drive prefix ("C:x" counts, as
// each drive's current directory is its root). Relative: every other path.
bool IsAbsolutePath(std::string_view path);
bool IsRelativePath(std::string_view path);

// A root: "/", "\", "C:", "C:\", "C:/" (repeated separators allowed).
bool IsRootPath(std::string_view path);
// The root a path starts from ("C:/" or "/"); empty for a relative path.
std::string RootOfPath(std::string_view path);

struct PathParts {
    std::string directory;  // with its trailing '/', or empty
    std::string name;       // last component without its extension
    std::string extension;  // from the last '.' of the last component, dot included
};
// A '.' counts only in the last component: "a.b/c" has no extension.
PathParts SplitPath(std::string_view path);
std::string JoinPathParts(const PathParts& parts);

// Full path of `path` against `currentDirectory` (an absolute path): "." and
// ".." are folded (never above the root), separators become '/', a trailing
// separator stays. Letter case is kept.
std::string ExpandPath(std::string_view path, std::string_view currentDirectory);

// Drops a trailing separator unless the path is a root.
std::string WithoutTrailingSeparator(std::string_view path);
// Appends '/' unless the path already ends with a separator.
std::string WithTrailingSeparator(std::string_view path);

// True when the path holds '*' or '?'.
bool HasWildcards(std::string_view path);

// True when the last component is NUL (any case): the null device.
bool NamesNullDevice(std::string_view path);

}  // namespace vx
