// The desktop's background when the menu has a screen picture: the rows of
// the picture, their macros filled in at every draw, in place of the plain
// pattern. Below the picture's 23 rows and right of its 131 columns (on a
// larger screen) the pattern shows.
#pragma once

#include <string>

#include "toolkit/background.h"
#include "tools/screen_picture.h"

namespace vx {

// What the picture needs of the application.
class ScreenPictureHost {
  public:
    virtual ~ScreenPictureHost() = default;
    // Fills in the macros of a row (global strings, parameters, environment
    // variables) in overlay mode, never the password.
    virtual void ExpandPictureRow(std::string& row) = 0;
};

class ScreenBackground : public Background {
  public:
    // `host` outlives the view.
    ScreenBackground(const Rect& bounds, uint8_t pattern, ScreenPicture picture,
                     ScreenPictureHost& host);

    // Each row in the normal colour (entry 1), its '~' stretches in the
    // row's highlight colour (entry 4, or the one its "#d" chooses).
    void draw() override;
    // Nine entries: application entries 1, 2, 4, 25, 26, 40, 44, 54 and 8.
    const Palette& getPalette() const override;

  private:
    ScreenPicture picture_;
    ScreenPictureHost& host_;
};

}  // namespace vx
