// The one way the editor asks the user something or reports a failure: a
// replaceable hook, answered by the shell's dialogs. The answer is a
// command number (cmYes, cmNo, cmCancel ...).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "toolkit/geometry.h"

namespace vx {

// Codes, and what `argument` points to for each.
enum EditorQuery : uint16_t {
    edOutOfMemory = 0,     // nullptr, or LoadNotice for a file too large to open (ignored)
    edReadError = 1,       // std::string: the file name (ignored)
    edWriteError = 2,      // SaveNotice (ignored)
    edCreateError = 3,     // SaveNotice (ignored)
    edSaveModify = 4,      // std::string: the file name; cmYes, cmNo, cmCancel
    edSaveUntitled = 5,    // std::string: empty; cmYes, cmNo, cmCancel
    edSaveAs = 6,          // std::string: the file name, read and written back; cmCancel
    edFind = 7,            // FindRecord, read and written back; cmCancel
    edSearchFailed = 8,    // std::string: the searched text (ignored)
    edReplace = 9,         // ReplaceRecord, read and written back; cmCancel
    edReplacePrompt = 10,  // Point: the cursor on the screen; cmYes, cmNo, cmCancel
    // Failures of the POSIX build: the text opens, but read-only.
    edReadOnlyLacking = 11,  // LoadNotice: a UTF-8 file holds characters CP437 lacks
    // Failures of the POSIX build: the file is not opened.
    edNotRegularFile = 12,  // LoadNotice: a FIFO, a device or a directory
    // Save as: the chosen file exists; cmOK replaces it, cmCancel keeps it.
    edConfirmOverwrite = 13,  // std::string: the file name
    edSaveReadOnly = 14,      // LoadNotice: a text opened read-only cannot be saved
    // A paste held characters CP437 lacks; they were dropped.
    edPasteLacking = 20,  // std::string: their names, "U+20AC, U+0153" (ignored)
    // Another program changed the file since it was read or saved; cmYes
    // overwrites it, cmCancel keeps it.
    edChangedOnDisk = 15,  // std::string: the file name
};

inline constexpr size_t kMaxSearchText = 80;

struct FindRecord {
    std::string find;  // at most kMaxSearchText
    uint16_t options = 0;
};

struct ReplaceRecord {
    std::string find;     // at most kMaxSearchText
    std::string replace;  // at most kMaxSearchText
    uint16_t options = 0;
};

// What went wrong with a file, for the codes of the POSIX build.
struct LoadNotice {
    std::string fileName;
    std::string detail;  // CP437: the first lacking character, or the system's reason
};

// A save that failed, and where the previous text is.
struct SaveNotice {
    std::string fileName;
    std::string reason;  // CP437
    // When writing the previous text back failed too: the copy holding it
    // (CP437); empty when the file still holds it.
    std::string oldTextCopy;
};

using EditorQueryHook = std::function<uint16_t(uint16_t code, void* argument)>;

// The hook of the current editor environment (editor_environment.h); with
// none set, every query answers cmCancel.
uint16_t EditorQueryHookCall(uint16_t code, void* argument);
void SetEditorQueryHook(EditorQueryHook hook);

}  // namespace vx
