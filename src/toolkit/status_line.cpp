/*
 * Shows the items that suit the current help context and turns keys and clicks on them into
 * commands. The context is looked up anew for each draw, key and hit test, so no current
 * definition is stored. itemRect alone decides the layout, and both draw and itemAt rely on it. A
 * key event is rewritten in place, while a click runs a tracking loop and posts a new command
 * event at the end.
 */
#include "toolkit/status_line.h"

#include "toolkit/menu_view.h"
#include "toolkit/program.h"

namespace vx {
namespace {

uint16_t currentHelpContext() {
    Program* app = TheApplication();
    return app ? app->helpContext() : hcNoContext;
}

// Between the items and the hint.
constexpr char kHintSeparator[] = "\xB3 ";

}  // namespace

StatusLine::StatusLine(const Rect& bounds, std::vector<StatusDef> defs)
    : View(bounds), defs_(std::move(defs)) {
    options |= ofPreProcess;
    eventMask |= evMouseDown | evKeyDown | evBroadcast;
}

void StatusLine::setDefs(std::vector<StatusDef> defs) {
    // pressed_ points into defs_, so it must be dropped before the items it refers to are
    // replaced.
    pressed_ = nullptr;
    defs_ = std::move(defs);
    drawView();
}

const StatusDef* StatusLine::defFor(uint16_t helpCtx) const {
    for (const StatusDef& def : defs_)
        if (helpCtx >= def.minContext && helpCtx <= def.maxContext) return &def;
    return nullptr;
}

const Palette& StatusLine::getPalette() const {
    return MenuPalette();
}

std::string StatusLine::hint(uint16_t) {
    return {};
}

// Finds the item by address, so the pointer must come from the current definition itself; a copy
// gives an empty rectangle. Widths add up from the left: if CStrLen gives 7 and 5, the items take
// columns 0 to 8 and 9 to 15. The first item that does not fit ends the row, even if a later one
// would.
Rect StatusLine::itemRect(const StatusItem* wanted) const {
    const StatusDef* def = defFor(currentHelpContext());
    if (!def || !wanted) return Rect();
    int x = 0;
    for (const StatusItem& item : def->items) {
        if (item.text.empty()) continue;
        const int w = CStrLen(item.text) + 2;
        if (x + w > size.x) break;
        if (&item == wanted) return Rect(x, 0, x + w, size.y);
        x += w;
    }
    return Rect();
}

const StatusItem* StatusLine::itemAt(Point global) const {
    const StatusDef* def = defFor(currentHelpContext());
    if (!def || !mouseInView(global)) return nullptr;
    const Point local = makeLocal(global);
    // Hidden items have an empty rectangle and so cannot be hit.
    for (const StatusItem& item : def->items)
        if (itemRect(&item).contains(local)) return &item;
    return nullptr;
}

void StatusLine::draw() {
    const uint16_t helpCtx = currentHelpContext();
    DrawBuffer b(size.x);
    const uint8_t normal = uint8_t(getColor(mcNormal));
    b.moveChar(0, ' ', normal, size.x);
    int x = 0;
    if (const StatusDef* def = defFor(helpCtx)) {
        for (const StatusItem& item : def->items) {
            const Rect r = itemRect(&item);
            if (r.empty()) continue;
            // Command 0 marks plain text, which is not drawn as disabled.
            const bool disabled = item.command != 0 && !commandEnabled(item.command);
            const bool highlighted = &item == pressed_;
            uint16_t colors = 0;
            if (disabled) {
                const uint8_t c = highlighted ? mcSelectedDisabled : mcDisabled;
                // The low byte colours the text and the high byte the shortcut; using one entry
                // for both keeps a disabled item's shortcut from standing out.
                colors = getColor(uint16_t(c | c << 8));
            } else {
                colors = highlighted ? getColor(mcSelected | mcSelectedShortcut << 8)
                                     : getColor(mcNormal | mcShortcut << 8);
            }
            b.moveChar(r.a.x, ' ', uint8_t(colors), r.width());
            b.moveCStr(r.a.x + 1, item.text, colors);
            x = r.b.x;
        }
    }
    // The hint needs at least three free columns: two for the separator and one for text.
    if (x < size.x - 2) {
        const std::string text = hint(helpCtx);
        if (!text.empty()) {
            x += b.moveStr(x, kHintSeparator, normal);
            b.moveStr(x, text, normal);
        }
    }
    writeLine(0, 0, size.x, size.y, b);
}

void StatusLine::handleEvent(Event& event) {
    View::handleEvent(event);
    switch (event.what) {
        case evKeyDown: {
            const uint16_t key = event.keyDown.keyCode;
            const StatusDef* def = defFor(currentHelpContext());
            if (!def || key == 0) break;
            for (const StatusItem& item : def->items) {
                // Skipping instead of stopping lets a later item with the same key serve when an
                // earlier one is disabled.
                if (item.keyCode != key || item.command == 0 || !commandEnabled(item.command))
                    continue;
                // The event is changed, not cleared, so it travels on as the command. The key was
                // copied beforehand, as was the definition lookup.
                event.what = evCommand;
                event.message.command = item.command;
                event.message.infoPtr = nullptr;
                event.message.infoInt = 0;
                break;
            }
            break;
        }
        case evMouseDown:
            if (containsMouse(event)) {
                const Event press = event;
                clearEvent(event);
                trackMouse(press);
            }
            break;
        case evBroadcast:
            if (event.message.command == cmCommandSetChanged) drawView();
            break;
        default:
            break;
    }
}

void StatusLine::trackMouse(const Event& press) {
    Event event = press;
    // The body runs before the first wait, so the item is highlighted as soon as it is pressed.
    do {
        const StatusItem* item = itemAt(event.mouse.where);
        if (item != pressed_) {
            pressed_ = item;
            drawView();
        }
    } while (mouseEvent(event, evMouseMove | evMouseAuto));
    // The item under the pointer at release counts, so the user may slide from one item to
    // another, or off the items to cancel.
    const StatusItem* released = event.what == evMouseUp ? itemAt(event.mouse.where) : nullptr;
    pressed_ = nullptr;
    drawView();
    // Checked only now, because a disabled item can still be highlighted while the button is held.
    if (released && released->command != 0 && commandEnabled(released->command))
        putEvent(Event::command(evCommand, released->command));
}

}  // namespace vx
