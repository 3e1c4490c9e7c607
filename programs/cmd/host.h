// What velkorix-cmd asks of the host: who it is, the charset, the batch file.
#pragma once

#include <string>
#include <string_view>

namespace vx::cmd {

inline constexpr char kProgramName[] = "velkorix-cmd";

// Absolute path of this executable, so that CLS and PAUSE lines can call it
// back after the script has changed directory.
std::string SelfPath(const char* argv0);

// True when `word` names this interpreter: the same file, or the same name.
bool IsSelf(std::string_view word, const char* argv0);

// VELKORIX_CHARSET=utf-8 (utf8, any case) says UTF-8 and any other value says
// bytes; without it the locale decides (LC_ALL, LC_CTYPE, LANG: the first set).
bool HostIsUtf8();

enum class BatchRead { Ok, NotFound, Unreadable };

struct BatchFile {
    BatchRead status = BatchRead::NotFound;
    std::string path;   // the file found (or the name as given)
    std::string text;   // its bytes
    std::string error;  // Unreadable: why
};

// The name as given when it is a file, else with .BAT (then .bat) added.
BatchFile ReadBatchFile(const std::string& name);

}  // namespace vx::cmd
