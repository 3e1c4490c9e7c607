// Saving the configuration files so that a crash or a full disk never leaves
// one truncated: the new bytes go to a temporary file in the same directory,
// which is renamed over the old file once it is complete.
//
// This is the one place of the configuration code that talks to the host's
// file system for writing; it stands in until the platform's own atomic save
// exists and is meant to be swapped for it behind the same function.
#pragma once

#include <sys/types.h>
#include <string>
#include <string_view>

namespace vx {

// Modes for new files, before the umask: owner-only for a file that holds a
// secret, the ordinary mode for one that other programs read.
inline constexpr mode_t kOwnerOnlyMode = 0600;
inline constexpr mode_t kOrdinaryMode = 0666;

struct FileSaveResult {
    int error = 0;  // errno-style code; 0 when the file was written
    bool Ok() const { return error == 0; }
    std::string Describe() const;  // one English line for logs and tests
};

// Writes `bytes` as the whole content of `path`.
// - An existing file keeps its mode and owner; where the owner cannot be kept
//   (a file of another user) the text is written in place after a backup
//   copy beside it, which is removed once the new text is complete.
// - A symbolic link is written through: its target is replaced, the link stays.
// - A new file is created with `newFileMode`, less the process's umask.
// - A file the process may not write, or one that is not a regular file, is
//   refused (EACCES, EINVAL): the rename must not bypass a read-only file.
FileSaveResult SaveFileAtomically(const std::string& path, std::string_view bytes,
                                  mode_t newFileMode);

}  // namespace vx
