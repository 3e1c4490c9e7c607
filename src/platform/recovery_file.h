// Recovery files: what a modified editor text becomes when the shell is
// ended by a signal or a closed terminal. Each is created owner-only and
// exclusively, never through a link, and listed by its full path in a list
// in the user's state directory (XDG_STATE_HOME, else ~/.local/state, under
// velkorix/), which outlives a logout, so that the next start can offer
// them. The list is always written afresh and renamed into place.
#pragma once

#include <string>
#include <vector>

#include "platform/atomic_file.h"

namespace vx {

// Recovery files are named <file>.vx-recover, or <file>.vx-recover.<n>
// when that name is taken; an untitled text is untitled.vx-recover[.<n>] in
// the state directory.
inline constexpr char kRecoverySuffix[] = ".vx-recover";

// Writes the bytes to the first free recovery name for `base` (a host path
// without the suffix, relative to the current directory or absolute). The
// file written, as a full path, or empty when none could be made.
HostPath WriteRecoveryFile(const std::string& base, const ByteProducer& produce);

// Adds recovery files to the list (those listed before stay); false when
// the list could not be written.
bool RegisterRecoveryFiles(const std::vector<HostPath>& files);
// The listed files, the list left as it is.
std::vector<HostPath> RegisteredRecoveryFiles();
// Empties the list, once its files were opened or refused.
void ForgetRecoveryFiles();

}  // namespace vx
