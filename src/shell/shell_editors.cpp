/*
 * Opens texts in editor windows or the read-only viewer, and ties the editors' hooks to the
 * running application. A request is expanded and parsed, goes through the file dialog when it
 * names no file, and reaches OpenNamed, which picks viewer or editor; the window is then moved to
 * its line, validated and handed to Show. The hooks share the application's document window count:
 * opening raises it and EditorClosed lowers it. InstallEditors belongs before the first document
 * window, because it ends by setting that count to zero.
 */
#include "shell/shell_editors.h"

#include <memory>

#include "catalogue/host_texts.h"
#include "catalogue/message_catalogue.h"
#include "catalogue/messages.h"
#include "dialogs/field_template_dialog.h"
#include "dialogs/file_checks.h"
#include "dialogs/message_box.h"
#include "editor/editor_file_spec.h"
#include "editor/editor_queries.h"
#include "editor/editor_query.h"
#include "editor/editor_recovery.h"
#include "editor/editor_window.h"
#include "editor/printable_text.h"
#include "editor/search_options.h"
#include "editor/text_editor.h"
#include "exec/macro_expansion.h"
#include "platform/dos_path.h"
#include "platform/file_attributes.h"
#include "platform/host_charset.h"
#include "platform/host_system.h"
#include "platform/readonly_file.h"
#include "platform/recovery_file.h"
#include "shell/shell_app.h"
#include "shell/shell_run_host.h"
#include "shell/shell_screen_picture.h"
#include "shell/shell_views.h"
#include "toolkit/alert_flags.h"
#include "toolkit/desktop.h"
#include "tools/text_viewer_window.h"

