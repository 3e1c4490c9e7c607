// Sets the process's host charset and drive map for one test and puts the
// previous ones back afterwards.
#pragma once

#include <string_view>

#include "platform/drive_map.h"
#include "platform/host_charset.h"

namespace vx::testing {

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

}  // namespace vx::testing
