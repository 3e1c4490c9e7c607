// The directory a shell's run files go to, opened once and held: run files
// are made in it by descriptor, so renaming it (or planting another
// directory at its name) after start-up changes nothing, and its owner and
// mode are checked again at every run.
//
// Two tests. Private: a directory of this user that no one else may enter
// (the user's run directory). Shared (the current directory, a /SWP=
// directory): this user's or root's, and either not writable by others or
// sticky, so that others may plant names (each run file is checked by
// descriptor, and a name held by a file not ours is passed over) but not
// remove or replace ours.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/path_resolver.h"
#include "platform/unique_fd.h"

namespace vx {

enum class RunDirectoryRule { Private, Shared };

enum class RunDirectoryFault {
    None,
    CannotOpen,    // `error` holds errno
    NotDirectory,  // not a directory, or a symbolic link
    ForeignOwner,  // another user's (root's passes the shared test)
    OthersWrite,   // others may write and it is not sticky (or, private: open to others)
};

struct RunDirectoryCheck {
    RunDirectoryFault fault = RunDirectoryFault::None;
    int error = 0;
    bool othersMayWrite = false;  // passed as sticky: others may plant names
};

class RunDirectory {
  public:
    struct Opening;
    // Opens `path` without following a final symbolic link (`followLink`:
    // the runtime directory the session gives, which may be one) and tests
    // it by `rule`. A private directory of ours open to others is closed
    // again.
    static Opening Open(const HostPath& path, RunDirectoryRule rule, bool followLink = false);
    // A new directory with a random name in `parent` (mkdtemp), mode 0700,
    // removed when this object goes and on an ending signal.
    static Opening MakeFresh(const HostPath& parent, const std::string& prefix);

    ~RunDirectory();
    RunDirectory(const RunDirectory&) = delete;
    RunDirectory& operator=(const RunDirectory&) = delete;

    int Fd() const { return fd_.Get(); }
    const HostPath& Path() const { return path_; }
    // The test again, on the descriptor.
    RunDirectoryCheck Check() const;
    // Whether the path still names this directory (a program that opens the
    // run files by name needs it).
    bool StillAtPath() const;

  private:
    RunDirectory(UniqueFd fd, HostPath path, RunDirectoryRule rule, bool followLink)
        : fd_(std::move(fd)), path_(std::move(path)), rule_(rule), followLink_(followLink) {}
    static std::unique_ptr<RunDirectory> OpenHeld(const HostPath& path, RunDirectoryRule rule,
                                                  bool followLink, RunDirectoryCheck& check);

    UniqueFd fd_;
    HostPath path_;
    RunDirectoryRule rule_;
    bool followLink_ = false;
    bool fresh_ = false;
};

struct RunDirectory::Opening {
    std::shared_ptr<const RunDirectory> directory;  // when the test passed
    RunDirectoryCheck check;                        // why not, otherwise
};

}  // namespace vx
