/*
 * Reserves swap space by holding one run file open, and finds a place for batch and swap files by
 * making trial reservations. ReserveNumberedSwap steps through names on top of SwapSpace::Reserve,
 * and ChooseSwapLocation uses it on one directory after another, releasing each success at once.
 * The space passed to ChooseSwapLocation must hold no reservation, or each trial would fail with
 * AlreadyReserved.
 */
#include "exec/swap_space.h"

#include "platform/dos_path.h"
#include "platform/drive_map.h"
#include "platform/file_attributes.h"
#include "platform/host_charset.h"
#include "platform/host_system.h"
#include "platform/private_run_directory.h"

namespace vx {
namespace {

// Counts the .SWP name too: the numbers run from .1 to .99.
constexpr int kSwapNumbers = 100;

// "/a/x.SWP" gives "/a", "/x.SWP" gives "/" and "x.SWP" gives ".", so the free-space query gets a
// directory in each case.
HostPath DirectoryOf(const HostPath& file) {
    const std::size_t slash = file.value.rfind('/');
    if (slash == std::string::npos) return HostPath(".");
    if (slash == 0) return HostPath("/");
    return HostPath(file.value.substr(0, slash));
}

bool IsHostDirectory(const HostPath& path) {
    const std::optional<FileInfo> info = StatHostEntry(path);
    return info && info->IsDirectory();
}

}  // namespace

SwapSpace::SwapSpace()
    : freeSpace_([](const HostPath& directory) { return FreeDiskSpace(directory); }) {}

SwapSpace::SwapSpace(FreeSpaceQuery freeSpace) : freeSpace_(std::move(freeSpace)) {}

SwapReserve SwapSpace::Reserve(const HostPath& swapFile) {
    if (Reserved()) return SwapReserve::AlreadyReserved;
    // Unknown free space is treated as too little, and exactly 204800 bytes is still refused.
    const std::optional<uint64_t> free = freeSpace_(DirectoryOf(swapFile));
    if (!free || *free <= kSwapReserveBytes) return SwapReserve::NoSpace;
    // Busy and Foreign both mean that the name is taken, so another number may work. Other
    // failures are kept apart because they end the search in ReserveNumberedSwap.
    RunFile::Opening opening = RunFile::Open(swapFile);
    if (opening.status == RunFileStatus::Busy || opening.status == RunFileStatus::Foreign)
        return SwapReserve::Busy;
    if (opening.status != RunFileStatus::Open) return SwapReserve::Failed;
    // From here on file_ owns the open file, which is what Reserved() tests.
    file_ = std::move(opening.file);
    return SwapReserve::Reserved;
}

void SwapSpace::Release() {
    file_.Remove();
}

SwapReserve ReserveNumberedSwap(const HostPath& base, SwapSpace& space) {
    SwapReserve result = space.Reserve(HostPath(base.value + ".SWP"));
    // Only Busy leads to the next name; NoSpace or Failed is returned at once. When all the names
    // are taken the result is Busy.
    for (int n = 1; result == SwapReserve::Busy && n < kSwapNumbers; ++n) {
        result = space.Reserve(HostPath(base.value + "." + std::to_string(n)));
    }
    return result;
}

std::string SwapBaseName(std::string_view menuFile) {
    std::string name = SplitPath(menuFile).name;
    // A menu file without a name and one with a single-letter name both give "~".
    if (name.empty()) return "~";
    name[0] = '~';
    return name;
}

SwapLocation ChooseSwapLocation(const SwapLocationInput& input, SwapSpace& space) {
    const std::string base = SwapBaseName(input.menuFile);
    const std::string hostBase = Cp437ToHost(base);
    SwapLocation location;
    if (!input.swapDirectory.empty()) {
        const std::string directory = WithTrailingSeparator(input.swapDirectory);
        const ResolvedPath resolved = ResolvePath(directory);
        // Set without a trial, even when the drive is not mapped, so noSuchDrive has to be read as
        // well.
        location.usable = true;
        location.noSuchDrive = resolved.lookup == PathLookup::NoSuchDrive;
        location.batchBase = directory + base;
        location.hostBase = JoinHostPath(resolved.host, hostBase);
        return location;
    }
    // Each candidate: the base as shown (CP437) and the directory on the host.
    auto tryCandidate = [&](const std::string& shownDirectory, const HostPath& hostDirectory) {
        if (ReserveNumberedSwap(JoinHostPath(hostDirectory, hostBase), space) !=
            SwapReserve::Reserved)
            return false;
        // Only the unnumbered base is kept; a later run looks for its own free number again.
        space.Release();
        location.usable = true;
        location.batchBase = shownDirectory + base;
        location.hostBase = JoinHostPath(hostDirectory, hostBase);
        return true;
    };
    if (ForEachPrivateRunDirectory(input.environment, [&](const HostPath& directory) {
            return tryCandidate(WithTrailingSeparator(HostToCp437(directory.value).text),
                                directory);
        }))
        return location;
    const HostPath current = CurrentHostDirectory();
    // The trial uses the full directory, but both stored bases are the bare name, so they point
    // here only while the process keeps this current directory.
    if (!current.empty() &&
        ReserveNumberedSwap(JoinHostPath(current, hostBase), space) == SwapReserve::Reserved) {
        space.Release();
        location.usable = true;
        location.batchBase = base;
        location.hostBase = HostPath(hostBase);
        return location;
    }
    // Tried before the drive roots, so an existing C:/VELKOR6 wins over C:/.
    if (DriveExists('C')) {
        const ResolvedPath velkor = ResolvePath("C:/VELKOR6");
        if (velkor.Found() && IsHostDirectory(velkor.host) &&
            tryCandidate("C:/VELKOR6/", velkor.host)) {
            return location;
        }
    }
    // A mapped drive has no current directory of its own: its root stands for it.
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        if (!DriveExists(letter)) continue;
        const std::string root = std::string(1, letter) + ":/";
        const ResolvedPath resolved = ResolvePath(root);
        if (resolved.Found() && IsHostDirectory(resolved.host) &&
            tryCandidate(root, resolved.host)) {
            return location;
        }
    }
    // Reached when no candidate worked: usable is still false and both bases are empty.
    return location;
}

}  // namespace vx
