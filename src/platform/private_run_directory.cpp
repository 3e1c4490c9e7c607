#include "platform/private_run_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/path_fence.h"

namespace vx {

bool ForEachPrivateRunDirectory(
    const std::function<std::optional<std::string>(std::string_view name)>& environment,
    const RunDirectoryUse& use) {
    const auto value = [&environment](std::string_view name) {
        return environment ? environment(name).value_or(std::string()) : std::string();
    };
    if (const std::string runtime = value("XDG_RUNTIME_DIR"); !runtime.empty()) {
        // The session's runtime directory may itself be a link.
        const RunDirectory::Opening opening =
            RunDirectory::Open(HostPath(runtime), RunDirectoryRule::Private, true);
        if (opening.directory && use(opening.directory)) return true;
    }
    const std::string own = "velkorix-" + std::to_string(::geteuid());
    std::vector<HostPath> tried;
    for (const std::string& parent : {value("TMPDIR"), std::string("/tmp")}) {
        if (parent.empty()) continue;
        const HostPath directory = JoinHostPath(HostPath(parent), own);
        if (std::find(tried.begin(), tried.end(), directory) != tried.end()) continue;
        tried.push_back(directory);
        // Made only when it is wanted: a shell that has its runtime directory
        // leaves /tmp alone.
        FencedMkdir(directory.c_str(), 0700);
        const RunDirectory::Opening opening =
            RunDirectory::Open(directory, RunDirectoryRule::Private);
        if (opening.directory) {
            if (use(opening.directory)) return true;
            continue;
        }
        const RunDirectoryFault fault = opening.check.fault;
        if (fault != RunDirectoryFault::ForeignOwner && fault != RunDirectoryFault::NotDirectory)
            continue;
        // Another user took the name first: never a shared place instead.
        const RunDirectory::Opening fresh = RunDirectory::MakeFresh(HostPath(parent), own + "-");
        if (fresh.directory && use(fresh.directory)) return true;
    }
    return false;
}

}  // namespace vx
