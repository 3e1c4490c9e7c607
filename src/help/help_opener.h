// Opening help windows: from a file name or pattern (the file dialog when it
// names no single help file), for the F1 help (modal), and from the file
// links inside topics.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/path_resolver.h"

namespace vx {

class HypertextView;
class HypertextWindow;

// What a file-link topic names: a help file and a context, or a text file
// and perhaps a window arrangement.
struct FileLink {
    enum class Arrangement { None, Tile, Cascade };
    std::string file;  // as written (letter case kept), macros expanded
    uint16_t context = 0;
    bool helpFile = false;
    Arrangement arrangement = Arrangement::None;
    bool operator==(const FileLink&) const = default;
};

// The link text: "FILE.HLP,ctx" (5000 without a context), or "FILE" or
// "FILE/TILE" or "FILE/CASCADE" for a text file. Only the part after the last
// '/' can be an arrangement word, so that a path keeps its directories.
FileLink ParseFileLink(std::string_view text);
// Brings up the window already showing the file, else opens it.
void OpenFileLink(const FileLink& link, HypertextView& from);

// Part of OpenHelpWindow: an open, valid help file's window, or nullopt
// with its message shown. `fullPath` is CP437, `host` what is opened.
HypertextWindow* MakeHelpWindow(const std::string& fullPath, const HostPath& host, uint16_t context,
                                const struct Rect* bounds = nullptr);

// Opens `pattern` (may be empty, hold wildcards or macros) in a new window on
// the desktop at `context`; failures are shown in message boxes.
void OpenHelpWindow(std::string_view pattern, uint16_t context);

// The F1 help: `file` at `context` in a window over the whole screen, run
// modally. False (nothing shown) when it cannot be opened as a help file.
bool RunHelpWindowModal(std::string_view file, uint16_t context);

}  // namespace vx
