/*
 * Creates a path from the top down, calling mkdir on each longer prefix and letting EEXIST pass.
 */
#include "platform/owner_directories.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/path_fence.h"

namespace vx {

int MakeOwnerOnlyDirectories(const HostPath& path) {
    const std::string& full = path.value;
    // Starting at 1 skips a leading slash: "/a/b" gives "/a", then "/a/b".
    for (std::size_t end = full.find('/', 1);; end = full.find('/', end + 1)) {
        const std::string prefix = full.substr(0, end);
        if (!prefix.empty() && FencedMkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
        if (end == std::string::npos) return 0;
    }
}

}  // namespace vx
