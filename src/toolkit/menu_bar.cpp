/*
 * Lays out, scrolls and starts the one-row menu. The layout rests on first_: itemRect places items
 * from there, and lastShown, itemAt, scrollToItem and draw all ask it what fits, so they agree on
 * what is visible. While closed, handleEvent either posts a shortcut's command or calls run, which
 * hands control to the owner's execView until the menu ends and then posts the chosen command.
 */
#include "toolkit/menu_bar.h"

#include <algorithm>

#include "platform/keys.h"
#include "toolkit/group.h"
#include "toolkit/menu_box.h"

namespace vx {

MenuBar::MenuBar(const Rect& bounds, Menu menu)
    : MenuBar(bounds, std::make_unique<Menu>(std::move(menu))) {}

MenuBar::MenuBar(const Rect& bounds, std::unique_ptr<Menu> menu)
    : MenuView(bounds, nullptr, nullptr),
      owned_(menu ? std::move(menu) : std::make_unique<Menu>()) {
    // The base class is built before owned_ exists, so the menu is set only here. A null menu has
    // been replaced by an empty one, which keeps menu() valid for the methods below.
    setMenu(owned_.get());
    options |= ofPreProcess | ofPostProcess;
}

void MenuBar::setRightText(MenuItem& item, std::string text) {
    item.rightText = std::move(text);
    drawView();
}

namespace {

constexpr uint8_t kMoreLeft = 0x11;   // ◄
constexpr uint8_t kMoreRight = 0x10;  // ►
// Items start after the column of the left mark.
constexpr int kFirstColumn = 1;

}  // namespace

int MenuBar::itemWidth(int index) const {
    return CStrLen(menu()->items[size_t(index)].caption) + 2;
}

int MenuBar::roomEnd(int index) const {
    // With size.x 80 the last item may end at 80, the others at 79.
    return index + 1 < itemCount() ? size.x - 1 : size.x;
}

Rect MenuBar::itemRect(int index) const {
    // Walks the shown items only, so that a long bar costs no more.
    const auto& items = menu()->items;
    if (index < first_ || index >= itemCount() || items[size_t(index)].isSeparator()) return Rect();
    int x = kFirstColumn;
    for (int i = first_; i <= index; ++i) {
        if (items[size_t(i)].isSeparator()) continue;
        const int end = roomEnd(i);
        // An item too wide for the whole bar is shown cut.
        const int w = x == kFirstColumn ? std::min(itemWidth(i), end - x) : itemWidth(i);
        // Once one item does not fit, the ones after it get an empty rectangle too, which is why
        // lastShown and itemAt stop at the first empty one.
        if (w <= 0 || x + w > end) return Rect();
        if (i == index) return Rect(x, 0, x + w, size.y);
        x += w;
    }
    return Rect();
}

int MenuBar::lastShown() const {
    int last = first_ - 1;
    for (int i = first_; i < itemCount(); ++i) {
        if (menu()->items[size_t(i)].isSeparator()) continue;
        if (itemRect(i).empty()) break;
        last = i;
    }
    return last;
}

int MenuBar::itemAt(Point global) const {
    const Point local = makeLocal(global);
    for (int i = first_; i < itemCount(); ++i) {
        if (menu()->items[size_t(i)].isSeparator()) continue;
        const Rect r = itemRect(i);
        if (r.empty()) break;
        if (r.contains(local)) return i;
    }
    return -1;
}

void MenuBar::scrollToItem(int index) {
    const int before = first_;
    if (index < first_) {
        first_ = index;
    } else if (itemRect(index).empty()) {
        // The fewest items dropped on the left that make room for it.
        int room = roomEnd(index) - kFirstColumn - itemWidth(index);
        // Walks left from index while items fit. With size.x 20 and items 8 wide, the last one
        // leaves 20 - 1 - 8 = 11, the one before it 3, and the next does not fit, so first_
        // becomes index - 1. Separators take no columns.
        first_ = index;
        for (int i = index - 1; i >= before; --i) {
            if (menu()->items[size_t(i)].isSeparator()) {
                first_ = i;
                continue;
            }
            room -= itemWidth(i);
            if (room < 0) break;
            first_ = i;
        }
    }
    if (first_ != before) drawView();
}

int MenuBar::scrollMarkAt(Point local) const {
    // Both conditions must match those in draw, so that a press counts only where a mark is shown.
    if (local.x == 0 && first_ > 0) return -1;
    if (local.x == size.x - 1 && lastShown() + 1 < itemCount()) return 1;
    return 0;
}

Rect MenuBar::subMenuBounds(int index) const {
    const Rect item = itemRect(index);
    return PlaceMenuBox(makeGlobal({item.a.x, item.b.y}),
                        MenuBoxSize(*menu()->items[size_t(index)].subMenu));
}

void MenuBar::draw() {
    DrawBuffer b(size.x);
    const uint8_t normal = uint8_t(getColor(mcNormal));
    b.moveChar(0, ' ', normal, size.x);
    const auto& items = menu()->items;
    const int last = lastShown();
    for (int i = first_; i <= last; ++i) {
        const Rect r = itemRect(i);
        if (r.empty()) continue;
        const uint16_t colors = captionColors(items[size_t(i)], running_ && i == currentIndex());
        b.moveChar(r.a.x, ' ', uint8_t(colors), r.width());
        b.moveCStr(r.a.x + 1, items[size_t(i)].caption, colors);
    }
    if (first_ > 0) b.moveChar(0, kMoreLeft, normal, 1);
    if (last + 1 < itemCount()) b.moveChar(size.x - 1, kMoreRight, normal, 1);
    writeLine(0, 0, size.x, size.y, b);
}

void MenuBar::handleEvent(Event& event) {
    MenuView::handleEvent(event);
    // Without this, a key or click that reaches the bar while it is open could start a second run
    // inside the first.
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
            // Shortcuts come before the focused view, which may take any key.
            if (MenuItem* item = FindShortcut(*menu(), key)) {
                // A disabled command leaves the key uncleared, so that other views can still get
                // it.
                if (commandEnabled(item->command)) {
                    putEvent(Event::command(evCommand, item->command));
                    clearEvent(event);
                }
            } else if (key == kb::F10 && phase != Phase::PreProcess) {
                // Skipped in the PreProcess phase, so that the focused view can take F10 first.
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
    // Hidden by a full-screen layout, the bar would take the keys unseen.
    if (!group || !getState(sfVisible)) return;
    running_ = true;
    // Put back before execView, so that the menu's own loop reads it and one click or Alt+letter
    // both opens the bar and acts on the item.
    if (first) putEvent(*first);
    drawView();
    const uint16_t command = group->execView(this);
    running_ = false;
    drawView();
    // Posted only after running_ is false again; 0 means that the menu closed without a choice.
    if (command != 0) putEvent(Event::command(evCommand, command));
}

}  // namespace vx
