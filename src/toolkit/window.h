// A framed, numbered window that the user can move, resize, zoom and close.
#pragma once

#include <optional>
#include <string>

#include "toolkit/group.h"

namespace vx {

class Frame;

enum WindowFlags : uint8_t { wfMove = 0x01, wfGrow = 0x02, wfClose = 0x04, wfZoom = 0x08 };
inline constexpr int wnNoNumber = 0;
inline constexpr Point kMinWindowSize{16, 6};

class Window : public Group {
  public:
    Window(const Rect& bounds, std::string title, int number);

    // Clear single flags to take the icon or the ability away.
    uint8_t flags = wfMove | wfGrow | wfClose | wfZoom;
    std::string title;
    int number;
    WindowPaletteKind paletteKind = wpBlueWindow;
    // The bounds to go back to when zoomed.
    Rect zoomRect;
    Point minSize = kMinWindowSize;
    Frame* frame = nullptr;

    // The title the frame draws, at most `maxSize` cells (derived windows
    // compute theirs).
    virtual std::string getTitle(int maxSize);
    // Destroys the window if valid(cmClose) holds. The window is gone
    // afterwards: nothing may touch it.
    virtual void close();
    // Between the largest size the owner allows and zoomRect.
    virtual void zoom();
    // Mouse-down on the frame: moves (dmDragMove) or resizes (dmDragGrow).
    void dragWindow(Event& event, uint8_t mode);

    // The palette of paletteKind, unless a custom one was set.
    const Palette& getPalette() const override;
    void setCustomPalette(Palette palette) { custom_ = std::move(palette); }
    void clearCustomPalette() { custom_.reset(); }

    // cmClose (a modal window ends its run with cmCancel instead of closing),
    // cmZoom (for this window or with no target), cmResize (move and resize
    // with the keyboard), Tab and Shift+Tab, and cmSelectWindowNum for its
    // number.
    void handleEvent(Event& event) override;
    // Selection makes the window active and enables its commands.
    void setState(uint16_t mask, bool enable) override;
    void sizeLimits(Point& min, Point& max) override;
    void remove(View* view) override;

  private:
    std::optional<Palette> custom_;
};

}  // namespace vx
