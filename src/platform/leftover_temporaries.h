// Temporary files that a save left behind when its process was killed
// (`.NAME.new-XXXXXX` beside NAME). A save holds an exclusive lock on its
// temporary file for as long as it may still rename it, so an unlocked one
// is a leftover; a later save of the same file removes it.
#pragma once

#include <string>

namespace vx {

// The name pattern of a save's temporary file for `name` in `directory`
// (empty: the current one), ready for mkostemp.
std::string TemporaryTemplate(const std::string& directory, const std::string& name,
                              const char* tag);

// Removes from `directory` the temporaries of `name` with `tag` that are
// regular files of this user, held by no live process (no lock) and not
// just created. Links, other users' files and anything else stay.
void RemoveLeftoverTemporaries(const std::string& directory, const std::string& name,
                               const char* tag);

// Seconds a temporary must have stood unchanged before it counts as a
// leftover: a save creates its file and locks it at once, but not in one step.
inline constexpr long kLeftoverAgeSeconds = 10;

}  // namespace vx
