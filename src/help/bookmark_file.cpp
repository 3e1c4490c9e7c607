/*
 * Finds, reads and writes the bookmark beside a help file, and fits its stored window bounds to
 * the present desktop. Reading and writing both take their path from CompanionFile, so they agree
 * on the file.
 */
#include "help/bookmark_file.h"

#include <algorithm>
#include <cerrno>

#include "platform/atomic_file.h"
#include "platform/dos_path.h"
#include "platform/text_file.h"

namespace vx {

// Swaps the extension and keeps directory and name: "C:/DOC/A.HLP" with ".BMK" gives
// "C:/DOC/A.BMK".
ResolvedPath CompanionFile(std::string_view helpFile, std::string_view extension) {
    PathParts parts = SplitPath(helpFile);
    parts.extension = std::string(extension);
    return ResolvePath(JoinPathParts(parts));
}

std::optional<BookmarkText> ReadBookmarkFile(std::string_view helpFile) {
    const ResolvedPath file = CompanionFile(helpFile, ".BMK");
    if (!file.Found()) return std::nullopt;
    const FileBytesRead read = ReadFileBytes(file.host, kCompanionFileLimit);
    if (!read.Ok()) return std::nullopt;
    return ParseBookmarkText(read.bytes);
}

// Clips right and bottom first, then widens. On 80 columns, 10 to 20 becomes 10 to 53; 60 to 70
// would reach 103, so it becomes 37 to 80. A desktop narrower than 43 gives 0 to its full width.
Rect PlaceBookmarkBounds(const BookmarkSize& stored, Point desktop) {
    int left = stored.left, top = stored.top;
    int right = std::min(stored.right, desktop.x);
    int bottom = std::min(stored.bottom, desktop.y);
    if (right - left < kBookmarkMinSize.x) {
        if (left + kBookmarkMinSize.x > desktop.x) {
            left = std::max(desktop.x - kBookmarkMinSize.x, 0);
            right = desktop.x;
        } else {
            right = left + kBookmarkMinSize.x;
        }
    }
    if (bottom - top < kBookmarkMinSize.y) {
        if (top + kBookmarkMinSize.y > desktop.y) {
            top = std::max(desktop.y - kBookmarkMinSize.y, 0);
            bottom = desktop.y;
        } else {
            bottom = top + kBookmarkMinSize.y;
        }
    }
    return Rect(left, top, right, bottom);
}

SaveResult WriteBookmarkFile(std::string_view helpFile, uint16_t context, int palette,
                             const Rect& bounds) {
    const ResolvedPath file = CompanionFile(helpFile, ".BMK");
    // Without a host path, or with several case variants to choose from, there is no single file
    // to write.
    if (file.host.empty() || file.lookup == PathLookup::Ambiguous) {
        SaveResult none;
        none.error = ENOENT;
        return none;
    }
    const BookmarkSize size{bounds.a.x, bounds.a.y, bounds.b.x, bounds.b.y};
    SaveOptions options;
    options.kind = SaveKind::ShellFile;
    options.computedName = SplitPath(helpFile).name + ".BMK";
    return SaveFileAtomically(file.host, FormatBookmarkText(context, palette, size), options);
}

}  // namespace vx
