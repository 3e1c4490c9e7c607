// The one directory a restricted shell lets its user open files from in
// the editor and choose in file dialogs: anything else could be a way out
// of the menus (a startup file of a shell, another user's key file). Set
// once at start-up; without it every path is allowed.
#pragma once

#include <optional>

#include "platform/path_resolver.h"

namespace vx {

// Confines from now on to `directory`, links resolved. False when it does
// not exist (nothing is confined then: the caller must not go on).
bool ConfineFilesTo(const HostPath& directory);

// The confining directory, links resolved; nullopt when none is set.
std::optional<HostPath> FileConfinement();

// True without a confinement, or when `path` lies inside the directory once
// links are resolved (for a name that does not exist yet, its directory's).
bool WithinConfinement(const HostPath& path);

// Lifts the confinement (tests).
void LiftFileConfinement();

}  // namespace vx
