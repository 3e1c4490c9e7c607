#include "toolkit/view.h"

#include <algorithm>
#include <climits>

#include "platform/input_event.h"
#include "platform/keys.h"
#include "toolkit/group.h"
#include "toolkit/screen_draw.h"

namespace vx {
namespace {

// Where the view being drawn writes: its top-left cell on the screen and
// the part of the screen it may touch.
struct DrawContext {
    ScreenBuffer* screen = nullptr;
    const View* view = nullptr;
    Point origin;
    Rect clip;
};
// Outside a DrawTree run the view pointer here is null, so the write functions return without
// touching a screen.
DrawContext context;
bool redrawRequested = true;
bool inputEnded = false;

CommandSet& currentCommands() {
    // Built on first use, so it is ready even for a call made during static initialisation.
    static CommandSet commands = CommandSet::all();
    return commands;
}
bool commandSetChanged = false;

void darken(ScreenBuffer& screen, Rect area, const Rect& clip) {
    area.intersect(clip);
    for (int y = area.a.y; y < area.b.y; ++y)
        for (int x = area.a.x; x < area.b.x; ++x) {
            Cell cell = screen.at(x, y);
            cell.attr = kShadowAttribute;
            screen.put(x, y, cell);
        }
}

// Where the focused view's cursor lands on the screen, if it shows there.
void placeCursor(View& root, ScreenBuffer& screen) {
    // The cursor starts hidden and is turned on at the very end, so each early return below leaves
    // it hidden.
    screen.cursor.visible = false;
    View* leaf = &root;
    while (auto* group = dynamic_cast<Group*>(leaf)) {
        if (!group->current) break;
        leaf = group->current;
    }
    if (!leaf->getState(sfCursorVis) || !leaf->getState(sfFocused)) return;
    if (!leaf->getExtent().contains(leaf->cursor)) return;
    const Point at = leaf->makeGlobal(leaf->cursor);
    // Hidden when any view in front of the chain covers the cell.
    for (View* v = leaf; v->owner(); v = v->owner()) {
        if (!v->getState(sfVisible)) return;
        const Group* owner = v->owner();
        if (!owner->getExtent().contains(owner->makeLocal(at))) return;
        // The list runs from front to back, so the views met before v are the ones in front of it.
        for (View* other : owner->views()) {
            if (other == v) break;
            if (other->getState(sfVisible) && other->mouseInView(at)) return;
        }
    }
    if (!screen.contains(at.x, at.y)) return;
    screen.cursor = {at.x, at.y, true, leaf->getState(sfCursorIns)};
}

}  // namespace

bool InputEnded() {
    return inputEnded;
}
void SetInputEnded(bool ended) {
    inputEnded = ended;
}

void RequestRedraw() {
    redrawRequested = true;
}
bool TakeRedrawRequest() {
    // Reading clears the flag, so several requests made before this call result in one refresh.
    const bool requested = redrawRequested;
    redrawRequested = false;
    return requested;
}

void DrawTree(View& root, ScreenBuffer& screen) {
    // The context is restored afterwards, which lets a draw run inside another one without losing
    // the outer target.
    const DrawContext saved = context;
    context.screen = &screen;
    context.view = &root;
    context.origin = root.origin;
    context.clip = Rect(0, 0, screen.width(), screen.height()).intersect(root.getBounds());
    if (root.getState(sfVisible)) root.draw();
    context = saved;
    // Must follow the drawing and the restore: it works from the finished view tree and does not
    // use the context.
    placeCursor(root, screen);
}

void DrawChild(View& child) {
    if (!context.screen || !child.getState(sfVisible)) return;
    const DrawContext saved = context;
    // Origins add up on the way down: an owner at screen cell (10,5) with a child at (2,1) gives
    // (12,6).
    const Point origin = saved.origin + child.origin;
    const Rect bounds(origin, origin + child.size);
    context.view = &child;
    context.origin = origin;
    // Intersecting with the owner's clip keeps a child from writing outside any of the views
    // around it.
    context.clip = Rect(bounds).intersect(saved.clip);
    if (!context.clip.empty()) child.draw();
    context = saved;
    // The shadow lies outside the child's bounds, so it is drawn after the owner's clip is back.
    // For bounds (5,3)-(15,8) and a shadow size of 2 by 1, the right strip covers columns 15-16 on
    // rows 4-8 and the bottom strip columns 7-14 on row 8.
    if (child.getState(sfShadow)) {
        darken(*context.screen,
               Rect(bounds.b.x, bounds.a.y + kShadowSize.y, bounds.b.x + kShadowSize.x,
                    bounds.b.y + kShadowSize.y),
               context.clip);
        darken(*context.screen,
               Rect(bounds.a.x + kShadowSize.x, bounds.b.y, bounds.b.x, bounds.b.y + kShadowSize.y),
               context.clip);
    }
}

View::View(const Rect& bounds) {
    setBounds(bounds);
}

View::~View() {
    if (owner_) owner_->remove(this);
}

// --- geometry ---

void View::locate(Rect bounds) {
    Point min, max;
    sizeLimits(min, max);
    // std::clamp needs its low bound not above its high one. The inner max ensures that, and lets
    // the minimum win when the two limits conflict.
    bounds.b.x = bounds.a.x + std::clamp(bounds.width(), min.x, std::max(min.x, max.x));
    bounds.b.y = bounds.a.y + std::clamp(bounds.height(), min.y, std::max(min.y, max.y));
    if (bounds != getBounds()) changeBounds(bounds);
}

void View::changeBounds(const Rect& bounds) {
    setBounds(bounds);
    drawView();
}

// Call this after the owner has taken its new size: the old size is worked out as the current one
// minus delta. The view itself is not changed; the caller applies the result.
void View::calcBounds(Rect& bounds, Point delta) {
    bounds = getBounds();
    const Point ownerSize = owner_ ? owner_->size : size;
    auto adjust = [this](int& edge, int newSize, int d) {
        if (growMode & gfGrowRel) {
            const int oldSize = newSize - d;
            // Scales with rounding to the nearest cell. When the owner grows from 80 to 100, edge
            // 43 becomes (4300 + 40) / 80 = 54. An old size of zero leaves the edge alone, which
            // avoids dividing by zero.
            if (oldSize > 0) edge = (edge * newSize + oldSize / 2) / oldSize;
        } else {
            edge += d;
        }
    };
    if (growMode & gfGrowLoX) adjust(bounds.a.x, ownerSize.x, delta.x);
    if (growMode & gfGrowHiX) adjust(bounds.b.x, ownerSize.x, delta.x);
    if (growMode & gfGrowLoY) adjust(bounds.a.y, ownerSize.y, delta.y);
    if (growMode & gfGrowHiY) adjust(bounds.b.y, ownerSize.y, delta.y);
    Point min, max;
    sizeLimits(min, max);
    bounds.b.x = bounds.a.x + std::clamp(bounds.width(), min.x, std::max(min.x, max.x));
    bounds.b.y = bounds.a.y + std::clamp(bounds.height(), min.y, std::max(min.y, max.y));
}

void View::sizeLimits(Point& min, Point& max) {
    min = {0, 0};
    max = owner_ ? owner_->size : Point{INT_MAX / 2, INT_MAX / 2};
}

Point View::makeGlobal(Point local) const {
    // The root's own origin is included, so the result is a screen position even when the root is
    // not at (0,0).
    for (const View* v = this; v; v = v->owner_) local += v->origin;
    return local;
}

Point View::makeLocal(Point global) const {
    for (const View* v = this; v; v = v->owner_) global -= v->origin;
    return global;
}

bool View::mouseInView(Point global) const {
    return getExtent().contains(makeLocal(global));
}

bool View::containsMouse(const Event& event) const {
    return getState(sfVisible) && mouseInView(event.mouse.where);
}

// --- drawing ---

void View::draw() {
    for (int y = 0; y < size.y; ++y) writeChar(0, y, ' ', 1, size.x);
}

void View::drawView() {
    RequestRedraw();
}

void View::writeLine(int x, int y, int w, int h, const DrawBuffer& buffer) {
    if (context.view != this) return;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const Point at = context.origin + Point{x + col, y + row};
            if (context.clip.contains(at)) context.screen->put(at.x, at.y, buffer.at(col));
        }
}

