#include "platform/private_run_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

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
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    if ((info.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0) return false;
    return true;
}

}  // namespace

std::vector<HostPath> PrivateRunDirectories(
    const std::function<std::optional<std::string>(std::string_view name)>& environment) {
    const auto value = [&environment](std::string_view name) {
        return environment ? environment(name).value_or(std::string()) : std::string();
    };
    std::vector<HostPath> directories;
    if (const std::string runtime = value("XDG_RUNTIME_DIR");
        !runtime.empty() && UsableRuntimeDirectory(HostPath(runtime))) {
        directories.emplace_back(runtime);
    }
    const std::string own = "velkorix-" + std::to_string(::geteuid());
    std::vector<std::string> shared;
    if (std::string tmp = value("TMPDIR"); !tmp.empty()) shared.push_back(std::move(tmp));
    shared.emplace_back("/tmp");
    for (const std::string& parent : shared) {
        const HostPath directory = JoinHostPath(HostPath(parent), own);
        if (std::find(directories.begin(), directories.end(), directory) == directories.end() &&
            MakePrivateDirectory(directory))
            directories.push_back(directory);
    }
    return directories;
}

}  // namespace vx
