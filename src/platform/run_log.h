// Where the record of what ran goes: the system log (LOG_USER, program
// name "velkorix", which journald picks up), or a file of the user's
// (--log=FILE). One line per item run; the caller makes the line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/path_resolver.h"
#include "platform/unique_fd.h"

namespace vx {

class RunLog {
  public:
    static RunLog SystemLog();
    // Appends to `path`, created owner-only: a symbolic link is not
    // followed, and only a regular file of the user's that nobody else may
    // write is taken (checked on the open descriptor). nullopt and the
    // reason (English) otherwise.
    static std::optional<RunLog> OpenFile(const HostPath& path, std::string* reason);

    // Writes `line` (no line break in it) as one record. False, with the
    // reason, when the file refused it.
    bool Write(std::string_view line, std::string* reason);
    // The file's path, empty for the system log.
    const HostPath& path() const { return path_; }

  private:
    RunLog() = default;
    UniqueFd file_;
    HostPath path_;
};

// What a record names of the session: the user of the process (from the
// password database, not the environment), its terminal ("-" when it has
// none), and the time in UTC as 2027-01-05T06:00:00Z.
std::string RunLogUser();
std::string RunLogTerminal();
std::string RunLogTimestamp();

}  // namespace vx