void View::writeChar(int x, int y, uint8_t ch, uint8_t colorIndex, int count) {
    if (context.view != this) return;
    const Cell cell{ch, mapColor(colorIndex)};
    for (int i = 0; i < count; ++i) {
        const Point at = context.origin + Point{x + i, y};
        if (context.clip.contains(at)) context.screen->put(at.x, at.y, cell);
    }
}

void View::writeStr(int x, int y, std::string_view text, uint8_t colorIndex) {
    if (context.view != this) return;
    const uint8_t attr = mapColor(colorIndex);
    for (size_t i = 0; i < text.size(); ++i) {
        const Point at = context.origin + Point{x + int(i), y};
        if (context.clip.contains(at))
            context.screen->put(at.x, at.y, Cell{uint8_t(text[i]), attr});
    }
}

const Palette& View::getPalette() const {
    static const Palette none;
    return none;
}

// Each non-empty palette on the way up turns the index into one for the next palette above, and
// what is left after the root is the attribute. Palettes count from 1, so an index equal to the
// size is still valid. If this view maps 1 to 6 and its owner maps 6 to 0x1F, the result is 0x1F.
uint8_t View::mapColor(uint8_t index) const {
    if (index == 0) return kErrorAttribute;
    for (const View* v = this; v; v = v->owner_) {
        const Palette& palette = v->getPalette();
        if (palette.empty()) continue;
        if (index > palette.size()) return kErrorAttribute;
        index = palette[index];
        if (index == 0) return kErrorAttribute;
    }
    return index;
}

