// Sets the process's host charset, drive map or an environment variable
// for one test and puts the previous ones back afterwards.
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/drive_map.h"
#include "platform/host_charset.h"

namespace vx::testing {

// The old charset is read in the initializer list, before the body installs the new one. Guards
// that overlap must be destroyed in reverse order of construction, as nested scopes do, or an
// older value is put back too late.
class ScopedHostCharset {
  public:
    explicit ScopedHostCharset(HostCharset charset) : previous_(ActiveHostCharset()) {
        SetActiveHostCharset(charset);
    }
    ~ScopedHostCharset() { SetActiveHostCharset(previous_); }
    ScopedHostCharset(const ScopedHostCharset&) = delete;
    ScopedHostCharset& operator=(const ScopedHostCharset&) = delete;

  private:
    HostCharset previous_;
};

class ScopedDriveMap {
  public:
    explicit ScopedDriveMap(std::string_view text) : previous_(ActiveDriveMap()) {
        SetActiveDriveMap(DriveMap::Parse(text));
    }
    ~ScopedDriveMap() { SetActiveDriveMap(previous_); }
    ScopedDriveMap(const ScopedDriveMap&) = delete;
    ScopedDriveMap& operator=(const ScopedDriveMap&) = delete;

  private:
    DriveMap previous_;
};

// nullopt: the variable is removed.
class ScopedEnvironment {
  public:
    ScopedEnvironment(std::string name, const std::optional<std::string>& value)
        : name_(std::move(name)) {
        // The text is copied into a string before Set runs, since setenv and unsetenv may
        // invalidate the pointer getenv returned. A variable that was not set leaves previous_ as
        // nullopt, so the destructor removes it again.
        if (const char* previous = ::getenv(name_.c_str())) previous_ = previous;
        Set(value);
    }
    ~ScopedEnvironment() { Set(previous_); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    // An empty string and nullopt differ: the first leaves the variable set to nothing, the second
    // removes it.
    void Set(const std::optional<std::string>& value) const {
        if (value) {
            ::setenv(name_.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }
    std::string name_;
    std::optional<std::string> previous_;
};

}  // namespace vx::testing
