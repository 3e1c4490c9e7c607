// What editors and their windows ask of the application, which fills these
// in once: window numbers, a closed file, printing and the insert dialogs.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/path_resolver.h"

namespace vx {

class FileTextEditor;

struct EditorWindowHooks {
    // The number of a new document window (the count after it grew).
    std::function<int()> windowOpened;
    // An editor of a document window is gone, with the file it held (CP437
    // name, host path; both empty for an untitled text).
    std::function<void(const std::string& fileName, const HostPath& hostPath)> editorClosed;
    // Command 100 on an editor window (printing).
    std::function<void(const FileTextEditor& editor)> print;
};

// The dialogs behind commands 85 and 86.
struct EditorInsertDialogs {
    // A field template; nullopt when cancelled. At most 255 characters are used.
    std::function<std::optional<std::string>()> pickFieldTemplate;
    // Fills the 8 rows of 81 bytes of `area` (648 bytes, spaces at first);
    // false when cancelled.
    std::function<bool(std::string& area)> showBigLetters;
};

}  // namespace vx
