// Recovery files: what a modified editor text becomes when the shell is
// ended by a signal. Each is created owner-only and exclusively, never
// through a link, and listed in a registry in the user's state directory
// (XDG_STATE_HOME, else ~/.local/state, under velkorix/), which outlives a
// logout, so that the next start can say which exist.
#pragma once

#include <string>
#include <vector>

#include "platform/atomic_file.h"

namespace vx {

// Recovery files are named <file>.vx-recover, or <file>.vx-recover.<n>
// when that name is taken; an untitled text is untitled.vx-recover[.<n>] in
// the state directory.
inline constexpr char kRecoverySuffix[] = ".vx-recover";

// The state directory, created owner-only when missing; empty when there is
// no home to put it in.
HostPath UserStateDirectory();

// Writes the bytes to the first free recovery name for `base` (a host path
// without the suffix). The file written, or empty when none could be made.
HostPath WriteRecoveryFile(const std::string& base, const ByteProducer& produce);

// Adds a recovery file to the registry; the listed files, once, for the
// next start (the registry is emptied).
void RegisterRecoveryFile(const HostPath& file);
std::vector<std::string> TakeRegisteredRecoveryFiles();

}  // namespace vx
