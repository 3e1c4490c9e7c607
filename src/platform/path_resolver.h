// The one resolver between the paths the shell's users write (CP437, '\' or
// '/', drive letters of the drive map, any letter case) and host paths.
// What the shell hands to children or writes into files is the host path.
#pragma once

#include <string>
#include <string_view>

namespace vx {

// A path in host bytes, ready for the system. Kept apart from CP437 text by
// its type, so that neither is passed for the other.
struct HostPath {
    std::string value;

    HostPath() = default;
    explicit HostPath(std::string bytes) : value(std::move(bytes)) {}
    const char* c_str() const { return value.c_str(); }
    bool empty() const { return value.empty(); }
    bool operator==(const HostPath&) const = default;
};

enum class PathLookup {
    Found,        // `host` names an existing entry
    NotFound,     // `host` is where a new file of that name would go
    Ambiguous,    // two case variants and no exact one: not found
    NoSuchDrive,  // the drive letter is not mapped; `host` is empty
};

struct ResolvedPath {
    PathLookup lookup = PathLookup::NotFound;
    HostPath host;
    bool Found() const { return lookup == PathLookup::Found; }
};

// Resolves a CP437 path: separators, drive prefix, then, where the exact name
// does not exist, each component matched without regard to letter case (CP437
// upper-case map; an exact match wins; two matches and no exact one count as
// not found). A listed name shown with '?' for a character CP437 lacks
// matches by that form, so the host path gets its real bytes. A relative path
// stays relative. NUL (last component, any case) is the null device when its
// directory exists. When not found, `host` keeps the resolved part and the
// rest as written: for a file created under a computed name, an existing case
// variant is therefore the one written.
ResolvedPath ResolvePath(std::string_view path);

// `name` (host bytes) inside `directory`: the exact entry, else its one case
// variant, else the name as given (NotFound or Ambiguous).
ResolvedPath ResolveHostChild(const HostPath& directory, std::string_view name);

// Joins without doubling separators; an empty directory means the current one.
HostPath JoinHostPath(const HostPath& directory, std::string_view name);

// A host path as CP437 text for display (never to be resolved back: it may
// hold '?' for characters that code page 437 lacks).
std::string DisplayPath(const HostPath& path);

}  // namespace vx
