// Opening a file for writing where another user may have planted a name: a
// symbolic link of another user is never followed (the user's own links and
// root's are), a dangling link is never written through, a FIFO or device is
// never opened (the null device aside), and a case variant of a computed name
// that another user owns is never taken for it. Every check is made on a
// descriptor of the entry itself, never by a look before the open.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/path_resolver.h"
#include "platform/unique_fd.h"

namespace vx {

enum class OpenRefusal {
    None,
    ForeignLink,         // a symbolic link of another user
    DanglingLink,        // a symbolic link to nothing
    NotRegularFile,      // a FIFO, a device (the null device aside), a socket
    ForeignCaseVariant,  // the name differs in letter case and another user owns it
    ForeignFile,         // a file of another user, where the caller refuses those
};

struct CarefulOpenOptions {
    bool readable = false;     // O_RDWR rather than O_WRONLY
    bool append = false;       // O_APPEND
    bool create = false;       // a missing file (never a link's target) is made
    mode_t createMode = 0666;  // less the umask
    // Printer ports: a device or FIFO may be the target; the descriptor stays
    // non-blocking so that a device without a reader cannot hang a write.
    bool allowDevices = false;
    // A file owned by another user (root's aside) is refused.
    bool refuseForeignFiles = false;
    // The name the caller computed (host bytes): when the path's last
    // component is a case variant of it, another user's entry is refused.
    std::string computedName;
};

struct CarefulOpening {
    UniqueFd fd;          // close-on-exec
    HostPath path;        // the file opened, links followed (or to be created when missing)
    struct stat info {};  // of the descriptor
    bool created = false;
    OpenRefusal refusal = OpenRefusal::None;
    int error = 0;  // errno; ENOENT alone, with no refusal, for a missing file not created
    bool Ok() const { return fd.Valid(); }
};

CarefulOpening OpenCarefully(const HostPath& path, const CarefulOpenOptions& options);

// The errno that stands for a refusal, for callers that report errno values.
int RefusalErrno(OpenRefusal refusal);

}  // namespace vx
