/*
 * Decides where swap and batch files go, and makes or drops the swap file that stands for the
 * reservation. ChooseSwapLocation derives a '~' base name from the menu file, then walks candidate
 * directories; a candidate serves when a numbered reservation succeeds in it, and that trial file
 * is released at once. A configured swap directory skips both the walk and the trial. The chosen
 * directory stays open in the result, so that SwapLocation::Place can name files relative to it.
 * The SwapSpace passed in must hold no reservation, or each trial fails as AlreadyReserved.
 */
#include "exec/swap_space.h"

#include "catalogue/host_texts.h"
#include "catalogue/string_format.h"
#include "platform/dos_path.h"
#include "platform/drive_map.h"
#include "platform/file_attributes.h"
#include "platform/host_charset.h"
#include "platform/host_system.h"
#include "platform/private_run_directory.h"
#include "platform/readonly_file.h"

namespace vx {
namespace {

// Exclusive bound of the numbered suffixes: .1 to .99, which with .SWP makes 100 names in all.
constexpr int kSwapNumbers = 100;

// The free-space query needs a directory, not the file: "/tmp/a" gives "/tmp", "/a" gives "/", and
// a bare "a" gives ".".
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

// Tests the free space before creating anything, so a refusal for lack of space leaves no file
// behind.
SwapReserve SwapSpace::Reserve(const RunFilePlace& swapFile) {
    if (Reserved()) return SwapReserve::AlreadyReserved;
    const std::optional<uint64_t> free = freeSpace_(DirectoryOf(swapFile.path));
    // An unknown amount of free space counts as too little. The limit itself is refused too:
    // 204800 bytes free fail, 204801 pass.
    if (!free || *free <= kSwapReserveBytes) return SwapReserve::NoSpace;
    RunFile::Opening opening = RunFile::Open(swapFile);
    // Kept apart from the general failure because Busy is the one result that makes
    // ReserveNumberedSwap go on to another name.
    if (NameTaken(opening.status)) return SwapReserve::Busy;
    if (opening.status != RunFileStatus::Open) return SwapReserve::Failed;
    file_ = std::move(opening.file);
    return SwapReserve::Reserved;
}

void SwapSpace::Release() {
    file_.Remove();
}

// Stops at the first result other than Busy: with .SWP and .1 taken it reserves .2, while NoSpace
// or Failed ends the search, as another name would not help. Busy comes back when .99 is taken as
// well.
SwapReserve ReserveNumberedSwap(const RunFilePlace& base, SwapSpace& space) {
    SwapReserve result = space.Reserve(base.WithSuffix(".SWP"));
    for (int n = 1; result == SwapReserve::Busy && n < kSwapNumbers; ++n) {
        result = space.Reserve(base.WithSuffix("." + std::to_string(n)));
    }
    return result;
}

// The descriptor comes from `directory`, so the SwapLocation should stay alive while the place is
// in use.
RunFilePlace SwapLocation::Place(std::string_view suffix) const {
    if (!directory) return RunFilePlace(HostPath(hostBase.value + std::string(suffix)));
    return RunFilePlace(directory->Fd(), hostBaseName + std::string(suffix),
                        HostPath(hostBase.value + std::string(suffix)));
}

std::string RunDirectoryRefusal(const std::string& shownDirectory, const RunDirectoryCheck& check) {
    std::string reason;
    switch (check.fault) {
        case RunDirectoryFault::OthersWrite:
            reason = HostTextString(HostText::RunDirReasonOthersWrite);
            break;
        case RunDirectoryFault::ForeignOwner:
            reason = HostTextString(HostText::RunDirReasonForeignOwner);
            break;
        case RunDirectoryFault::NotDirectory:
            reason = HostTextString(HostText::RunDirReasonNotDirectory);
            break;
        case RunDirectoryFault::None:
        case RunDirectoryFault::CannotOpen:
            // `check.error` is used in this branch alone. Its description is host text and is
            // converted, since the whole message is CP437.
            reason = FormatString(HostTextString(HostText::RunDirReasonCannotOpen),
                                  {HostToCp437(FileErrorDescription(check.error)).text});
            break;
    }
    return FormatString(HostTextString(HostText::RunDirectoryRefused), {shownDirectory, reason});
}

std::string SwapBaseName(std::string_view menuFile) {
    std::string name = SplitPath(menuFile).name;
    // Without this return the assignment below would write into an empty string.
    if (name.empty()) return "~";
    // CP437 has one byte per character, so replacing byte 0 replaces the whole first character;
    // conversion to the host charset has to come afterwards.
    name[0] = '~';
    return name;
}

SwapLocation ChooseSwapLocation(const SwapLocationInput& input, SwapSpace& space) {
    const std::string base = SwapBaseName(input.menuFile);
    const std::string hostBase = Cp437ToHost(base);
    SwapLocation location;
    location.hostBaseName = hostBase;
    // `shownDirectory` is joined by plain concatenation, so it must end in a separator or be
    // empty.
    const auto settle = [&](const std::shared_ptr<const RunDirectory>& directory,
                            const std::string& shownDirectory, const HostPath& hostDirectory) {
        location.usable = true;
        location.directory = directory;
        location.batchBase = shownDirectory + base;
        location.hostBase = JoinHostPath(hostDirectory, hostBase);
    };
    if (!input.swapDirectory.empty()) {
        const std::string directory = WithTrailingSeparator(input.swapDirectory);
        const ResolvedPath resolved = ResolvePath(directory);
        // Reported as usable with `noSuchDrive` set, but `hostBase` and `directory` stay empty:
        // look at `noSuchDrive` before calling Place.
        if (resolved.lookup == PathLookup::NoSuchDrive) {
            location.usable = true;
            location.noSuchDrive = true;
            location.batchBase = directory + base;
            return location;
        }
        const RunDirectory::Opening opening =
            RunDirectory::Open(resolved.host, RunDirectoryRule::Shared);
        // A configured directory that is refused ends the choice here; the other candidates are
        // not tried in its stead.
        if (!opening.directory) {
            location.refusal = RunDirectoryRefusal(input.swapDirectory, opening.check);
            return location;
        }
        settle(opening.directory, directory, resolved.host);
        return location;
    }
    // Each candidate: the directory held open, the base as shown (CP437) and
    // the directory on the host (empty: the current one, the base relative).
    auto tryCandidate = [&](const std::shared_ptr<const RunDirectory>& directory,
                            const std::string& shownDirectory, const HostPath& hostDirectory) {
        const HostPath hostPath =
            hostDirectory.empty() ? HostPath(hostBase) : JoinHostPath(hostDirectory, hostBase);
        if (ReserveNumberedSwap(RunFilePlace(directory->Fd(), hostBase, hostPath), space) !=
            SwapReserve::Reserved)
            return false;
        // The trial proves the place works and is then undone. The number it got is not kept, so a
        // later reservation has to go through the names again.
        space.Release();
        settle(directory, shownDirectory, hostDirectory);
        // Replaces the path settle joined, so that an empty `hostDirectory` leaves the bare
        // relative base the trial used.
        location.hostBase = hostPath;
        return true;
    };
    // A place others share only when it passes the owner and mode test; the
    // first that fails says why, should nothing else serve.
    auto tryShared = [&](const std::string& shownDirectory, const HostPath& hostDirectory,
                         const HostPath& opened) {
        const RunDirectory::Opening opening = RunDirectory::Open(opened, RunDirectoryRule::Shared);
        if (!opening.directory) {
            // The message names `opened`, because `shownDirectory` is empty for the current
            // directory.
            if (location.refusal.empty() && opening.check.fault != RunDirectoryFault::CannotOpen)
                location.refusal =
                    RunDirectoryRefusal(HostToCp437(opened.value).text, opening.check);
            return false;
        }
        return tryCandidate(opening.directory, shownDirectory, hostDirectory);
    };
    if (ForEachPrivateRunDirectory(
            input.environment, [&](const std::shared_ptr<const RunDirectory>& directory) {
                return tryCandidate(
                    directory, WithTrailingSeparator(HostToCp437(directory->Path().value).text),
                    directory->Path());
            }))
        return location;
    const HostPath current = CurrentHostDirectory();
    // Both directory names are passed empty to keep the base relative, while `current` is what
    // gets opened and checked.
    if (!current.empty() && tryShared("", HostPath(), current)) return location;
    if (DriveExists('C')) {
        const ResolvedPath velkor = ResolvePath("C:/VELKOR6");
        if (velkor.Found() && IsHostDirectory(velkor.host) &&
            tryShared("C:/VELKOR6/", velkor.host, velkor.host)) {
            return location;
        }
    }
    // A mapped drive has no current directory of its own: its root stands for it.
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        if (!DriveExists(letter)) continue;
        const std::string root = std::string(1, letter) + ":/";
        const ResolvedPath resolved = ResolvePath(root);
        if (resolved.Found() && IsHostDirectory(resolved.host) &&
            tryShared(root, resolved.host, resolved.host)) {
            return location;
        }
    }
    if (location.usable) location.refusal.clear();
    // Reached when no candidate served. `refusal` stays empty if the failures were of another
    // kind, such as lack of space.
    return location;
}

}  // namespace vx