uint16_t View::getColor(uint16_t indexes) const {
    uint16_t result = mapColor(uint8_t(indexes & 0xFF));
    // A zero high byte means no highlight colour and stays zero, where mapColor(0) would give the
    // error attribute. For 0x0201 the low byte is the mapping of 1 and the high byte that of 2.
    if (indexes >> 8) result |= uint16_t(mapColor(uint8_t(indexes >> 8)) << 8);
    return result;
}

// --- state ---

void View::setState(uint16_t mask, bool enable) {
    const uint16_t before = state;
    state = enable ? uint16_t(state | mask) : uint16_t(state & ~mask);
    // Without a real change nothing is redrawn or broadcast, so setting a flag twice is harmless.
    if (state == before) return;
    drawView();
    if (!owner_) return;
    if (mask & sfVisible) {
        // Calls the virtual setState again, so derived views see the exposure change as a step of
        // its own.
        if (owner_->getState(sfExposed)) setState(sfExposed, enable);
        // A view being hidden cannot stay current, so the owner picks another. In the opposite
        // case below, a view being shown becomes current if its owner has none.
        if ((options & ofSelectable) && !enable && owner_->current == this)
            owner_->selectNext(true);
        if ((options & ofSelectable) && enable && !owner_->current) owner_->setCurrent(this);
    }
    // Sent after the state has been updated, so receivers that query this view already see the new
    // focus flag.
    if (mask & sfFocused) broadcast(owner_, enable ? cmReceivedFocus : cmReleasedFocus, this);
}

void View::show() {
    if (!getState(sfVisible)) setState(sfVisible, true);
}

void View::hide() {
    if (getState(sfVisible)) setState(sfVisible, false);
}

void View::select() {
    if (!(options & ofSelectable) || !owner_) return;
    if (options & ofTopSelect) makeFirst();
    owner_->setCurrent(this);
}

bool View::focus() {
    // The climb ends at a view that is already selected or modal, or at one without an owner.
    if (getState(sfSelected) || getState(sfModal) || !owner_) return true;
    // Owners gain the focus first, from the outside in. A refusal at any level stops the climb
    // back down before this view is selected.
    if (!owner_->focus()) return false;
    if (!owner_->canReleaseFocus()) return false;
    select();
    return true;
}

void View::makeFirst() {
    if (owner_ && !owner_->views().empty()) putInFrontOf(owner_->views().front());
}

void View::putInFrontOf(View* target) {
    if (!owner_ || target == this) return;
    if (target && target->owner_ != owner_) return;
    Group* group = owner_;
    auto& views = group->views_;
    // Erasing invalidates iterators, so the target is searched for only afterwards. That is also
    // why target == this is turned away above: it would no longer be in the list. With A, B, C in
    // the list, putting C in front of A gives C, A, B.
    views.erase(std::find(views.begin(), views.end(), this));
    views.insert(target ? std::find(views.begin(), views.end(), target) : views.end(), this);
    drawView();
}

