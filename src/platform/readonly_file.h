// Read-only random access to a file, for readers that look at a few ranges
// of a large file (an executable's headers and its appended blocks) instead
// of loading it whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vx {

class ReadOnlyFile {
  public:
    // Opens `path` (host bytes) for reading, never waiting on a FIFO;
    // nullopt when it cannot be opened or is not a regular file. `error` then
    // holds the reason (FileErrorDescription), or its errno: EISDIR for a
    // directory, EINVAL for anything else that is not a regular file.
    static std::optional<ReadOnlyFile> Open(const std::string& path, std::string* error = nullptr);
    static std::optional<ReadOnlyFile> Open(const std::string& path, int& error);

    ReadOnlyFile(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile();

    uint64_t Size() const { return size_; }
    // Takes the file's size anew (it grew or was cut since); false when it
    // can no longer be asked.
    bool RefreshSize();
    // Whether `path` still names this file, not another put in its place.
    bool IsAt(const std::string& path) const;

    // Reads exactly `count` bytes at `offset` into `out`; false when the
    // range does not lie inside the file or the read fails.
    bool ReadAt(uint64_t offset, uint64_t count, std::string& out) const;
    // Reads up to `capacity` bytes at `offset` into `buffer`; the number
    // read: fewer at the end of the file, 0 past it or when the read fails.
    size_t ReadSome(uint64_t offset, char* buffer, size_t capacity) const;

  private:
    ReadOnlyFile(int descriptor, uint64_t size) : descriptor_(descriptor), size_(size) {}
    int descriptor_ = -1;
    uint64_t size_ = 0;
};

// An errno of the file readers in English: "is a directory", "not a regular
// file" (EINVAL), "file too large" (EFBIG), else the system's text.
std::string FileErrorDescription(int error);

// True when something of that name exists (a directory counts too).
bool HostPathExists(const std::string& path);

// Path of the running executable: the target of /proc/self/exe where the
// host has it, else `argv0` as given.
std::string RunningExecutablePath(const std::string& argv0);

}  // namespace vx
