// Saving a file so that a crash or a full disk never leaves it truncated:
// the bytes go to a temporary file in the same directory, which is renamed
// over the old one once complete. The rules:
// - the target is opened carefully (careful_open.h): another user's link, a
//   dangling link, a FIFO or device (NUL aside) is refused; the user's own
//   links (and root's) are followed: the target is backed up and replaced,
//   the link stays;
// - a target the user may not write (or whose mode has no write bit) is
//   refused with EACCES: the rename must not bypass a read-only file;
// - the new file keeps the old one's mode, owner and group; a document whose
//   owner or extended attributes cannot be kept, or that has several hard
//   links, or whose directory cannot be written, is written in place after a
//   copy of the old text: the new size is reserved first, a failure writes
//   the copy back, and the copy goes once the save succeeded;
// - a new file gets the ordinary mode (0666 less the umask), or owner-only
//   0600 when asked;
// - a backup, when asked, is made only once the new text is complete, and is
//   a copy, never a second link, when the file is written in place.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/careful_open.h"
#include "platform/file_identity.h"
#include "platform/path_resolver.h"

namespace vx {

enum class SaveKind {
    // A user's text: every hard link and extended attribute keeps it.
    Document,
    // A file the program writes for itself: always replaced, never written
    // in place, so that a planted second link cannot receive it.
    ShellFile,
};

struct SaveOptions {
    SaveKind kind = SaveKind::Document;
    bool ownerOnlyWhenNew = false;
    // Keep the old text beside the target under its name with this extension
    // (host bytes, dot included, e.g. ".BAK"; an existing case variant is the
    // one replaced; a name starting with a dot keeps it whole). Empty: no
    // backup. Saving the backup itself makes none.
    std::string backupExtension;
    // The name the program computed for the file (host bytes): a case
    // variant of it that another user owns is refused.
    std::string computedName;
};

struct SaveResult {
    int error = 0;  // errno of the step that failed; the old file is intact
    OpenRefusal refusal = OpenRefusal::None;  // why the target was refused, when it was
    HostPath written;                         // the file replaced or created (links followed)
    HostPath backup;                          // where the old text was kept, when it was
    // A write in place failed and writing the old text back failed too:
    // the copy that holds it.
    HostPath oldTextCopy;
    bool inPlace = false;
    std::optional<FileIdentity> saved;  // the file as the save left it
    bool Ok() const { return error == 0; }
};

SaveResult SaveFileAtomically(const HostPath& path, std::string_view bytes,
                              const SaveOptions& options = {});

// The streaming form, for texts too large to copy: `produce` hands the bytes
// over in pieces to the sink it is given and returns 0, or an errno of its
// own to abandon the save (the old file then stays as it was). A sink
// returns the errno of a failed write; the producer should stop then. A
// save in place calls `produce` twice: once to measure, once to write.
using ByteSink = std::function<int(std::string_view bytes)>;
using ByteProducer = std::function<int(const ByteSink& write)>;
SaveResult SaveFileAtomically(const HostPath& path, const ByteProducer& produce,
                              const SaveOptions& options = {});

}  // namespace vx