View* View::nextView() const {
    if (!owner_) return nullptr;
    const auto& views = owner_->views();
    auto it = std::find(views.begin(), views.end(), this);
    // Returns the neighbour one place nearer the front; prevView goes one place towards the back.
    return it == views.begin() ? nullptr : *(it - 1);
}

// --- events ---

void View::handleEvent(Event& event) {
    if (event.what == evMouseDown && (options & ofSelectable) &&
        !(state & (sfSelected | sfDisabled))) {
        // The click is used up if the focus was refused or the view lacks ofFirstClick. Otherwise
        // it stays in the event, and a derived handler that called this one can go on to act on
        // it.
        if (!focus() || !(options & ofFirstClick)) clearEvent(event);
    }
}

void View::clearEvent(Event& event) {
    event.what = evNothing;
    // message() casts this pointer back to a View, so it has to be set together with evNothing.
    event.message.infoPtr = this;
}

void View::getEvent(Event& event) {
    if (owner_) {
        owner_->getEvent(event);
    } else {
        event = Event{};
    }
}

void View::putEvent(const Event& event) {
    if (owner_) owner_->putEvent(event);
}

bool View::mouseEvent(Event& event, uint16_t mask) {
    do {
        getEvent(event);
        // Once input has ended no release can arrive, so false is returned here to let the
        // caller's tracking loop finish.
        if (InputEnded() && event.what == evNothing) return false;
    } while (!(event.what & (mask | evMouseUp)));
    // The release gives false even if the mask asks for evMouseUp.
    return event.what != evMouseUp;
}

// --- modal runs ---

uint16_t View::execute() {
    return cmCancel;
}

void View::endModal(uint16_t command) {
    // Hands the command to the view running the modal loop. The check against this prevents
    // endless recursion when that view uses this base version itself.
    if (View* top = topView(); top && top != this) top->endModal(command);
}

bool View::valid(uint16_t) {
    return true;
}

View* View::topView() {
    View* v = this;
    while (v && !v->getState(sfModal)) v = v->owner_;
    return v;
}

uint16_t View::getHelpCtx() {
    return getState(sfDragging) ? hcDragging : helpCtx;
}

// --- command set ---

bool View::commandEnabled(uint16_t command) {
    return currentCommands().has(command);
}

void View::enableCommand(uint16_t command) {
    // The flag must be decided before the set is modified; enabling a command that is already
    // enabled raises no notice.
    if (!currentCommands().has(command)) commandSetChanged = true;
    currentCommands().enable(command);
}

void View::disableCommand(uint16_t command) {
    if (currentCommands().has(command)) commandSetChanged = true;
    currentCommands().disable(command);
}

void View::enableCommands(const CommandSet& commands) {
    // Works on a copy so that setCommands can compare the whole old and new sets and raise the
    // flag only for a real difference.
    CommandSet next = currentCommands();
    next.enable(commands);
    setCommands(next);
}

void View::disableCommands(const CommandSet& commands) {
    CommandSet next = currentCommands();
    next.disable(commands);
    setCommands(next);
}

const CommandSet& View::getCommands() {
    return currentCommands();
}

void View::setCommands(const CommandSet& commands) {
    if (!(commands == currentCommands())) commandSetChanged = true;
    currentCommands() = commands;
}

bool View::takeCommandSetChanged() {
    const bool changed = commandSetChanged;
    commandSetChanged = false;
    return changed;
}

// --- dragging ---

namespace {

void moveGrow(View& view, Point p, Point s, const Rect& limits, Point minSize, Point maxSize,
              uint8_t mode) {
    // The size is settled before the position, because the position limits below are computed from
    // it.
    s.x = std::clamp(s.x, minSize.x, std::max(minSize.x, maxSize.x));
    s.y = std::clamp(s.y, minSize.y, std::max(minSize.y, maxSize.y));
    // Some part of the view always stays within the limits.
    p.x = std::clamp(p.x, limits.a.x - s.x + 1, std::max(limits.a.x - s.x + 1, limits.b.x - 1));
    // With limits from row 0 to 25 and a height of 5, the top may lie between -4 and 24, which
    // leaves at least one row inside.
    p.y = std::clamp(p.y, limits.a.y - s.y + 1, std::max(limits.a.y - s.y + 1, limits.b.y - 1));
    if (mode & dmLimitLoX) p.x = std::max(p.x, limits.a.x);
    if (mode & dmLimitLoY) p.y = std::max(p.y, limits.a.y);
    // The high limit is applied after the low one and so wins when the view is larger than the
    // limits: a width of 90 within 0 to 80 ends with p.x at -10.
    if (mode & dmLimitHiX) p.x = std::min(p.x, limits.b.x - s.x);
    if (mode & dmLimitHiY) p.y = std::min(p.y, limits.b.y - s.y);
    view.locate(Rect(p, p + s));
}

}  // namespace

