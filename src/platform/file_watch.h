// News of a file that is followed as it grows: its descriptor becomes
// readable when the file is written, cut, its attributes change, or a file
// of its name appears in its directory (a replacement), and stays quiet
// while nothing happens. inotify where the host has it; elsewhere, and on
// a network file system (whose other writers inotify never hears of), no
// watch can be made and the follower looks at the file on a timer instead.
//
// One watch serves its owner's life, turned to another file or to none as
// often as need be: making and closing one costs the kernel milliseconds.
#pragma once

#include <optional>
#include <string>

namespace vx {

class FileWatch {
  public:
    // nullopt when the host has no such watches.
    static std::optional<FileWatch> Open();

    FileWatch(FileWatch&& other) noexcept;
    FileWatch& operator=(FileWatch&& other) noexcept;
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;
    ~FileWatch();

    // Watches `path` and its directory instead of what it watched before;
    // false, watching nothing, when that file cannot be watched.
    bool watch(const std::string& path);
    // Watches nothing (news already come are still there to take).
    void stop();

    // To wait on for news.
    int descriptor() const { return descriptor_; }
    // Reads the news that came, without waiting; true when any may concern
    // the file watched (a look at it is due).
    bool takeNews();

  private:
    explicit FileWatch(int descriptor) : descriptor_(descriptor) {}
    int descriptor_ = -1;
    int fileWatch_ = -1;
    int directoryWatch_ = -1;
    std::string name_;  // the last component, for the directory's news
};

}  // namespace vx
