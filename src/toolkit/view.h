// The view: a rectangle of the screen that draws itself and handles events.
// Every view but the application has an owner, a Group, whose coordinates
// its bounds are in. docs/toolkit.md describes the event flow.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/command_set.h"
#include "toolkit/commands.h"
#include "toolkit/draw_buffer.h"
#include "toolkit/event.h"
#include "toolkit/geometry.h"
#include "toolkit/palette.h"

namespace vx {

class Group;

// How a view follows when its owner changes size: which of its edges move
// with the owner's bottom-right corner (gfGrowRel: in proportion).
enum GrowMode : uint8_t {
    gfGrowLoX = 0x01,
    gfGrowLoY = 0x02,
    gfGrowHiX = 0x04,
    gfGrowHiY = 0x08,
    gfGrowAll = 0x0F,
    gfGrowRel = 0x10,
};

enum ViewOptions : uint16_t {
    ofSelectable = 0x0001,  // can take the focus
    ofTopSelect = 0x0002,   // comes to the front when selected (windows)
    ofFirstClick = 0x0004,  // the click that selects it is handled too
    ofFramed = 0x0008,
    ofPreProcess = 0x0010,   // sees focused events before the focused view
    ofPostProcess = 0x0020,  // sees focused events the focused view left
    ofTileable = 0x0080,
    ofCenterX = 0x0100,
    ofCenterY = 0x0200,
    ofCentered = ofCenterX | ofCenterY,
    ofValidate = 0x0400,  // asked valid(cmReleasedFocus) before losing the focus
};

enum ViewState : uint16_t {
    sfVisible = 0x0001,
    sfCursorVis = 0x0002,
    sfCursorIns = 0x0004,  // block cursor
    sfShadow = 0x0008,
    sfActive = 0x0010,    // inside the active window
    sfSelected = 0x0020,  // the current view of its owner
    sfFocused = 0x0040,   // selected, and so is every owner
    sfDragging = 0x0080,
    sfDisabled = 0x0100,
    sfModal = 0x0200,
    sfExposed = 0x0800,  // inserted in a chain that reaches the application
};

enum DragMode : uint8_t {
    dmDragMove = 0x01,
    dmDragGrow = 0x02,
    dmLimitLoX = 0x10,
    dmLimitLoY = 0x20,
    dmLimitHiX = 0x40,
    dmLimitHiY = 0x80,
    dmLimitAll = 0xF0,
};

// Shadows darken what lies under them, keeping the characters.
inline constexpr uint8_t kShadowAttribute = 0x08;
inline constexpr Point kShadowSize{2, 1};

class View {
  public:
    explicit View(const Rect& bounds);
    // A view still inserted removes itself from its owner.
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // --- geometry (owner coordinates) ---
    Point origin;
    Point size;
    uint8_t growMode = 0;
    uint8_t dragMode = dmLimitLoY;
    uint16_t options = 0;
    // Which events reach handleEvent. Mouse moves and releases are left
    // out: views follow them in a mouseEvent() loop after the press.
    uint16_t eventMask = evMouseDown | evKeyDown | evCommand | evBroadcast | evPaste | evMouseWheel;
    uint16_t helpCtx = hcNoContext;
    Point cursor;  // in the view's own coordinates

    Rect getBounds() const { return Rect(origin, origin + size); }
    Rect getExtent() const { return Rect(Point{}, size); }
    // Moves and sizes the view (clamped to sizeLimits) and redraws it.
    void locate(Rect bounds);
    void moveTo(int x, int y) { locate(Rect(Point{x, y}, Point{x, y} + size)); }
    void growTo(int width, int height) { locate(Rect(origin, origin + Point{width, height})); }
    // Takes the new bounds as they are; groups re-lay their views out here.
    virtual void changeBounds(const Rect& bounds);
    void setBounds(const Rect& bounds) {
        origin = bounds.a;
        size = bounds.size();
    }
    // The bounds after the owner's size changed by `delta`, by growMode.
    virtual void calcBounds(Rect& bounds, Point delta);
    virtual void sizeLimits(Point& min, Point& max);

    Point makeGlobal(Point local) const;
    Point makeLocal(Point global) const;
    bool mouseInView(Point global) const;
    bool containsMouse(const Event& event) const;