void View::dragView(Event& event, uint8_t mode, Rect limits, Point minSize, Point maxSize) {
    setState(sfDragging, true);
    if (event.what == evMouseDown) {
        // Owner coordinates are used because they stay put while the view itself moves under the
        // mouse.
        const Point start = owner_ ? owner_->makeLocal(event.mouse.where) : event.mouse.where;
        const Point startOrigin = origin;
        const Point startSize = size;
        const bool move = (mode & dmDragMove) != 0;
        do {
            const Point mouse = owner_ ? owner_->makeLocal(event.mouse.where) : event.mouse.where;
            const Point delta = mouse - start;
            if (move) {
                // Position is computed from the starting point, not step by step, so when clamping
                // has held the view back it lines up with the mouse again as soon as the mouse
                // returns.
                moveGrow(*this, startOrigin + delta, size, limits, minSize, maxSize, mode);
            } else {
                moveGrow(*this, origin, startSize + delta, limits, minSize, maxSize, mode);
            }
        } while (mouseEvent(event, evMouseMove));
    } else {
        const Rect saved = getBounds();
        uint16_t key = 0;
        do {
            Point p = origin;
            Point s = size;
            // Events other than key presses are fetched and dropped while the keyboard drag is
            // running.
            do {
                getEvent(event);
            } while (event.what != evKeyDown && !InputEnded());
            if (event.what != evKeyDown) {
                // The end of input counts as Esc, so the bounds from before the drag come back.
                key = kb::Esc;
                break;
            }
            key = event.keyDown.keyCode;
            const bool shift = (event.keyDown.shiftState & kShiftAny) != 0;
            // Shift chooses resizing when both modes are allowed. If only growing is allowed,
            // plain arrows resize too; if only moving is, Shift makes no difference.
            const bool grow = (mode & dmDragGrow) && (shift || !(mode & dmDragMove));
            const bool move = (mode & dmDragMove) && !grow;
            switch (key) {
                case kb::Left:
                    grow ? --s.x : (move ? --p.x : 0);
                    break;
                case kb::Right:
                    grow ? ++s.x : (move ? ++p.x : 0);
                    break;
                case kb::Up:
                    grow ? --s.y : (move ? --p.y : 0);
                    break;
                case kb::Down:
                    grow ? ++s.y : (move ? ++p.y : 0);
                    break;
                case kb::CtrlLeft:
                    if (move) p.x -= 8;
                    break;
                case kb::CtrlRight:
                    if (move) p.x += 8;
                    break;
                case kb::Home:
                    if (move) p.x = limits.a.x;
                    break;
                case kb::End:
                    if (move) p.x = limits.b.x - s.x;
                    break;
                case kb::PgUp:
                    if (move) p.y = limits.a.y;
                    break;
                case kb::PgDn:
                    if (move) p.y = limits.b.y - s.y;
                    break;
                default:
                    break;
            }
            // Runs for Enter and unknown keys as well, which leaves p and s unchanged but still
            // applies the limits.
            moveGrow(*this, p, s, limits, minSize, maxSize, mode);
        } while (key != kb::Esc && key != kb::Enter);
        if (key == kb::Esc) locate(saved);
    }
    setState(sfDragging, false);
}

View* message(View* receiver, uint16_t what, uint16_t command, void* info) {
    if (!receiver) return nullptr;
    Event event = Event::command(what, command, info);
    receiver->handleEvent(event);
    // The pointer is the taker only if the handler ended the event through clearEvent. With any
    // other outcome infoPtr may still be the sender's info, which need not be a View.
    return event.what == evNothing ? static_cast<View*>(event.message.infoPtr) : nullptr;
}

}  // namespace vx
