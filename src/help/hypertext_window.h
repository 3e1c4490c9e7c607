// A help window: a frame titled with the help file's full path, the view of
// its topics, scroll bars, and on the bottom frame line an indicator bar:
// " ! " bookmark, " ? " topic list, the four history moves, the colour
// scheme "*" and the history position. Space cycles the three colour
// schemes unless the file fixes one; Insert cycles the layouts (see
// help_layout.h). The bookmark file beside the help file
// gives the first bounds and scheme and is written back when it closes.
#pragma once

#include <cstdint>
#include <string>

#include "help/help_document.h"
#include "toolkit/window.h"

namespace vx {

class HypertextView;

// Help windows open now.
int HelpWindowCount();

inline constexpr Point kHelpWindowMinSize{43, 6};
// The view inside the frame of a window of that size.
Rect FramedViewBounds(Point windowSize);
// The indicator bar takes columns 1-37 of the bottom frame line.
inline constexpr int kIndicatorBarEnd = 38;

class HypertextWindow : public Window {
  public:
    struct Options {
        Rect bounds;
        uint8_t paletteNo = 0;  // unless the file fixes the scheme
    };
    HypertextWindow(HelpDocument document, const std::string& fullPath, uint16_t context,
                    const Options& setup);
    ~HypertextWindow() override;

    HypertextView* viewer = nullptr;
    Rect initialBounds;
    uint8_t markAttr = 4;
    uint8_t listAttr = 4;
    bool fixedPalette = false;
    uint8_t paletteNo = 0;
    // The layout: the desktop was made full screen for this window, and the
    // frame with its indicator bar is in sight.
    bool barShown = true;
    bool fullScreen = false;

    void setPaletteNo(uint8_t scheme);
    void nextPalette();

    void draw() override;
    void handleEvent(Event& event) override;
    void setState(uint16_t mask, bool enable) override;
    void sizeLimits(Point& min, Point& max) override;

  private:
    void DrawIndicatorBar();
    bool HandleBarClick(Event& event);
};

// A new window's bounds and scheme on a desktop of `desktop` (its own
// coordinates): the whole of it and scheme 0, unless the help file's
// bookmark file gives SIZE= and PALETTE=.
HypertextWindow::Options HelpWindowOptions(const std::string& fullPath, const Rect& desktop);

}  // namespace vx
