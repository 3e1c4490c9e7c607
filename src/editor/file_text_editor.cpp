#include "editor/file_text_editor.h"

#include <cerrno>

#include "common/file_error_text.h"
#include "editor/editor_commands.h"
#include "editor/editor_query.h"
#include "editor/search_options.h"
#include "editor/text_file_io.h"
#include "editor/text_navigation.h"
#include "platform/file_chunk_reader.h"
#include "platform/keys.h"
#include "toolkit/group.h"

namespace vx {
namespace {

// Failures of the save that mean the file could not be made at all.
bool IsCreateError(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
        case ENOENT:
        case ENOTDIR:
        case EISDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return true;
        default:
            return false;
    }
}

// Enough for the first screen of any file (the clamped screen has 500
// rows), and small files whole.
constexpr LoadStep kFirstScreen{size_t(4) << 20, 2000};
// About a millisecond of loading: a key waits no longer.
constexpr LoadStep kIdleStep{size_t(256) << 10};

// Keys that only move the cursor: handled on the part already read while
// they cannot reach its end, so that a key during the load waits no longer
// than one step.
bool IsMoveKey(uint16_t key) {
    switch (key) {
        case kb::Up:
        case kb::Down:
        case kb::Left:
        case kb::Right:
        case kb::PgUp:
        case kb::PgDn:
        case kb::Home:
        case kb::End:
            return true;
        default:
            return false;
    }
}

// The commands the editor itself answers need its whole text; the notices
// that come with being inserted and focused, and commands for others, do
// not.
bool IsTextCommand(uint16_t command) {
    return (command >= cmEdCut && command <= cmEdClear) ||
           (command >= cmEdSave && command <= cmEdInsertBigLetters) ||
           (command >= cmEdCharLeft && command <= cmEdToggleIndent);
}

}  // namespace

FileTextEditor::FileTextEditor(const Rect& bounds, ScrollBar* hBar, ScrollBar* vBar,
                               PositionIndicator* indicator, std::string name, HostPath host,
                               BufferPool& pool)
    : TextEditor(bounds, hBar, vBar, indicator, 0),
      fileName(std::move(name)),
      hostPath(std::move(host)),
      reservation_(pool) {
    if (hostPath.empty() && !fileName.empty()) hostPath = ResolvePath(fileName).host;
    if (!fileName.empty() && ready) ready = LoadText();
}

bool FileTextEditor::ResizeBuffer(TextPos size) {
    return reservation_.resize(uint64_t(size));
}

FileTextEditor::~FileTextEditor() = default;

bool FileTextEditor::idleStep() {
    if (!loader_) {
        idleLoad_.finished();
        return false;
    }
    const TextPos before = textLength();
    loader_->step(kIdleStep);
    // A shorter text means the file is being read again in another
    // encoding or with its own line ends: what is shown no longer holds.
    if (!loader_->done() && textLength() >= before) return true;
    idleLoad_.finished();  // removed by the program as this step ends
    FinishLoading();
    return false;
}

bool FileTextEditor::NeedsWholeText(const Event& event) const {
    if (event.what == evKeyDown)
        return !IsMoveKey(event.keyDown.keyCode) ||
               cursorCell().y + 2 * int64_t(size.y) >= text().lineBreaks();
    if (event.what == evCommand) return IsTextCommand(event.message.command);
    return (event.what & (evMouseDown | evPaste)) != 0;
}

bool FileTextEditor::LoadText() {
    const HostPath path = hostPath;
    idleLoad_.stop();
    loader_.reset();
    onDisk_.reset();
    if (path.empty()) {
        storeForLoading().clear();
        format = {};
        ResetText();
        return true;
    }
    loader_ = std::make_unique<TextLoader>(path, storeForLoading(), textLimit, kFirstScreen);
    if (!loader_->done()) {
        ResetText();
        return true;
    }
    return TakeLoadResult();
}

void FileTextEditor::FinishLoading() {
    if (!loader_) return;
    idleLoad_.stop();
    loader_->finish();
    // Where the user looked and moved while the rest was read.
    const TextCell top = topLeft(), cursor = cursorCell();
    if (!TakeLoadResult()) readOnly = true;
    const TextNavigator n = nav();
    MoveCursor(n.PosAtColumn(n.LineStart(cursor.y), cursor.x), 0);
    ScrollToCell(top.x, top.y);
    drawView();
}

