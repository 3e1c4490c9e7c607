// The desktop's screen picture in the shell: which .SCR file it shows and
// when it is replaced (at start, when a menu bar with a picture of its own
// is installed, when the picture's editor window closes), and the live
// values its macros show at every draw.
#pragma once

#include <string>
#include <string_view>

#include "tools/screen_background.h"

namespace vx {

class ShellApp;

class ShellScreenPicture : public ScreenPictureHost {
  public:
    explicit ShellScreenPicture(ShellApp& app) : app_(app) {}

    // At construction: menu directory + menu name + ".SCR", when it exists.
    void PlaceAtStart();
    // A menu bar was installed: the first one names the current menu; a menu
    // whose name (as written) + ".SCR" exists in the current directory and
    // differs from the current menu's shows that picture instead.
    void MenuInstalled(std::string_view nameAsWritten);
    // The file was edited: it is read again, behind every window.
    void Replace(const std::string& file);
    // New values of the macros show.
    void Redraw();

    // The menu whose picture is shown (at most 8 characters).
    const std::string& currentMenuName() const { return currentMenuName_; }

    void ExpandPictureRow(std::string& row) override;

  private:
    // Shows the picture of an existing file in place of the background; one
    // that cannot be read is said and leaves the plain pattern.
    void Show(const std::string& file);

    ShellApp& app_;
    std::string currentMenuName_;
};

}  // namespace vx
