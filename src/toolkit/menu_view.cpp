/*
 * Runs an open menu level and moves its highlight. execute() is a modal loop: trackMouse or
 * trackKey turns an event into an Action, and the loop carries it out, running a nested box
 * through the application when a submenu is selected. The nested run hands back a command and an
 * Ending; a choice or a full close unwinds level by level, while Passed means that an event was
 * put back for the level above to read next. fromChild_ and autoOpen_ remember such a return, so
 * the handlers can tell a passed event from a fresh one.
 */
#include "toolkit/menu_view.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "toolkit/menu_box.h"
#include "toolkit/program.h"

namespace vx {

const Palette& MenuPalette() {
    static const Palette palette{2, 3, 4, 5, 6, 7};
    return palette;
}

// A caption of ~F~ile gives 'F'. A tilde at the very end, or two in a row at the first one, marks
// no letter and gives 0.
uint8_t HotKeyOf(const std::string& caption) {
    const size_t tilde = caption.find('~');
    if (tilde == std::string::npos || tilde + 1 >= caption.size()) return 0;
    const uint8_t c = uint8_t(caption[tilde + 1]);
    return c == '~' ? 0 : Cp437UpperCase(c);
}

uint8_t AltKeyLetter(uint16_t keyCode) {
    // An Alt+letter key has no character byte, only a scan code in the high byte, so a key with a
    // character is turned away here.
    if ((keyCode & 0xFF) != 0) return 0;
    const uint8_t scan = uint8_t(keyCode >> 8);
    for (int i = 0; i < 26; ++i)
        if (kb::kLetterScan[i] == scan) return uint8_t('A' + i);
    return 0;
}

MenuItem* FindShortcut(Menu& menu, uint16_t keyCode) {
    // A record without a shortcut holds 0, so a key of 0 would otherwise match the first command
    // item that has none.
    if (keyCode == 0) return nullptr;
    for (MenuItem& item : menu.items) {
        // A submenu item's own key is not compared, only those of the items below it. The disabled
        // flag is not looked at, so a disabled item can be returned.
        if (item.subMenu) {
            if (MenuItem* found = FindShortcut(*item.subMenu, keyCode)) return found;
        } else if (item.command != 0 && item.keyCode == keyCode) {
            return &item;
        }
    }
    return nullptr;
}

bool UpdateDisabled(Menu& menu) {
    bool changed = false;
    for (MenuItem& item : menu.items) {
        if (item.subMenu) {
            // The |= calls UpdateDisabled for every submenu even when changed is already true; a
            // short-circuiting || would leave the flags of later submenus stale.
            changed |= UpdateDisabled(*item.subMenu);
        } else if (item.command != 0) {
            const bool disabled = !View::commandEnabled(item.command);
            changed |= disabled != item.disabled;
            item.disabled = disabled;
        }
    }
    return changed;
}

bool IsSelectable(const MenuItem& item) {
    return !item.isSeparator() && !item.disabled && (item.subMenu || item.command != 0);
}

MenuView::MenuView(const Rect& bounds, Menu* menu, MenuView* parentMenu)
    : View(bounds), menu_(menu), parent_(parentMenu) {
    // Lets the cmCommandSetChanged broadcast reach handleEvent, which refreshes the disabled
    // flags.
    eventMask |= evBroadcast;
}

const MenuItem* MenuView::currentItem() const {
    if (!menu_ || current_ < 0 || current_ >= int(menu_->items.size())) return nullptr;
    return &menu_->items[size_t(current_)];
}

const Palette& MenuView::getPalette() const {
    return MenuPalette();
}

void MenuView::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmCommandSetChanged && menu_ &&
        UpdateDisabled(*menu_))
        drawView();
}

uint16_t MenuView::getHelpCtx() {
    for (const MenuView* v = this; v; v = v->parent_)
        if (const MenuItem* item = v->currentItem(); item && item->helpContext != hcNoContext)
            return item->helpContext;
    return helpCtx;
}