bool FileTextEditor::TakeLoadResult() {
    const TextLoad load = loader_->result();
    loader_.reset();
    TextStore& store = storeForLoading();
    bool ok = true;
    if (load.error == ENOENT) {
        format = {};  // a new file: CR LF, the host's charset
    } else if (load.error == EFBIG || load.error == ENOMEM) {
        // Named, so that the box can point to the viewer, which opens any size.
        CurrentEditorQueries().ReportTooLarge(LoadNotice{fileName, {}});
        ok = false;
    } else if (load.error == EISDIR || load.error == EINVAL) {
        CurrentEditorQueries().ReportNotRegularFile(LoadNotice{fileName, {}});
        ok = false;
    } else if (load.error != 0) {
        // Unreadable is not missing: an empty text saved over it would lose it.
        CurrentEditorQueries().ReportReadError(fileName);
        ok = false;
    } else if (!ResizeBuffer(store.size())) {
        CurrentEditorQueries().ReportOutOfMemory();
        ok = false;
    } else {
        format = load.format;
        onDisk_ = load.identity;
        if (!load.firstLacking.empty()) {
            readOnly = true;
            CurrentEditorQueries().ReportReadOnlyLacking(LoadNotice{fileName, load.firstLacking});
        }
    }
    if (!ok) store.clear();
    ResetText();
    return ok;
}

void FileTextEditor::draw() {
    TextEditor::draw();
    // The first screen is on its way: the rest of the file follows between
    // events, without waiting for one.
    if (loader_) idleLoad_.start();
}

bool FileTextEditor::SaveText() {
    FinishLoading();
    return fileName.empty() ? SaveTextAs() : WriteText();
}

bool FileTextEditor::SaveTextAs() {
    if (readOnly) return WriteText();  // refused with its message, before any name is asked
    std::string name = fileName;
    if (CurrentEditorQueries().AskSaveAs(name) == cmCancel || name.empty()) return false;
    const ResolvedPath target = ResolvePath(name);
    // Declining to replace keeps the old name, so that the next save cannot
    // overwrite the file the user chose to keep.
    if (target.Found() && CurrentEditorQueries().AskReplaceExisting(name) == cmCancel) return false;
    // Another file: the user just agreed to replace it as it is now. The
    // loaded file itself is still compared with what was read.
    const std::optional<FileIdentity> chosen = IdentityOfPath(target.host);
    const bool sameFile =
        target.host == hostPath ||
        (chosen && onDisk_ && chosen->device == onDisk_->device && chosen->inode == onDisk_->inode);
    if (!sameFile) onDisk_ = chosen;
    fileName = name;
    hostPath = target.host;
    if (owner() != nullptr) message(owner(), evBroadcast, cmEdUpdateTitle, this);
    const bool written = WriteText();
    if (this == ClipboardEditor()) {
        fileName.clear();
        hostPath = {};
    }
    return written;
}

bool FileTextEditor::MayOverwrite() {
    const std::optional<FileIdentity> now = IdentityOfPath(hostPath);
    // A file gone since is overwritten by nothing.
    if (!now || now == onDisk_) return true;
    return CurrentEditorQueries().AskOverwriteChanged(fileName) == cmYes;
}

bool FileTextEditor::WriteText() {
    FinishLoading();  // never a part of the file over the whole
    if (readOnly) {
        CurrentEditorQueries().ReportSaveReadOnly(LoadNotice{fileName, {}});
        return false;
    }
    const HostPath path = hostPath;
    if (!MayOverwrite()) return false;
    SaveOptions options;
    if ((EditorSearchSettings().options & soBackupFiles) != 0) options.backupExtension = ".BAK";
    SaveResult saved;
    saved.error = ENOENT;
    if (!path.empty()) saved = SaveTextFile(path, text(), format, options);
    if (!saved.Ok()) {
        SaveNotice notice{fileName, FileWriteReason(saved.refusal, saved.error),
                          saved.oldTextCopy.empty() ? "" : DisplayPath(saved.oldTextCopy)};
        const bool created = saved.refusal != OpenRefusal::None || IsCreateError(saved.error);
        CurrentEditorQueries().ReportSaveFailed(notice, created);
        return false;
    }
    onDisk_ = saved.saved ? saved.saved : IdentityOfPath(path);
    changed = false;
    RequestRedraw(updCursor);
    return true;
}

void FileTextEditor::RefreshCommands() {
    TextEditor::RefreshCommands();
    for (uint16_t command : {cmEdSave, cmEdSaveAs}) {
        if (getState(sfActive)) {
            enableCommand(command);
        } else {
            disableCommand(command);
        }
    }
}

void FileTextEditor::handleEvent(Event& event) {
    if (loader_ && NeedsWholeText(event)) FinishLoading();
    TextEditor::handleEvent(event);
    if (event.what != evCommand) return;
    if (event.message.command == cmEdSave) {
        SaveText();
        clearEvent(event);
    } else if (event.message.command == cmEdSaveAs) {
        SaveTextAs();
        clearEvent(event);
    }
}

bool FileTextEditor::valid(uint16_t command) {
    if (command == cmValid) return ready;
    // The clipboard's text is no document: it never asks to be saved.
    if (this == ClipboardEditor()) return true;
    // An untouched text asks nothing, however much of it is still unread.
    if (!changed) return true;
    FinishLoading();
    EditorQueries& queries = CurrentEditorQueries();
    const uint16_t answer =
        fileName.empty() ? queries.AskSaveUntitled() : queries.AskSaveModified(fileName);
    if (answer == cmYes) return SaveText();
    if (answer == cmNo) {
        changed = false;
        return true;
    }
    return false;
}

}  // namespace vx
