// A small tmpfs mounted for one test, to run a disk full; mounting needs
// root, so `reason` says why there is none when it could not be made.
#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "temp_dir.h"

namespace vx::testing {

class SmallFilesystem {
  public:
    explicit SmallFilesystem(size_t kilobytes) {
        if (::geteuid() != 0) {
            reason_ = "mounting a tmpfs needs root";
            return;
        }
        const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0777";
        if (::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options.c_str()) != 0) {
            reason_ = std::string("the tmpfs could not be mounted: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallFilesystem() {
        if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
    }
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& reason() const { return reason_; }
    const TempDir& dir() const { return dir_; }

    // Fills the file system, then frees `leaveKilobytes` of it.
    void Fill(size_t leaveKilobytes) const {
        {
            std::ofstream filler(dir_ / "filler", std::ios::binary);
            const std::string block(4096, 'f');
            while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
            }
        }
        const off_t size =
            off_t(std::ifstream(dir_ / "filler", std::ios::ate | std::ios::binary).tellg());
        const off_t left =
            size > off_t(leaveKilobytes * 1024) ? size - off_t(leaveKilobytes * 1024) : 0;
        ::truncate((dir_ / "filler").c_str(), left);
    }

  private:
    TempDir dir_;
    bool mounted_ = false;
    std::string reason_;
};

}  // namespace vx::testing