uint16_t MenuView::captionColors(const MenuItem& item, bool highlighted) const {
    if (item.disabled) {
        const uint8_t c = highlighted ? mcSelectedDisabled : mcDisabled;
        // The same palette index goes into both bytes, so the hot letter of a disabled item does
        // not stand out from its caption.
        return getColor(uint16_t(c | c << 8));
    }
    return highlighted ? getColor(mcSelected | mcSelectedShortcut << 8)
                       : getColor(mcNormal | mcShortcut << 8);
}

int MenuView::selectableFrom(int from, int step) const {
    const int n = itemCount();
    // The item at from is not tested itself, so starting at -1 or at n searches the whole menu
    // from one end.
    for (int i = from + step; i >= 0 && i < n; i += step)
        if (IsSelectable(menu_->items[size_t(i)])) return i;
    return -1;
}

int MenuView::stepSelectable(int from, int step) const {
    const int n = itemCount();
    int i = selectableFrom(from, step);
    // Nothing lies further that way, so the search starts again from just outside the other end:
    // from item 4 of 0 to 4, step 1 goes on at item 0.
    if (i < 0) i = selectableFrom(step > 0 ? -1 : n, step);
    if (i >= 0) return i;
    // The wrapped search covered the whole menu, so nothing in it is selectable and the highlight
    // stays where it was, or becomes -1 when from lies outside.
    return from >= 0 && from < n ? from : -1;
}

int MenuView::pageFrom(int from, int items) const {
    const int n = itemCount();
    if (n == 0) return -1;
    const int step = items < 0 ? -1 : 1;
    // With 10 items, from 7 and a page of 5, the target is cut from 12 to 9. Should 9 be disabled,
    // nothing lies beyond it, and the search runs back over 8, 7 and so on.
    const int target = std::clamp(from + items, 0, n - 1);
    // The target itself, else the next one on, else the nearest behind it.
    int i = selectableFrom(target - step, step);
    if (i < 0) i = selectableFrom(target, -step);
    return i >= 0 ? i : from;
}

void MenuView::stepHighlight(int step) {
    if (const int i = selectableFrom(current_, step); i >= 0) setCurrent(i);
}

int MenuView::findHotKey(uint8_t letter) const {
    if (!menu_ || letter == 0) return -1;
    for (int i = 0; i < int(menu_->items.size()); ++i) {
        const MenuItem& item = menu_->items[size_t(i)];
        // When two items share a letter the first selectable one wins, so a disabled item does not
        // hide a later one with the same letter.
        if (IsSelectable(item) && HotKeyOf(item.caption) == letter) return i;
    }
    return -1;
}

void MenuView::setCurrent(int index) {
    if (index == current_) return;
    // Set before scrollToItem, which may repaint at once and has to show the new highlight.
    current_ = index;
    if (index >= 0) {
        // Kept in the record as well, so that the next run starts here; -1 is not stored, which
        // leaves the last real item remembered.
        menu_->current = index;
        scrollToItem(index);
    }
    drawView();
}

bool MenuView::opensSubMenu() const {
    const MenuItem* item = currentItem();
    return item && item->subMenu;
}

bool MenuView::inAncestor(Point global) const {
    for (const MenuView* v = parent_; v; v = v->parent_)
        if (v->mouseInView(global)) return true;
    return false;
}

bool MenuView::overOwnTitle(Point global) const {
    return parent_ && parent_->current_ >= 0 &&
           parent_->itemRect(parent_->current_).contains(parent_->makeLocal(global));
}

