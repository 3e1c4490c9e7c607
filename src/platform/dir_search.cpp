/*
 * Turns a pattern into a sorted list of host entries. ListDirectory splits the pattern: without
 * wildcards it resolves the whole path to one entry, otherwise it resolves the directory part and
 * has ListHostDirectory scan it. Both paths build entries with MakeEntry and apply the attribute
 * filter. DirSearch takes the complete list in FindFirst and afterwards only moves an index, so
 * changes on disk do not show in a search already begun.
 */
#include "platform/dir_search.h"

#include <dirent.h>

#include <algorithm>
#include <memory>

#include "platform/cp437.h"
#include "platform/dos_path.h"
#include "platform/host_charset.h"
#include "platform/path_fence.h"
#include "platform/wildcard.h"

namespace vx {
namespace {

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

std::optional<DirEntry> MakeEntry(HostPath hostPath, std::string_view hostName) {
    DirEntry entry;
    entry.hostName = std::string(hostName);
    entry.hostPath = std::move(hostPath);
    const auto info = StatHostEntry(entry.hostPath);
    if (!info) return std::nullopt;  // gone since it was listed
    entry.info = *info;
    const Cp437Conversion name = HostToCp437(hostName);
    entry.name = name.text;
    entry.nameLossless = name.lossless;
    return entry;
}

int DotRank(const DirEntry& entry) {
    if (entry.hostName == ".") return 0;
    if (entry.hostName == "..") return 1;
    return 2;
}

void SortEntries(std::vector<DirEntry>& entries) {
    std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) {
        if (DotRank(a) != DotRank(b)) return DotRank(a) < DotRank(b);
        const std::string upperA = Cp437UpperCase(a.name), upperB = Cp437UpperCase(b.name);
        if (upperA != upperB) return upperA < upperB;
        // Names such as "a" and "A" share one upper-case key; the host bytes settle their order,
        // which would otherwise depend on readdir and std::sort.
        return a.hostName < b.hostName;
    });
}

// "/srv/data/" gives "data"; a lone "/" is not trimmed and gives an empty name.
std::string_view LastComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<DirEntry> ListHostDirectory(const HostPath& directory, std::string_view namePattern,
                                        uint8_t attributeFilter) {
    std::vector<DirEntry> entries;
    std::unique_ptr<DIR, DirCloser> dir(FencedOpendir(directory.empty() ? "." : directory.c_str()));
    // A directory that cannot be opened looks the same to the caller as one without matches.
    if (!dir) return entries;
    // The host root has no "." or ".." in DOS terms: there is nothing above it.
    const bool atRoot = directory.value == "/";
    while (const dirent* raw = ::readdir(dir.get())) {
        const std::string_view hostName = raw->d_name;
        if (atRoot && (hostName == "." || hostName == "..")) continue;
        // Matching comes before MakeEntry, so only names that match cost a stat.
        if (!MatchesWildcard(namePattern, HostToCp437(hostName).text)) continue;
        auto entry = MakeEntry(JoinHostPath(directory, hostName), hostName);
        if (entry && AttributesPassFilter(entry->info.attributes, attributeFilter)) {
            entries.push_back(std::move(*entry));
        }
    }
    SortEntries(entries);
    return entries;
}

std::vector<DirEntry> ListDirectory(std::string_view pattern, uint8_t attributeFilter) {
    const PathParts parts = SplitPath(pattern);
    // "demo.mnu" is split into "demo" and ".mnu" and joined again here. For "sub/" the result is
    // empty, holds no wildcard, and the directory itself is looked up, passing only if the filter
    // has the directory bit.
    const std::string namePattern = parts.name + parts.extension;
    if (!HasWildcards(namePattern)) {
        const ResolvedPath resolved = ResolvePath(pattern);
        if (!resolved.Found()) return {};
        auto entry = MakeEntry(resolved.host, LastComponent(resolved.host.value));
        if (!entry || !AttributesPassFilter(entry->info.attributes, attributeFilter)) return {};
        return {std::move(*entry)};
    }
    if (HasWildcards(parts.directory)) return {};
    HostPath directory;
    if (!parts.directory.empty()) {
        const ResolvedPath resolved = ResolvePath(parts.directory);
        if (!resolved.Found()) return {};
        directory = resolved.host;
    }
    return ListHostDirectory(directory, namePattern, attributeFilter);
}

bool DirSearch::FindFirst(std::string_view pattern, uint8_t attributeFilter) {
    entries_ = ListDirectory(pattern, attributeFilter);
    position_ = 0;
    return !entries_.empty();
}

bool DirSearch::FindNext() {
    // Adding to the index, not subtracting from the size, keeps an empty list from wrapping
    // around. At the end the list is dropped, so further calls stay false and Current() has no
    // entry to return.
    if (position_ + 1 >= entries_.size()) {
        entries_.clear();
        position_ = 0;
        return false;
    }
    ++position_;
    return true;
}

}  // namespace vx
