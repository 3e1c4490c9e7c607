/*
 * Builds a tileable window around one file editor and turns events into actions on that editor or
 * on the window itself. The scroll bars and the indicator are made first, because the editor's
 * constructor takes pointers to them. An event meets the commands handled here, then the base
 * Window, and last the two broadcasts. The clipboard window uses the same code and is told apart
 * by its editor alone.
 */
#include "editor/editor_window.h"

#include "catalogue/host_texts.h"
#include "catalogue/message_catalogue.h"
#include "catalogue/messages.h"
#include "editor/editor_commands.h"
#include "platform/host_system.h"
#include "platform/keys.h"
#include "platform/path_resolver.h"
#include "toolkit/frame.h"
#include "toolkit/scroll_bar.h"

namespace vx {

namespace {

// Broadcast 9009 carries the resolved file asked for: the same file answers,
// whatever the name's letter case or links (never a substring of the name).
bool ShowsFile(const FileTextEditor& editor, const HostPath* wanted) {
    if (wanted == nullptr || editor.fileName.empty()) return false;
    const HostPath own =
        editor.hostPath.empty() ? ResolvePath(editor.fileName).host : editor.hostPath;
    return SameHostFile(own, *wanted);
}

int NextWindowNumber() {
    const EditorWindowHooks& hooks = EditorWindowEvents();
    // Without a hook the window goes unnumbered.
    return hooks.windowOpened ? hooks.windowOpened() : wnNoNumber;
}

}  // namespace

EditorWindow::EditorWindow(const Rect& bounds, std::string fileName, HostPath hostPath)
    : Window(bounds, {}, NextWindowNumber()) {
    options |= ofTileable;
    helpCtx = hcEditorKeys;
    minSize = kEditorWindowMinSize;
    const int width = size.x, height = size.y;
    // These views lie on the frame itself: in a window of 40 by 12 the horizontal bar covers
    // columns 18 to 37 of row 11, right of the indicator's columns 2 to 15.
    auto* hBar = new ScrollBar(Rect(18, height - 1, width - 2, height));
    hBar->hide();
    insert(hBar);
    auto* vBar = new ScrollBar(Rect(width - 1, 1, width, height - 1));
    vBar->hide();
    insert(vBar);
    auto* indicator = new PositionIndicator(Rect(2, height - 1, 16, height));
    indicator->growMode = gfGrowLoY | gfGrowHiY;
    indicator->hide();
    insert(indicator);
    Rect inner = getExtent();
    inner.grow(-1, -1);
    editor =
        new FileTextEditor(inner, hBar, vBar, indicator, std::move(fileName), std::move(hostPath));
    insert(editor);
}

EditorWindow::~EditorWindow() {
    if (isClipboard() || !editor) return;
    // Told before the views go, while the name is still there.
    if (const auto& closed = EditorWindowEvents().editorClosed)
        closed(editor->fileName, editor->hostPath);
}

bool EditorWindow::isClipboard() const {
    // Without the null test a window that has no editor would pass for the clipboard whenever
    // ClipboardEditor() is null.
    return editor != nullptr && editor == ClipboardEditor();
}

std::string EditorWindow::getTitle(int maxSize) {
    std::string text;
    if (isClipboard()) {
        text = CatalogueText(Msg::Clipboard);
    } else if (editor && !editor->fileName.empty()) {
        text = editor->fileName;
    } else {
        text = CatalogueText(Msg::Untitled);
    }
    // Added before the cut below, which drops the beginning, so the suffix outlasts a long name.
    if (editor && editor->readOnly) text += HostTextString(HostText::EditorReadOnlyTitle);
    // A negative width would turn into a huge size_t and let the whole title through; as zero it
    // gives an empty one.
    if (maxSize < 0) maxSize = 0;
    // The end of a long path says more than its start.
    return text.size() > size_t(maxSize) ? text.substr(text.size() - size_t(maxSize)) : text;
}

void EditorWindow::close() {
    if (isClipboard()) {
        hide();
        return;
    }
    Window::close();
}

void EditorWindow::sizeLimits(Point& min, Point& max) {
    Window::sizeLimits(min, max);
    min = kEditorWindowMinSize;
}

void EditorWindow::handleEvent(Event& event) {
    const bool modal = (state & sfModal) != 0;
    // Esc becomes a close command without a target and takes the same branches below, ending a
    // modal window and closing an ordinary one.
    if (event.what == evKeyDown && event.keyDown.keyCode == kb::Esc) {
        event = Event::command(evCommand, cmClose, nullptr);
    }
    if (event.what == evCommand) {
        const uint16_t command = event.message.command;
        if (command == cmPrintWindow) {
            if (const auto& print = EditorWindowEvents().print; print && editor) {
                editor->FinishLoading();  // never a part of the text
                print(*editor);
            }
            clearEvent(event);
            return;
        }
        // Tested before the plain close, or a modal window would reach close() instead of ending
        // its modal state.
        if (modal && (command == cmClose || command == cmCloseOrQuit)) {
            endModal(cmClose);
            clearEvent(event);
            return;
        }
        if (command == cmClose &&
            (event.message.infoPtr == nullptr || event.message.infoPtr == this)) {
            clearEvent(event);
            close();  // nothing may touch the window afterwards
            return;
        }
    }
    Window::handleEvent(event);
    if (event.what != evBroadcast) return;
    if (event.message.command == cmEdUpdateTitle && event.message.infoPtr == editor) {
        if (frame) frame->drawView();
    } else if (event.message.command == cmFindWindowByName && editor &&
               ShowsFile(*editor, static_cast<const HostPath*>(event.message.infoPtr))) {
        // The answer is stored after the clearing, so that the event ends up holding this window's
        // address.
        clearEvent(event);
        event.message.infoPtr = this;
    }
}

}  // namespace vx