uint16_t MenuView::execute() {
    ending_ = Ending::Escaped;
    if (!menu_) return 0;
    // The flags must be current before the start item is picked, since IsSelectable reads them.
    UpdateDisabled(*menu_);
    const int n = int(menu_->items.size());
    int start = menu_->current;
    // The remembered item may be disabled by now, or the number out of range. The first selectable
    // item takes its place, or -1 when there is none.
    if (start < 0 || start >= n || !IsSelectable(menu_->items[size_t(start)]))
        start = stepSelectable(-1, 1);
    current_ = start;
    if (start >= 0) scrollToItem(start);
    drawView();
    autoOpen_ = false;
    fromChild_ = false;
    bool mouseActive = false;
    uint16_t result = 0;
    for (;;) {
        Event event;
        getEvent(event);
        if (event.what == evNothing) {
            // An event waiting for the main loop closes the menus, as a
            // command arriving here does.
            const Program* app = TheApplication();
            if (InputEnded() || (app && app->mainLoopEventWaiting())) {
                ending_ = Ending::CloseAll;
                break;
            }
            continue;
        }
        Action action = Action::None;
        if (event.what == evMouseWheel) {
            // The wheel walks a box's items; a bar has no use for it.
            if (!isBar()) stepHighlight(event.mouse.wheel < 0 ? -1 : 1);
        } else if (event.what & evMouse) {
            action = trackMouse(event, mouseActive);
        } else if (event.what == evKeyDown) {
            action = trackKey(event);
        } else if (event.what == evCommand) {
            // A command (a status-line key, say) closes the menus and is
            // handled once they are closed; cmMenu folds them up to the bar.
            if (parent_) {
                action = Action::Pass;
            } else if (event.message.command == cmMenu) {
                // The boxes below have closed already by passing this command up. With autoOpen_
                // cleared, Left and Right only move the highlight again.
                autoOpen_ = false;
            } else {
                putEvent(event);
                action = Action::CloseAll;
            }
        }
        // The flag holds for one event: it is set below when a box passes an event back, read by
        // the handlers on the next event, and cleared here.
        fromChild_ = false;
        if (action == Action::Select) {
            const MenuItem* item = currentItem();
            // Enter on a disabled item, or with nothing highlighted, leaves the menu open and does
            // nothing.
            if (!item || !IsSelectable(*item)) continue;
            if (!item->subMenu) {
                result = item->command;
                ending_ = Ending::Chosen;
                break;
            }
            Ending how = Ending::Escaped;
            const uint16_t chosen = openSubMenu(how);
            if (how == Ending::Chosen || how == Ending::CloseAll) {
                result = chosen;
                ending_ = how;
                break;
            }
            // After Passed the bar treats the box as still open for the event that comes next, so
            // Right opens the neighbour's box. After Escaped both flags turn false and this level
            // simply goes on.
            autoOpen_ = fromChild_ = how == Ending::Passed;
        } else if (action == Action::Escape) {
            ending_ = Ending::Escaped;
            break;
        } else if (action == Action::Pass) {
            // The event has to be put back before the loop ends, because the level above reads it
            // with its own getEvent.
            putEvent(event);
            ending_ = Ending::Passed;
            break;
        } else if (action == Action::CloseAll) {
            ending_ = Ending::CloseAll;
            break;
        }
    }
    if (current_ >= 0) menu_->current = current_;
    return ending_ == Ending::Chosen ? result : 0;
}

uint16_t MenuView::openSubMenu(Ending& how) {
    Program* app = TheApplication();
    const MenuItem* item = currentItem();
    if (!app || !item || !item->subMenu) {
        how = Ending::CloseAll;
        return 0;
    }
    // The box lives only for this run, so its ending is read before it goes. Its highlight
    // survives in the Menu record.
    MenuBox box(subMenuBounds(current_), item->subMenu.get(), this);
    const uint16_t chosen = app->execView(&box);
    how = box.ending();
    return chosen;
}

