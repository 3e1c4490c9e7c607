// The one way the editor asks the user something or reports a failure: one
// call per question, answered by the application's dialogs
// (editor_queries.h). A question's answer is a command number (cmYes, cmNo,
// cmCancel ...) as it says; the base class answers every one cmCancel and
// shows nothing, as an editor with no application needs.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/commands.h"
#include "toolkit/geometry.h"

namespace vx {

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

class EditorQueries {
  public:
    virtual ~EditorQueries() = default;

    // Memory ran short; with a file, that file is too large to edit.
    virtual void ReportOutOfMemory() {}
    virtual void ReportTooLarge(const LoadNotice&) {}
    virtual void ReportReadError(const std::string& /*fileName*/) {}
    // `creating`: the file could not be made at all.
    virtual void ReportSaveFailed(const SaveNotice&, bool /*creating*/) {}
    // A changed text is to be closed: cmYes saves it, cmNo drops it.
    virtual uint16_t AskSaveModified(const std::string& /*fileName*/) { return cmCancel; }
    virtual uint16_t AskSaveUntitled() { return cmCancel; }
    // The name to save under, read and written back.
    virtual uint16_t AskSaveAs(std::string& /*fileName*/) { return cmCancel; }
    // Save as chose an existing file: cmOK replaces it.
    virtual uint16_t AskReplaceExisting(const std::string& /*fileName*/) { return cmCancel; }
    // Another program changed the file since it was read or saved: cmYes
    // overwrites it.
    virtual uint16_t AskOverwriteChanged(const std::string& /*fileName*/) { return cmCancel; }
    // The search and replace dialogs, read and written back.
    virtual uint16_t AskFind(FindRecord&) { return cmCancel; }
    virtual uint16_t AskReplace(ReplaceRecord&) { return cmCancel; }
    virtual void ReportSearchFailed(const std::string& /*searched*/) {}
    // Whether to replace the occurrence at `cursor` (on the screen): cmYes,
    // cmNo, or cmCancel for the rest.
    virtual uint16_t AskReplaceHere(Point /*cursor*/) { return cmCancel; }
    // The text opens read-only: a UTF-8 file holds characters CP437 lacks.
    virtual void ReportReadOnlyLacking(const LoadNotice&) {}
    // Not opened: a FIFO, a device or a directory.
    virtual void ReportNotRegularFile(const LoadNotice&) {}
    virtual void ReportSaveReadOnly(const LoadNotice&) {}
    // A paste held characters CP437 lacks ("U+20AC, U+0153"); they were dropped.
    virtual void ReportPasteLacking(const std::string& /*names*/) {}
};

// Those of the current editor environment (editor_environment.h); with
// none set, the base class's answers.
EditorQueries& CurrentEditorQueries();
void SetEditorQueries(EditorQueries* queries);

}  // namespace vx
