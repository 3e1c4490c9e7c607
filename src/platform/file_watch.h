// News of a file that is followed as it grows: its descriptor becomes
// readable when the file is written, cut, its attributes change, or a file
// of its name appears in its directory (a replacement), and stays quiet
// while nothing happens. inotify where the host has it; elsewhere, and on
// a network file system (whose other writers inotify never hears of), no
// watch can be made and the follower looks at the file on a timer instead.
#pragma once

#include <optional>
#include <string>

namespace vx {

class FileWatch {
  public:
    // nullopt when the host cannot watch that file.
    static std::optional<FileWatch> Open(const std::string& path);

    FileWatch(FileWatch&& other) noexcept;
    FileWatch& operator=(FileWatch&& other) noexcept;
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;
    ~FileWatch();

    // To wait on for news.
    int descriptor() const { return descriptor_; }
    // Reads the news that came, without waiting; true when any may concern
    // the file (a look at it is due).
    bool takeNews();

  private:
    FileWatch(int descriptor, int directoryWatch, std::string name)
        : descriptor_(descriptor), directoryWatch_(directoryWatch), name_(std::move(name)) {}
    int descriptor_ = -1;
    int directoryWatch_ = -1;
    std::string name_;  // the last component, for the directory's news
};

}  // namespace vx
