// A file that exists only as an open descriptor: no name in any directory,
// readable by its owner only. It hands a text to a program that opens
// /dev/fd/N, without the text showing in any argument vector or directory.
#pragma once

#include <string>
#include <string_view>

#include "platform/unique_fd.h"

namespace vx {

// The lowest and highest descriptors a POSIX shell can name in a redirection.
inline constexpr int kLowestShellDescriptor = 3;
inline constexpr int kHighestShellDescriptor = 9;

class AnonymousFile {
  public:
    // A new, empty anonymous file (memfd, else an unlinked temporary file;
    // mode 0600) at the lowest free descriptor from 3 to 9, without
    // close-on-exec so that an exec'd program inherits it. Check Valid().
    static AnonymousFile Create();

    bool Valid() const { return fd_.Valid(); }
    int Fd() const { return fd_.Get(); }
    // Why Create or Fill failed, in English.
    const std::string& Error() const { return error_; }

    // Writes `bytes` and rewinds; false (Error() set) when it failed.
    bool Fill(std::string_view bytes);

    // "/dev/fd/N" (else "/proc/self/fd/N"): opening it opens this file anew.
    std::string DevicePath() const;

  private:
    UniqueFd fd_;
    std::string error_;
};

}  // namespace vx
