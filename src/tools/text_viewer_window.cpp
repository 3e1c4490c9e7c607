#include "tools/text_viewer_window.h"

#include <algorithm>

#include "common/shell_commands.h"
#include "platform/keys.h"
#include "toolkit/scroll_bar.h"

namespace vx {

TextViewerWindow::TextViewerWindow(const Rect& bounds, const std::string& fileName,
                                   const HostPath& hostPath, const TextViewerContext& context)
    : Window(bounds, fileName, ++context.documentWindowCount), context_(context) {
    options |= ofTileable;
    auto* hBar = new ScrollBar(Rect(2, size.y - 1, size.x - 2, size.y));
    hBar->setKeyboard(true);
    insert(hBar);
    auto* vBar = new ScrollBar(Rect(size.x - 1, 1, size.x, size.y - 1));
    vBar->setKeyboard(true);
    insert(vBar);
    Rect inner = getExtent();
    inner.grow(-1, -1);
    viewer = new TextViewer(inner, hBar, vBar, fileName, hostPath, context.search);
    insert(viewer);
}

TextViewerWindow::~TextViewerWindow() {
    // Pairs with the increment in the constructor, which also gave the window its number.
    --context_.documentWindowCount;
}

std::string TextViewerWindow::getTitle(int maxSize) {
    // The end of a long path says more than its start.
    const size_t room = size_t(std::max(maxSize, 0));
    // With room for 5, "C:\TEXT\A.TXT" gives "A.TXT". The size test keeps the subtraction from
    // wrapping below zero for a title that fits.
    return title.size() > room ? title.substr(title.size() - room) : title;
}

void TextViewerWindow::handleEvent(Event& event) {
    // Before the bars, which take keys first: any key only stops following.
    if (event.what == evKeyDown && viewer && viewer->following()) {
        viewer->stopFollowing();
        clearEvent(event);
        return;
    }
    if (event.what == evKeyDown && event.keyDown.keyCode == kb::Esc)
        event = Event::command(evCommand, cmClose, nullptr);
    if (event.what == evCommand) {
        const uint16_t command = event.message.command;
        if (command == cmPrintWindow && viewer && viewer->text() != nullptr) {
            viewer->finishIndex();  // never a part of the text
            context_.printer.print(*viewer->text(), PrintOrder::statusFirst);
        }
        // Run modally (a VIEW before a return to the menu), F10 ends the run
        // as Esc does.
        if (command == cmCloseOrQuit && (state & sfModal) != 0) {
            endModal(cmClose);
            clearEvent(event);
            return;
        }
    }
    Window::handleEvent(event);
}

}  // namespace vx