namespace vx {
namespace {

// The application while it exists: a signal may come after it is gone.
ShellApp* EditorsApp() {
    return TheShell();
}

std::string FullName(std::string_view name) {
    return ExpandPath(name, CurrentDirectory());
}

bool NamesAFile(std::string_view name) {
    // A name with ".\" anywhere in it, "..\A.TXT" included, counts as no file, so
    // OpenFileForEditing sends it to the file dialog.
    if (name.find(".\\") != std::string_view::npos) return false;
    const ResolvedPath path = ResolvePath(name);
    return path.Found() && !IsExistingDirectory(name);
}

// The file dialog on the name's directory and extension, as the name was
// no file.
std::optional<PickedFile> PickInstead(std::string_view name) {
    const PathParts parts = SplitPath(name);
    const std::string extension = parts.extension.empty() ? ".*" : parts.extension;
    std::string directory = parts.directory;
    // Trailing separators go before the directory is tested, but a lone "/" stays, or the root
    // would become an empty name.
    while (directory.size() > 1 && (directory.back() == '/' || directory.back() == '\\'))
        directory.pop_back();
    if (directory.empty() || !IsExistingDirectory(directory)) {
        directory.clear();
    } else if (directory.back() != '/' && directory.back() != '\\') {
        directory += '/';
    }
    return ChooseFile(directory + "*" + extension, CatalogueText(Msg::ChooseFile),
                      CatalogueText(Msg::NameLabel));
}

void GoToLine(FileTextEditor& editor, int64_t line) {
    if (line <= 0) return;
    // Loading is completed first, since the wanted line may lie in a part of the text not yet
    // read.
    editor.FinishLoading();
    editor.ScrollToCell(0, line - 1);
    editor.MoveCursor(editor.text().positionAfterBreak(line - 1), 0);
}

void SetAutoIndent(FileTextEditor& editor) {
    // Zero and negative settings both mean off, as does a missing application.
    editor.autoIndent = EditorsApp() && EditorsApp()->settings().config.autoIndent > 0;
}

// Gives null without an application or a desktop. The new window is not inserted yet; that is left
// to the caller. An empty name is passed on as it is, since expanding it against the current
// directory would give an untitled text a path.
EditorWindow* MakeWindow(const std::string& name, const HostPath& host) {
    Desktop* desktop = EditorsApp() ? EditorsApp()->desktop() : nullptr;
    if (!desktop) return nullptr;
    auto* window =
        new EditorWindow(desktop->getExtent(), name.empty() ? name : FullName(name), host);
    SetAutoIndent(*window->editor);
    return window;
}

// Takes the window over: the desktop keeps a modeless one, and a modal one is deleted here after
// its run. Callers must not touch the window afterwards.
void Show(Window* window, const EditorOpening& how) {
    Desktop* desktop = EditorsApp()->desktop();
    if (!how.modal) {
        desktop->insert(window);
        return;
    }
    // The modal run takes the window out of the desktop again at its end.
    desktop->execView(window);
    delete window;
}

// The cursor is placed before the window is inserted, so that it first appears with the wanted
// line in view.
void Place(EditorWindow* window, const EditorOpening& how, int64_t line) {
    GoToLine(*window->editor, line);
    if (!EditorsApp()->validView(window)) {
        ShowAlert(CatalogueText(Msg::EditorOutOfMemory), afWarning | afOK);
        return;
    }
    Show(window, how);
}

// The viewers search with the editors' find dialog, text and options.
class EditorFindForViewers final : public ViewerSearchHost {
  public:
    // Cancel returns before anything is stored, so the previous search text and options stay valid
    // for a repeated search.
    std::optional<ViewedText::Sought> askFind() override {
        SearchSettings& settings = EditorSearchSettings();
        FindRecord record{settings.findText, settings.options};
        if (CurrentEditorQueries().AskFind(record) == cmCancel) return std::nullopt;
        settings.findText = record.find.substr(0, kMaxSearchText);
        // These settings are the editors' own, so the replace flag is dropped: a find in a viewer
        // must not leave a replace behind for an editor.
        settings.options = uint16_t(record.options & ~soDoReplace);
        return lastFind();
    }
    ViewedText::Sought lastFind() override {
        // Read afresh at each call, so a search made in an editor is also the viewer's last one.
        const SearchSettings& settings = EditorSearchSettings();
        return {settings.findText, (settings.options & soCaseSensitive) != 0,
                (settings.options & soWholeWords) != 0};
    }
    void reportNotFound(const std::string& text) override {
        CurrentEditorQueries().ReportSearchFailed(text);
    }
};

// A file that cannot be read has said why; its window goes silently.
void OpenViewer(const std::string& name, const HostPath& host, const EditorOpening& how,
                int64_t line) {
    // Only OpenFileForEditing can ask for the viewer, and it has already returned if there is no
    // application.
    ShellApp& app = *EditorsApp();
    if (!app.desktop()) return;
    // Static because viewer windows get its address and outlive this call. One object serves them
    // all, as it holds no state of its own.
    static EditorFindForViewers search;
    auto* window = new TextViewerWindow(app.desktop()->getExtent(), name, host,
                                        {app.printService(), app.documentWindowCount, &search});
    if (line > 0) window->viewer->scrollTo(0, uint64_t(line - 1));
    if (app.validView(window)) Show(window, how);
}

void OpenNamed(const std::string& name, const HostPath& host, const EditorOpening& how,
               int64_t line) {
    if (how.viewOnly) return OpenViewer(name, host, how, line);
    // The read-only viewer may show the menu's logs; the editor could write.
    if (RefuseOutsideData(name, host)) return;
    EditorWindow* window = MakeWindow(name, host);
    if (window) Place(window, how, line);
}

bool SameFile(const HostPath& a, const HostPath& b) {
    // An empty path stands for a name that did not resolve; without the first two tests, two such
    // names would pass for the same file. SameHostFile is asked only when the paths differ as
    // text.
    return !a.empty() && !b.empty() && (a == b || SameHostFile(a, b));
}

void EditorClosed(const std::string&, const HostPath& host) {
    if (!EditorsApp()) return;
    // Balances the increment in the windowOpened hook.
    --EditorsApp()->documentWindowCount;
    const ShellPaths& paths = EditorsApp()->paths();
    // Only ever set here: closing another editor must not cancel a reload.
    if (SameFile(host, ResolvePath(paths.menuPath).host)) EditorsApp()->menuFileEdited = true;
    // The parts are joined without a separator, so menuDirectory must end in one: "D:/M/" and
    // "MAIN" give "D:/M/MAIN.SCR". Saving that file in an editor thus renews the screen picture
    // when the editor closes.
    const std::string picture = paths.menuDirectory + paths.menuName + ".SCR";
    if (SameFile(host, ResolvePath(picture).host)) EditorsApp()->screenPicture().Replace(picture);
}

}  // namespace

void InstallEditors(ShellApp& app) {
    SetEditorQueries(&EditorDialogQueries());
    EditorWindowHooks& hooks = EditorWindowEvents();
    // Returns the count with the new window included, so the first document window gets 1; 0 means
    // there is no application.
    hooks.windowOpened = [] { return EditorsApp() ? ++EditorsApp()->documentWindowCount : 0; };
    hooks.editorClosed = EditorClosed;
    EditorInsertDialogs& inserts = EditorDialogs();
    inserts.pickFieldTemplate = []() -> std::optional<std::string> {
        std::string field;
        if (PickFieldTemplate(field) != cmOK) return std::nullopt;
        return field;
    };
    inserts.showBigLetters = [](std::string& area) {
        return EditorsApp() && EditorsApp()->bigLetters().ShowBigLetters(area) == cmOK;
    };
    hooks.print = [](const FileTextEditor& editor) {
        if (EditorsApp())
            EditorsApp()->printService().print(PrintableText(editor.text()),
                                               PrintOrder::statusFirst);
    };
    // The hooks above work without a desktop; only the clipboard window needs one.
    if (!app.desktop()) return;
    // Hidden, and kept for the whole run: a program run leaves it alone.
    auto* clipboard = new EditorWindow(app.desktop()->getExtent(), {});
    clipboard->editor->undoEnabled = false;
    SetClipboardEditor(clipboard->editor);
    // Hidden before it is inserted, so it never shows on the desktop.
    clipboard->hide();
    app.desktop()->insert(clipboard);
    // The windowOpened hook was already in place when the clipboard window was made, so the count
    // is reset to leave that window out.
    app.documentWindowCount = 0;
}

void SaveEditorRecovery() {
    if (EditorsApp() && EditorsApp()->desktop()) SaveRecoveryTexts(*EditorsApp()->desktop());
}

void OfferRecoveredTexts() {
    std::vector<HostPath> files = RegisteredRecoveryFiles();
    // One the user removed meanwhile is nothing to offer.
    std::erase_if(files, [](const HostPath& file) { return !HostPathExists(file.value); });
    if (files.empty()) {
        // Every listed file is gone, so the list is cleared without a question.
        ForgetRecoveryFiles();
        return;
    }
    std::string list;
    for (const HostPath& file : files) {
        if (!list.empty()) list += "\r\n";
        list += HostToCp437(file.value).text;
    }
    const uint16_t answer = ShowAlert(HostTextString(HostText::EditorRecoveredTexts), {list},
                                      afConfirmation | afYes | afNo | afCancel);
    // Annule (or the shell ended meanwhile) asks again at the next start.
    if (answer != cmYes && answer != cmNo) return;
    // Both Yes and No clear the list. The loop below works on the local copy, so it can be cleared
    // before the windows open.
    ForgetRecoveryFiles();
    if (answer == cmNo) return;
    // The converted name is for display; the host path goes along unchanged, so nothing depends on
    // converting it back.
    for (const HostPath& file : files) OpenNamed(HostToCp437(file.value).text, file, {}, 0);
}

void OpenFileForEditing(std::string_view spec, const EditorOpening& how) {
    if (!EditorsApp()) return;
    std::string text(spec);
    // Expansion comes before parsing, so a reference may also supply the option or the line
    // number.
    if (how.expandReferences) ExpandMacros(text, false, false, EditorsApp()->runner().Sources());
    // The parser gets NamesAFile as its test for whether a piece of the text is a file.
    const EditorFileSpec parsed = ParseEditorFileSpec(text, NamesAFile);
    if (NamesAFile(parsed.name)) {
        OpenNamed(parsed.name, ResolvePath(parsed.name).host, how, parsed.line);
        return;
    }
    // The line number from the spec also applies to the file picked instead. A cancelled dialog
    // opens nothing.
    if (const std::optional<PickedFile> picked = PickInstead(parsed.name))
        OpenNamed(picked->name, picked->host, how, parsed.line);
}

void OpenPickedFileForEditing(const std::string& name, const HostPath& host) {
    OpenNamed(name, host.empty() ? ResolvePath(name).host : host, {}, 0);
}

EditorWindow* OpenEditorWindow(const std::string& name, bool visible) {
    // Null means no desktop or a window that failed validation; unlike Place, this shows no alert.
    // After the insert the desktop holds the window, and the returned pointer is only for use
    // while it stays there.
    EditorWindow* window = MakeWindow(name, name.empty() ? HostPath() : ResolvePath(name).host);
    if (!window || !EditorsApp()->validView(window)) return nullptr;
    if (!visible) window->hide();
    EditorsApp()->desktop()->insert(window);
    return window;
}

}  // namespace vx
