#include "platform/private_run_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/path_fence.h"

namespace vx {
namespace {

bool IsPrivateDirectory(const struct stat& info) {
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// The runtime directory the session gives us (it may itself be a link).
bool UsableRuntimeDirectory(const HostPath& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && IsPrivateDirectory(info);
}

// velkorix-<uid> in a shared directory: made by us, never a link.
bool MakePrivateDirectory(const HostPath& path) {
    if (FencedMkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    if ((info.st_mode & 077) != 0 && FencedChmod(path.c_str(), 0700) != 0) return false;
    return true;
}

}  // namespace

bool ForEachPrivateRunDirectory(
    const std::function<std::optional<std::string>(std::string_view name)>& environment,
    const std::function<bool(const HostPath& directory)>& use) {
    const auto value = [&environment](std::string_view name) {
        return environment ? environment(name).value_or(std::string()) : std::string();
    };
    if (const std::string runtime = value("XDG_RUNTIME_DIR");
        !runtime.empty() && UsableRuntimeDirectory(HostPath(runtime)) && use(HostPath(runtime)))
        return true;
    const std::string own = "velkorix-" + std::to_string(::geteuid());
    std::vector<HostPath> tried;
    for (const std::string& parent : {value("TMPDIR"), std::string("/tmp")}) {
        if (parent.empty()) continue;
        const HostPath directory = JoinHostPath(HostPath(parent), own);
        if (std::find(tried.begin(), tried.end(), directory) != tried.end()) continue;
        tried.push_back(directory);
        // Made only when it is wanted: a shell that has its runtime directory
        // leaves /tmp alone.
        if (MakePrivateDirectory(directory) && use(directory)) return true;
    }
    return false;
}

}  // namespace vx
