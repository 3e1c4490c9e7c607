/*
 * Decides whether a command word means the running interpreter, and loads a batch file from disk
 * by name. The self test compares files first and falls back on names when either side is not a
 * regular file. The loader tries its candidate names in order through the platform resolver, and
 * its status tells a name that matched nothing from a file that was found but could not be read.
 */
#include "host.h"

#include <cstdint>
#include <vector>

#include "platform/cp437.h"
#include "platform/file_attributes.h"
#include "platform/host_system.h"
#include "platform/path_resolver.h"
#include "platform/readonly_file.h"

namespace vx::cmd {
namespace {

std::string BaseName(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// A bare ".bat" counts too, since four characters are enough.
bool HasBatExtension(std::string_view name) {
    return name.size() >= 4 && Cp437UpperCase(name.substr(name.size() - 4)) == ".BAT";
}

}  // namespace

bool IsSelf(std::string_view word, const char* argv0) {
    const std::string path(word);
    const HostPath self("/proc/self/exe");
    const HostPath other(path);
    if (IsRegularHostFile(self) && IsRegularHostFile(other)) return SameHostFile(self, other);
    const std::string name = BaseName(path);
    return name == kProgramName || (argv0 != nullptr && name == BaseName(argv0));
}

BatchFile ReadBatchFile(const std::string& name) {
    BatchFile file;
    file.path = name;
    const size_t slash = name.rfind('/');
    // The slash stays in the directory part, so "/RUN" is looked up in "/" and not in an empty
    // path.
    const HostPath directory(slash == std::string::npos ? "" : name.substr(0, slash + 1));
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    if (base.empty()) return file;

    std::vector<std::string> candidates{base};
    if (!HasBatExtension(base)) candidates.push_back(base + ".BAT");
    bool found = false;
    for (const std::string& candidate : candidates) {
        const ResolvedPath resolved = ResolveHostChild(directory, candidate);
        if (resolved.Found() && IsRegularHostFile(resolved.host)) {
            file.path = resolved.host.value;
            found = true;
            break;
        }
    }
    if (!found) return file;

    // Set before the open, so that each early return below reports a file that exists but failed;
    // the returns above keep the default NotFound.
    file.status = BatchRead::Unreadable;
    const auto opened = ReadOnlyFile::Open(file.path, &file.error);
    if (!opened) return file;
    if (opened->Size() > kMaxBatchBytes) {
        file.error = "file too large";
        return file;
    }
    if (!opened->ReadAt(0, opened->Size(), file.text)) {
        file.error = "read error";
        return file;
    }
    file.status = BatchRead::Ok;
    return file;
}

}  // namespace vx::cmd
