// Swap storage on POSIX: no memory image moves and there is no expanded or
// extended memory, so the disk medium is the only one. Its reservation is
// the swap file itself, created and locked as every run file, on a file
// system with more than 200 KB free.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/path_resolver.h"
#include "platform/run_directory.h"
#include "platform/run_file.h"

namespace vx {

inline constexpr uint64_t kSwapReserveBytes = 200 * 1024;

enum class SwapReserve {
    Reserved,
    AlreadyReserved,  // one reservation at a time
    NoSpace,          // free space not larger than the reserve
    Busy,             // another running shell, or a file not ours, holds that name
    Failed,           // the file cannot be created
};

class SwapSpace {
  public:
    using FreeSpaceQuery = std::function<std::optional<uint64_t>(const HostPath& directory)>;
    SwapSpace();
    explicit SwapSpace(FreeSpaceQuery freeSpace);

    SwapReserve Reserve(const RunFilePlace& swapFile);
    // Deletes the swap file, if one is reserved.
    void Release();
    bool Reserved() const { return file_.IsOpen(); }

  private:
    FreeSpaceQuery freeSpace_;
    RunFile file_;
};

// Reserves base + ".SWP", or base + ".1", ".2", ... while other running
// shells hold the names before.
SwapReserve ReserveNumberedSwap(const RunFilePlace& base, SwapSpace& space);

// Where batch and swap files go, fixed at start-up.
struct SwapLocation {
    bool usable = false;       // false: every candidate failed (message 171, or `refusal`)
    bool noSuchDrive = false;  // the /SWP= directory is on a drive that is not mapped
    std::string batchBase;     // CP437, as the tail and message 145 show it
    HostPath hostBase;         // the same for the file system
    // The directory, held open; the run files are made in it by name
    // `hostBaseName` + suffix. Null: by the path `hostBase` + suffix.
    std::shared_ptr<const RunDirectory> directory;
    std::string hostBaseName;
    // When not usable because a directory failed the owner and mode test:
    // what is wrong with which (CP437), shown instead of message 171.
    std::string refusal;

    // base + suffix, as a run file is made.
    RunFilePlace Place(std::string_view suffix) const;
};

// The text that says which directory cannot take run files and why (CP437).
std::string RunDirectoryRefusal(const std::string& shownDirectory, const RunDirectoryCheck& check);

struct SwapLocationInput {
    std::string menuFile;       // the menu file as settled (CP437)
    std::string swapDirectory;  // the /SWP= directory, or empty
    std::function<std::optional<std::string>(std::string_view name)> environment;  // host variables
};

// The menu name with its first character replaced by '~' (VELKORIX.MNU
// gives ~ELKORIX).
std::string SwapBaseName(std::string_view menuFile);

// The /SWP= directory when it passes the shared owner and mode test (no
// reservation is tried); otherwise the first candidate where a test
// reservation succeeds (of base + ".SWP", or of the next numbered name when
// a running shell holds it: shells started together share the directory):
// the user's private run directories (XDG_RUNTIME_DIR, velkorix-<uid> under
// TMPDIR or /tmp, or a fresh one beside it), then, when they pass the
// shared test, the current directory (the base then stays relative),
// C:/VELKOR6/ when that drive is mapped and the directory exists, and the
// root of each mapped drive C to Z.
SwapLocation ChooseSwapLocation(const SwapLocationInput& input, SwapSpace& space);

}  // namespace vx