MenuView::Action MenuView::trackMouse(const Event& event, bool& mouseActive) {
    const Point where = event.mouse.where;
    const bool moving = event.what == evMouseMove || event.what == evMouseAuto;
    // The highlight follows the mouse only while a button is held.
    if (moving && event.mouse.buttons == 0) return Action::None;
    if (mouseInView(where)) {
        const int index = itemAt(where);
        const bool opens = index >= 0 && menu_->items[size_t(index)].subMenu;
        // From the first press or drag inside this view on, a release outside all open levels
        // closes the menus. Before that such a release is ignored, so the click that opened the
        // menu does not close it again.
        mouseActive = true;
        if (event.what == evMouseUp)
            return index >= 0 && index == current_ ? Action::Select : Action::None;
        if (index < 0) {
            // A press held on a scroll mark walks on, one item per report.
            const int step = scrollMarkAt(makeLocal(where));
            if (step == 0) return Action::None;
            stepHighlight(step);
            return isBar() && autoOpen_ && opensSubMenu() ? Action::Select : Action::None;
        }
        // A click on the title of the box that was just open closes the menu.
        if (event.what == evMouseDown && isBar() && fromChild_ && index == current_)
            return Action::Escape;
        if (moving && index == current_) return Action::None;
        // The mouse can highlight a disabled item, which the keys skip; execute() then refuses to
        // select it.
        setCurrent(index);
        // On a bar the submenu opens on the press or during the drag, while a box waits for the
        // release.
        return isBar() && opens ? Action::Select : Action::None;
    }
    // Over the item this box belongs to: the box stays, unless it is clicked.
    if (overOwnTitle(where)) return event.what == evMouseDown ? Action::Pass : Action::None;
    // Asked after overOwnTitle, since the title lies inside the parent: the other way round, a
    // button held on the title would pass its events up and close the box.
    if (inAncestor(where)) return Action::Pass;
    if (event.what == evMouseDown || (event.what == evMouseUp && mouseActive))
        return Action::CloseAll;
    return Action::None;
}

MenuView::Action MenuView::trackKey(const Event& event) {
    const uint16_t key = event.keyDown.keyCode;
    const MenuItem* item = currentItem();
    const bool bar = isBar();
    switch (key) {
        case kb::Esc:
            return Action::Escape;
        case kb::F10:
            return Action::CloseAll;
        case kb::Enter:
            return Action::Select;
        case kb::PgUp:
        case kb::PgDn:
            // A bar keeps the default of 0 items, so the page keys do nothing there.
            if (const int page = pageItems(); page > 0)
                setCurrent(pageFrom(current_, key == kb::PgUp ? -page : page));
            return Action::None;
        case kb::Home:
        case kb::End:
            setCurrent(key == kb::Home ? stepSelectable(-1, 1)
                                       : stepSelectable(int(menu_->items.size()), -1));
            return bar && autoOpen_ && opensSubMenu() ? Action::Select : Action::None;
        case kb::Up:
        case kb::Down:
            if (bar) return key == kb::Down ? Action::Select : Action::None;
            setCurrent(stepSelectable(current_, key == kb::Down ? 1 : -1));
            return Action::None;
        case kb::Left:
        case kb::Right:
            if (bar) {
                // With a box open, the neighbour's box opens; a command item
                // on the way is only highlighted.
                setCurrent(stepSelectable(current_, key == kb::Right ? 1 : -1));
                return autoOpen_ && opensSubMenu() ? Action::Select : Action::None;
            }
            // A Right that came back from a nested box must not open that box again. With
            // fromChild_ set it is passed on up, level by level, until the bar moves to its
            // neighbour.
            if (key == kb::Right && !fromChild_ && item && item->subMenu && IsSelectable(*item))
                return Action::Select;
            // Left closes a nested box; otherwise the bar moves to its neighbour.
            if (key == kb::Left && parent_ && !parent_->isBar()) return Action::Escape;
            return parent_ ? Action::Pass : Action::None;
        default:
            break;
    }
    uint8_t letter = AltKeyLetter(key);
    // In a nested box the key climbs to the bar, but a pop-up has no parent and looks the letter
    // up among its own items.
    if (letter != 0) {
        // Alt+letter names an item of the bar.
        if (!bar && parent_) return Action::Pass;
    } else if (event.keyDown.charCode() >= 0x20) {
        letter = Cp437UpperCase(event.keyDown.charCode());
    }
    // The letter is still 0 for keys without a printable character, and findHotKey answers that
    // with -1.
    const int index = findHotKey(letter);
    if (index < 0) return Action::None;
    setCurrent(index);
    return Action::Select;
}

}  // namespace vx
