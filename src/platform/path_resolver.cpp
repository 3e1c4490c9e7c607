/*
 * Turns a CP437 path into a host path in up to two passes. ResolvePath picks the base from a
 * drive, a leading separator or neither, then tries the exact spelling with one lstat. When that
 * misses, WalkComponents goes through the parts in order and lets ResolveHostChild look for a case
 * variant in each directory. A path that names the null device takes its own branch, where just
 * the directory is walked.
 */
#include "platform/path_resolver.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <vector>

#include "platform/cp437.h"
#include "platform/dos_path.h"
#include "platform/drive_map.h"
#include "platform/host_charset.h"
#include "platform/path_fence.h"

namespace vx {
namespace {

constexpr const char* kNullDevice = "/dev/null";

// lstat does not follow links, so a dangling link still counts as an existing entry.
bool EntryExists(const HostPath& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool IsDirectory(const HostPath& path) {
    struct stat info {};
    return ::stat(path.empty() ? "." : path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The wanted name and the names read from disk both pass through this fold, so "ReadMe" and
// "README" share one key.
std::string MatchKey(std::string_view hostName) {
    return Cp437UpperCase(HostToCp437(hostName).text);
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// Entries of `directory` whose CP437 upper-case form equals `key`.
std::vector<std::string> CaseVariants(const HostPath& directory, const std::string& key) {
    std::vector<std::string> variants;
    std::unique_ptr<DIR, DirCloser> dir(FencedOpendir(directory.empty() ? "." : directory.c_str()));
    if (!dir) return variants;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (MatchKey(name) == key) variants.emplace_back(name);
    }
    return variants;
}

// `current` grows by the spelling found on disk: with "Docs/A.txt" present, "docs/a.txt" comes out
// as "Docs/A.txt".
ResolvedPath WalkComponents(HostPath current, const std::vector<std::string_view>& parts) {
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string name = Cp437ToHost(parts[i]);
        // These two are joined as they stand, without a lookup; CaseVariants would skip them.
        const ResolvedPath step = name == "." || name == ".."
                                      ? ResolvedPath{PathLookup::Found, JoinHostPath(current, name)}
                                      : ResolveHostChild(current, name);
        current = step.host;
        if (!step.Found()) {
            // Nothing below a missing or ambiguous part can be looked up, so the remaining parts
            // are only converted and appended.
            for (size_t rest = i + 1; rest < parts.size(); ++rest) {
                current = JoinHostPath(current, Cp437ToHost(parts[rest]));
            }
            return {step.lookup, current};
        }
    }
    return {PathLookup::Found, current};
}

// "C:\.." is C:\ as in DOS: a drive path never climbs above its root.
std::vector<std::string_view> FoldedWithinRoot(const std::vector<std::string_view>& parts) {
    // The folding is done on the text alone, before any lookup: "a\..\..\b" leaves just "b".
    std::vector<std::string_view> folded;
    for (const auto part : parts) {
        if (part == ".") continue;
        if (part != "..") {
            folded.push_back(part);
        } else if (!folded.empty()) {
            folded.pop_back();
        }
    }
    return folded;
}

}  // namespace

HostPath JoinHostPath(const HostPath& directory, std::string_view name) {
    if (directory.empty()) return HostPath(std::string(name));
    if (directory.value.back() == '/') return HostPath(directory.value + std::string(name));
    return HostPath(directory.value + '/' + std::string(name));
}

ResolvedPath ResolveHostChild(const HostPath& directory, std::string_view name) {
    const HostPath exact = JoinHostPath(directory, name);
    // Tried first, so a name with the right case needs no scan of the directory.
    if (EntryExists(exact)) return {PathLookup::Found, exact};
    const auto variants = CaseVariants(directory, MatchKey(name));
    // With "a.txt" and "A.TXT" both present, "A.txt" is Ambiguous and keeps the spelling given.
    if (variants.size() == 1) return {PathLookup::Found, JoinHostPath(directory, variants[0])};
    return {variants.empty() ? PathLookup::NotFound : PathLookup::Ambiguous, exact};
}

ResolvedPath ResolvePath(std::string_view path) {
    // The host cannot hold a NUL in a name: such a path names nothing.
    if (path.empty() || path.find('\0') != std::string_view::npos) {
        return {PathLookup::NotFound, HostPath()};
    }
    HostPath base;
    std::string_view rest = path;
    if (const auto drive = DriveLetterOf(path)) {
        const auto root = ActiveDriveMap().RootOf(*drive);
        if (!root) return {PathLookup::NoSuchDrive, HostPath()};
        base = HostPath(*root);
        // Takes off the letter and its colon. "C:x" and "C:\x" thus both start at the drive's
        // root.
        rest.remove_prefix(2);
    } else if (IsPathSeparator(path.front())) {
        base = HostPath("/");
    }
    std::vector<std::string_view> parts = PathComponents(rest);
    if (DriveLetterOf(path)) parts = FoldedWithinRoot(parts);

    if (NamesNullDevice(path)) {
        // The last part is the device name; what is left must be a directory. For a bare NUL
        // nothing is left, and the empty base stands for the current directory.
        parts.pop_back();
        const ResolvedPath directory = WalkComponents(base, parts);
        if (directory.Found() && IsDirectory(directory.host)) {
            return {PathLookup::Found, HostPath(kNullDevice)};
        }
        return {PathLookup::NotFound, JoinHostPath(directory.host, "NUL")};
    }

    HostPath exact = base;
    for (const auto part : parts) exact = JoinHostPath(exact, Cp437ToHost(part));
    // On a miss the walk starts again from the base, since any part of `exact` may have the wrong
    // letter case.
    if (EntryExists(exact)) return {PathLookup::Found, exact};
    return WalkComponents(base, parts);
}

std::string DisplayPath(const HostPath& path) {
    return HostToCp437(path.value).text;
}

}  // namespace vx
