// A scratch directory for file tests: created with mkdtemp, removed with
// everything in it (read-only entries included) when the test ends.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace vx::testing {

// Owns one unique directory for the object's lifetime. The constructor creates it, the helpers
// build paths and files beneath it, and the destructor deletes the tree. An empty path_ means that
// creation failed, and the destructor then touches nothing.
class TempDir {
  public:
    TempDir() {
        const char* tmp = std::getenv("TMPDIR");
        std::string templ =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vx-XXXXXX";
        // mkdtemp writes the chosen name over the X's, so it needs the string's own writable
        // buffer.
        if (::mkdtemp(templ.data()) != nullptr) path_ = templ;
    }
    ~TempDir() {
        if (path_.empty()) return;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
            // A directory gains owner rights before the loop descends into it, as its entries may
            // otherwise be impossible to list or delete; nofollow leaves a link's target alone.
            std::filesystem::permissions(
                entry.path(), std::filesystem::perms::owner_all,
                std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow,
                ignored);
        }
        std::filesystem::remove_all(path_, ignored);
    }
    // Two copies would each delete the same directory.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Writes a file (parent directories made as needed) and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string full = *this / name;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        // The temporary stream closes at the semicolon, so the bytes are written out before the
        // path is returned.
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }
    std::string MakeDir(const std::string& name) const {
        const std::string full = *this / name;
        std::filesystem::create_directories(full);
        return full;
    }

  private:
    std::string path_;
};

// A file that cannot be opened reads as an empty string.
inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace vx::testing
