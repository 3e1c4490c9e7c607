#include "toolkit/menu_bar.h"

#include "platform/keys.h"
#include "toolkit/group.h"
#include "toolkit/menu_box.h"

namespace vx {

MenuBar::MenuBar(const Rect& bounds, Menu menu)
    : MenuBar(bounds, std::make_unique<Menu>(std::move(menu))) {}

MenuBar::MenuBar(const Rect& bounds, std::unique_ptr<Menu> menu)
    : MenuView(bounds, nullptr, nullptr),
      owned_(menu ? std::move(menu) : std::make_unique<Menu>()) {
    setMenu(owned_.get());
    options |= ofPreProcess | ofPostProcess;
}

void MenuBar::setRightText(MenuItem& item, std::string text) {
    item.rightText = std::move(text);
    drawView();
}

Rect MenuBar::itemRect(int index) const {
    // Each item takes its caption with a blank on either side, from column 1.
    int x = 1;
    const auto& items = menu()->items;
    for (int i = 0; i < int(items.size()); ++i) {
        if (items[size_t(i)].isSeparator()) continue;
        const int w = CStrLen(items[size_t(i)].caption) + 2;
        if (x + w > size.x) return Rect();
        if (i == index) return Rect(x, 0, x + w, size.y);
        x += w;
    }
    return Rect();
}

Rect MenuBar::subMenuBounds(int index) const {
    const Rect item = itemRect(index);
    return PlaceMenuBox(makeGlobal({item.a.x, item.b.y}),
                        MenuBoxSize(*menu()->items[size_t(index)].subMenu));
}

void MenuBar::draw() {
    DrawBuffer b(size.x);
    b.moveChar(0, ' ', uint8_t(getColor(mcNormal)), size.x);
    const auto& items = menu()->items;
    for (int i = 0; i < int(items.size()); ++i) {
        const Rect r = itemRect(i);
        if (r.empty()) continue;
        const uint16_t colors = captionColors(items[size_t(i)], running_ && i == currentIndex());
        b.moveChar(r.a.x, ' ', uint8_t(colors), r.width());
        b.moveCStr(r.a.x + 1, items[size_t(i)].caption, colors);
    }
    writeLine(0, 0, size.x, size.y, b);
}

void MenuBar::handleEvent(Event& event) {
    MenuView::handleEvent(event);
    if (running_) return;
    const Phase phase = owner() ? owner()->phase : Phase::Focused;
    switch (event.what) {
        case evCommand:
            if (event.message.command == cmMenu) {
                clearEvent(event);
                run(nullptr);
            }
            break;
        case evKeyDown: {
            const uint16_t key = event.keyDown.keyCode;
            if (phase != Phase::PostProcess && findHotKey(AltKeyLetter(key)) >= 0) {
                const Event first = event;
                clearEvent(event);
                run(&first);
                break;
            }
            if (phase == Phase::PreProcess) break;
            if (MenuItem* item = FindShortcut(*menu(), key)) {
                if (commandEnabled(item->command)) {
                    putEvent(Event::command(evCommand, item->command));
                    clearEvent(event);
                }
            } else if (key == kb::F10) {
                clearEvent(event);
                run(nullptr);
            }
            break;
        }
        case evMouseDown:
            if (containsMouse(event)) {
                const Event first = event;
                clearEvent(event);
                run(&first);
            }
            break;
        default:
            break;
    }
}

void MenuBar::run(const Event* first) {
    Group* group = owner();
    if (!group) return;
    running_ = true;
    if (first) putEvent(*first);
    drawView();
    const uint16_t command = group->execView(this);
    running_ = false;
    drawView();
    if (command != 0) putEvent(Event::command(evCommand, command));
}

}  // namespace vx
