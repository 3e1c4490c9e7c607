// What velkorix-cmd asks of the host besides the platform layer: whether a
// word names itself, and its batch file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vx::cmd {

inline constexpr char kProgramName[] = "velkorix-cmd";
// Far beyond any batch file the shell writes, and beyond what `sh -c` takes.
inline constexpr uint64_t kMaxBatchBytes = uint64_t(1) << 20;

// True when `word` names this interpreter: the same file, or a file named
// velkorix-cmd or as this program was called.
bool IsSelf(std::string_view word, const char* argv0);

enum class BatchRead { Ok, NotFound, Unreadable };

struct BatchFile {
    BatchRead status = BatchRead::NotFound;
    std::string path;   // the file found (or the name as given)
    std::string text;   // its bytes (CP437)
    std::string error;  // Unreadable: why
};

// The name as given when it is a file, else with .BAT added; the last
// component in any letter case as the platform resolver matches it.
BatchFile ReadBatchFile(const std::string& name);

}  // namespace vx::cmd
