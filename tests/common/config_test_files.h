// Scratch directories and whole-file helpers for the configuration tests.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include "platform/path_resolver.h"

namespace vx::testing {

// A fresh directory, removed with everything in it at the end of the test.
class ScratchDir {
  public:
    ScratchDir() {
        std::string name = (std::filesystem::temp_directory_path() / "vx-config-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = name;
    }
    ~ScratchDir() {
        ::chmod(path_.c_str(), 0700);  // a test may have taken the write permission away
        std::filesystem::remove_all(path_);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    HostPath path() const { return HostPath(path_); }
    HostPath operator/(const std::string& name) const { return HostPath(path_ + "/" + name); }

  private:
    std::string path_;
};

inline std::string ReadFileBytes(const HostPath& path) {
    std::ifstream in(path.value, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const HostPath& path, const std::string& bytes) {
    std::ofstream out(path.value, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline mode_t ModeOf(const HostPath& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Entries of a directory, so that a test can see that no temporary is left.
inline int EntryCount(const HostPath& dir) {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.value)) ++n;
    return n;
}

}  // namespace vx::testing
