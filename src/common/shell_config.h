// The shell's own configuration file (menu name + ".CFG"): printer settings,
// the nine default parameters and global strings, auto-indent, tiling and the
// stored menu password. Read once before the application exists, written once
// when it ends.
//
// `ShellConfig` holds the scalar settings; `ShellConfigFile` adds the nine
// default parameters and global strings. `ShellSettings`, made once in
// `main`, is the record the whole run reads and changes; the shell hands its
// fields to the subsystems that need them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "common/global_tables.h"
#include "common/password_scramble.h"
#include "platform/atomic_file.h"
#include "platform/path_resolver.h"

namespace vx {

inline constexpr int kShellConfigLines = 34;
inline constexpr char kAutoIndentNote[] = "[Autoindent: 1=ON, 0=OFF]";
inline constexpr char kTilingNote[] = "[Tiling: 1=Vertical, 0=Horizontal]";

struct ShellConfig {
    std::string printerInit;
    int16_t printerPort = 0;  // 0 = LPT1, 1 = LPT2, 2 = LPT3
    std::string printerDevice = "LPT1";
    uint16_t lastHelpContext = 0;
    int16_t autoIndent = 0;
    int16_t tiling = 0;        // greater than 0: columns first
    std::string menuPassword;  // stored (scrambled) form; empty = no password

    bool operator==(const ShellConfig&) const = default;
};

struct ShellConfigFile {
    ShellConfig config;
    ParamTable params;
    GlobalStringTable globals;
};

// The settings of the run: what the .CFG holds, and the table the stored
// password is scrambled with (not in the file; every stored password
// depends on it).
struct ShellSettings : ShellConfigFile {
    ScrambleTable scramble = kDefaultScrambleTable;
};

enum class ConfigReadStatus {
    NoFile,      // empty path, or no such file: defaults
    Read,        // the settings come from the file
    Corrupt,     // 33 lines or fewer: defaults
    Unreadable,  // the file exists but cannot be read (not a regular file,
                 // no permission, a read error): defaults
};

struct ShellConfigParse {
    ConfigReadStatus status = ConfigReadStatus::NoFile;
    ShellConfigFile file;  // defaults unless status is Read
};

// Reads the text of a .CFG as it arrives, in pieces of any size: lines end
// with CR LF or LF alone. Never fails on any bytes; only the first 34 lines
// are kept (each up to kSlotValueMax bytes), the rest is only counted.
class ShellConfigReader {
  public:
    void Feed(std::string_view bytes);
    ShellConfigParse Finish();

  private:
    void EndLine();

    std::string lines_[kShellConfigLines];
    std::string current_;
    std::size_t currentLength_ = 0;  // bytes of the current line, kept or not
    bool lineOpen_ = false;
    int lineIndex_ = 0;  // stops counting at kShellConfigLines
    // Not the original's 8-bit count: a file of 256 lines is not empty.
    std::size_t lineCount_ = 0;
};

ShellConfigParse ParseShellConfig(std::string_view text);

// The 34 lines, each ended by CR LF. A CR or LF inside a setting is written
// as a blank, so that no setting can spill into the lines after it.
std::string FormatShellConfig(const ShellConfigFile& file);

// The English notice of a corrupt or outdated file, on the plain screen
// before the desktop exists; waits for a line of input (Return).
void ShowCorruptConfigNotice(std::string_view path, std::ostream& out, std::istream& in);

struct ConfigReadResult {
    ConfigReadStatus status = ConfigReadStatus::NoFile;
    int error = 0;  // errno when Unreadable (EINVAL: not a regular file)
};

// Fills `settings` from `path` (empty = none found: defaults). A corrupt
// file shows the notice on `out`/`in` (start-up passes stdout and stdin) and
// leaves the defaults; an unreadable one is the caller's to report. A FIFO
// or device is never opened for good: it could block the start.
ConfigReadResult ReadShellConfig(const HostPath& path, ShellConfigFile& settings,
                                 std::ostream& noticeOut, std::istream& noticeIn);

// Where the file goes when no configuration path was settled: menu directory
// + menu name + ".CFG", from the menu path as start-up settled it; an
// existing case variant of that name (menu.cfg) is the file written.
HostPath ShellConfigPathFor(const HostPath& menuPath);

// Saves `file` to `path`, or to ShellConfigPathFor(menuPath) when `path` is
// empty, through a temporary file and a rename, never through a name
// another user planted (careful_open.h). `computedName`: the name `path`
// was resolved from (host bytes), so that another user's case variant of it
// is refused (with an empty `path`, the name computed from the menu's). A new file is
// owner-only (it holds the password). On failure the old file stays whole;
// the caller reports it.
SaveResult WriteShellConfig(const HostPath& path, const HostPath& menuPath,
                            const ShellConfigFile& file, std::string computedName = {});

}  // namespace vx
