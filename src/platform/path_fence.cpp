/*
 * Puts a check against one process-wide directory, gFence, in front of POSIX file calls. Each
 * wrapper asks Refused first; for a path outside, it returns -1 or a null pointer with errno set,
 * and the system call is not made. The fence and the paths tested against it go through the same
 * Normalised function, so they compare as plain text.
 */
#include "platform/path_fence.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

namespace vx {
namespace {

std::string gFence;

// Lexically: the fence must hold even for names that do not exist yet.
std::string Normalised(std::string_view path) {
    std::string absolute;
    if (!path.starts_with('/')) {
        std::string cwd(4096, '\0');
        // An empty result neither equals a set fence nor begins with it, so the path is refused
        // when the current directory cannot be read.
        if (::getcwd(cwd.data(), cwd.size()) == nullptr) return {};
        // Going through c_str drops the unused zero bytes of the 4096-byte buffer.
        absolute = cwd.c_str();
        absolute += '/';
    }
    absolute += path;
    std::vector<std::string_view> parts;
    std::string_view rest = absolute;
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // At the root ".." has nothing to take away: "/a/../../b" gives "/b".
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (const std::string_view part : parts) (out += '/') += part;
    return out.empty() ? "/" : out;
}

bool Refused(const char* path) {
    if (InsideFence(path)) return false;
    errno = EACCES;
    return true;
}

}  // namespace

void SetPathFence(std::string root) {
    gFence = root.empty() ? root : Normalised(root);
}

bool InsideFence(const char* path) {
    if (gFence.empty()) return true;
    if (path == nullptr) return false;
    const std::string normal = Normalised(path);
    // The added slash keeps "/tmp/box2" out of a fence at "/tmp/box".
    return normal == gFence || normal.starts_with(gFence + "/");
}

int FencedOpen(const char* path, int flags, mode_t mode) {
    return Refused(path) ? -1 : ::open(path, flags, mode);
}

DIR* FencedOpendir(const char* path) {
    return Refused(path) ? nullptr : ::opendir(path);
}

int FencedMkostemp(char* pattern, int flags) {
    return Refused(pattern) ? -1 : ::mkostemp(pattern, flags);
}

char* FencedMkdtemp(char* pattern) {
    return Refused(pattern) ? nullptr : ::mkdtemp(pattern);
}

int FencedUnlink(const char* path) {
    return Refused(path) ? -1 : ::unlink(path);
}

int FencedRename(const char* from, const char* to) {
    // Both names are checked, since a rename changes the directory entry at either end.
    return Refused(from) || Refused(to) ? -1 : ::rename(from, to);
}

int FencedLink(const char* from, const char* to) {
    return Refused(from) || Refused(to) ? -1 : ::link(from, to);
}

int FencedMkdir(const char* path, mode_t mode) {
    return Refused(path) ? -1 : ::mkdir(path, mode);
}

int FencedChmod(const char* path, mode_t mode) {
    return Refused(path) ? -1 : ::chmod(path, mode);
}

}  // namespace vx
