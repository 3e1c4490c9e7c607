// Saving a file so that a crash or a full disk never leaves it truncated:
// the bytes go to a temporary file in the same directory, which is renamed
// over the old one once complete. The rules:
// - a symbolic link is followed: its target is backed up and replaced, the
//   link stays;
// - a target the user may not write (or whose mode has no write bit) is
//   refused with EACCES: the rename must not bypass a read-only file;
// - the new file keeps the old one's mode, owner and group; where they cannot
//   be kept (a file of another user), the text is written in place after a
//   backup copy instead;
// - a new file gets the ordinary mode (0666 less the umask), or owner-only
//   0600 when asked;
// - a backup, when asked, is made only once the new text is complete.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/path_resolver.h"

namespace vx {

struct SaveOptions {
    bool ownerOnlyWhenNew = false;
    // Keep the old text beside the target under its name with this extension
    // (host bytes, dot included, e.g. ".BAK"; an existing case variant is the
    // one replaced). Empty: no backup. Saving the backup itself makes none.
    std::string backupExtension;
    // For a file the program writes for itself under a computed name: a
    // symbolic link there is refused (ELOOP) rather than followed, and so is
    // anything but a regular file of our own (EPERM), so that a planted name
    // cannot turn the save into a write to another file.
    bool refuseLinks = false;
};

struct SaveResult {
    int error = 0;         // errno of the step that failed; the old file is intact
    HostPath written;      // the file replaced or created (links followed)
    HostPath backup;       // where the old text was kept, when it was
    bool inPlace = false;  // written in place because the owner could not be kept
    bool Ok() const { return error == 0; }
};

SaveResult SaveFileAtomically(const HostPath& path, std::string_view bytes,
                              const SaveOptions& options = {});

// The streaming form, for texts too large to copy: `produce` hands the bytes
// over in pieces to the sink it is given and returns 0, or an errno of its
// own to abandon the save (the old file then stays as it was). A sink
// returns the errno of a failed write; the producer should stop then.
using ByteSink = std::function<int(std::string_view bytes)>;
using ByteProducer = std::function<int(const ByteSink& write)>;
SaveResult SaveFileAtomically(const HostPath& path, const ByteProducer& produce,
                              const SaveOptions& options = {});

}  // namespace vx
