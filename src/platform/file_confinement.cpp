/*
 * Holds one confining directory for the whole process and compares real paths with it as text.
 * ConfineFilesTo stores the resolved directory, and WithinConfinement resolves each candidate
 * before comparing. While a confinement is set, a path that cannot be resolved is refused.
 */
#include "platform/file_confinement.h"

#include <limits.h>
#include <stdlib.h>

#include <memory>
#include <string>

namespace vx {
namespace {

std::optional<HostPath> confinement;

std::optional<std::string> RealPath(const std::string& path) {
    // With a null buffer realpath allocates the result, which must go back through free.
    const std::unique_ptr<char, decltype(&free)> resolved(realpath(path.c_str(), nullptr), free);
    if (!resolved) return std::nullopt;
    return std::string(resolved.get());
}

// The path with links resolved; for a missing last component, its
// directory's path and the name (never "." or "..", which realpath took).
std::optional<std::string> ResolvedLocation(const std::string& path) {
    if (std::optional<std::string> whole = RealPath(path)) return whole;
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    const std::size_t slash = trimmed.rfind('/');
    const std::string name = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    // "name" gives ".", "/name" gives "/", and "/a/name" gives "/a".
    const std::string directory = slash == std::string::npos ? "."
                                  : slash == 0               ? "/"
                                                             : trimmed.substr(0, slash);
    const std::optional<std::string> parent = RealPath(directory);
    if (!parent) return std::nullopt;
    return (parent->back() == '/' ? *parent : *parent + "/") + name;
}

}  // namespace

bool ConfineFilesTo(const HostPath& directory) {
    const std::optional<std::string> resolved = RealPath(directory.value);
    if (!resolved) return false;
    confinement = HostPath(*resolved);
    return true;
}

std::optional<HostPath> FileConfinement() {
    return confinement;
}

bool WithinConfinement(const HostPath& path) {
    if (!confinement) return true;
    const std::optional<std::string> location = ResolvedLocation(path.value);
    if (!location) return false;
    const std::string& root = confinement->value;
    // A root of "/" needs its own case: it already ends in the separator that the test below
    // expects after the root.
    if (*location == root || root == "/") return true;
    // The separator check keeps siblings out: with root "/srv/a", "/srv/ab" shares the prefix but
    // has 'b' at index 6, while "/srv/a/x" has '/'.
    return location->size() > root.size() && location->compare(0, root.size(), root) == 0 &&
           (*location)[root.size()] == '/';
}

void LiftFileConfinement() {
    confinement.reset();
}

}  // namespace vx