    // --- drawing ---
    // Draws the whole view with the write functions below. Called by the
    // screen refresh, never directly: a view that changed calls drawView().
    virtual void draw();
    // Asks for the screen to be refreshed before the next wait for input.
    void drawView();
    // Writes the first `w` cells of `buffer` on each of rows y..y+h-1.
    void writeLine(int x, int y, int w, int h, const DrawBuffer& buffer);
    void writeChar(int x, int y, uint8_t ch, uint8_t colorIndex, int count);
    void writeStr(int x, int y, std::string_view text, uint8_t colorIndex);

    // The view's palette; an empty one passes indexes to the owner as they are.
    virtual const Palette& getPalette() const;
    // Attribute of a palette index, looked up through the owners; 0 or an
    // index beyond a palette gives kErrorAttribute.
    uint8_t mapColor(uint8_t index) const;
    // Both bytes mapped: low byte normal, high byte highlight.
    uint16_t getColor(uint16_t indexes) const;

    void setCursor(int x, int y) {
        cursor = {x, y};
        drawView();
    }
    void showCursor() { setState(sfCursorVis, true); }
    void hideCursor() { setState(sfCursorVis, false); }
    void blockCursor() { setState(sfCursorIns, true); }
    void normalCursor() { setState(sfCursorIns, false); }

    // --- state ---
    uint16_t state = sfVisible;
    bool getState(uint16_t mask) const { return (state & mask) == mask; }
    // The one place state changes: derived views extend it and call the base.
    virtual void setState(uint16_t mask, bool enable);
    void show();
    void hide();
    // Makes this view its owner's current view (with ofTopSelect: and the
    // front-most), if it is selectable.
    void select();
    // Selects this view and each owner up the chain, if the views losing
    // the focus agree (valid(cmReleasedFocus)). Returns whether it has it.
    bool focus();
    void makeFirst();
    // Moves this view just in front of `target` (nullptr: to the back).
    void putInFrontOf(View* target);

    Group* owner() const { return owner_; }
    // The view on the same owner inserted just after this one (nullptr at the end).
    View* nextView() const;

    // --- events ---
    // Handles the mouse click that selects a selectable view; derived views
    // handle their events and call this first.
    virtual void handleEvent(Event& event);
    // Marks the event handled: nothing more sees it, and message() learns
    // that this view took it.
    void clearEvent(Event& event);
    // Every modal loop fetches through here, up to the application's getEvent.
    virtual void getEvent(Event& event);
    // Puts the event in the application's one pending slot (overwriting it).
    virtual void putEvent(const Event& event);
    // Tracking while a button is held: fetches events until one in `mask`
    // arrives; false when it is the button's release (evMouseUp).
    bool mouseEvent(Event& event, uint16_t mask);

    // --- modal runs ---
    // The modal loop. Groups run the standard one; a plain view that runs
    // modally (a menu box) overrides this with its own loop through
    // getEvent. The base returns cmCancel at once.
    virtual uint16_t execute();
    // Ends the innermost modal run with `command`.
    virtual void endModal(uint16_t command);
    // Whether the view agrees to `command` (cmValid after construction,
    // cmClose, cmQuit, cmReleasedFocus, or the command ending a modal run).
    virtual bool valid(uint16_t command);
    // The view running the innermost modal loop.
    View* topView();
    // The focused view's help context; sfDragging gives hcDragging.
    virtual uint16_t getHelpCtx();

    // --- the current command set ---
    static bool commandEnabled(uint16_t command);
    static void enableCommand(uint16_t command);
    static void disableCommand(uint16_t command);
    static void enableCommands(const CommandSet& commands);
    static void disableCommands(const CommandSet& commands);
    static const CommandSet& getCommands();
    static void setCommands(const CommandSet& commands);
    // True once after a change, until taken: Program::idle then broadcasts
    // cmCommandSetChanged.
    static bool takeCommandSetChanged();

    // Moves or resizes the view with the mouse (event is the mouse-down) or
    // with the keyboard (any other event: arrows move, Shift+arrows resize,
    // Return keeps, Esc goes back), within `limits` and the size limits.
    void dragView(Event& event, uint8_t mode, Rect limits, Point minSize, Point maxSize);

  private:
    friend class Group;
    Group* owner_ = nullptr;
};

// True once the console's input has ended for good: every modal and
// tracking loop then unwinds.
bool InputEnded();
void SetInputEnded(bool ended);

// Sends an event to `receiver` and returns the view that took it (the one
// that called clearEvent), or nullptr when nobody did.
View* message(View* receiver, uint16_t what, uint16_t command, void* info = nullptr);
inline View* broadcast(View* receiver, uint16_t command, void* info = nullptr) {
    return message(receiver, evBroadcast, command, info);
}

}  // namespace vx
