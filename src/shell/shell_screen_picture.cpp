#include "shell/shell_screen_picture.h"

#include <cerrno>

#include "catalogue/host_texts.h"
#include "common/file_error_text.h"
#include "exec/macro_expansion.h"
#include "platform/path_resolver.h"
#include "shell/shell_app.h"
#include "shell/shell_run_host.h"
#include "shell/shell_views.h"
#include "toolkit/alert_flags.h"
#include "toolkit/desktop.h"

namespace vx {
namespace {

constexpr std::size_t kMenuNameMax = 8;
constexpr char kPictureExtension[] = ".SCR";

bool Exists(const std::string& file) {
    return ResolvePath(file).Found();
}

}  // namespace

void ShellScreenPicture::PlaceAtStart() {
    const ShellPaths& paths = app_.paths();
    const std::string file = paths.menuDirectory + paths.menuName + kPictureExtension;
    if (Exists(file)) Show(file);
}

void ShellScreenPicture::MenuInstalled(std::string_view nameAsWritten) {
    const std::string name(nameAsWritten);
    if (currentMenuName_.empty()) currentMenuName_ = name.substr(0, kMenuNameMax);
    // A name longer than the 8 kept never equals the current one: its
    // picture is read each time the menu is installed.
    const std::string file = name + kPictureExtension;
    if (name == currentMenuName_ || !Exists(file)) return;
    Show(file);
    currentMenuName_ = name.substr(0, kMenuNameMax);
}

void ShellScreenPicture::Replace(const std::string& file) {
    Show(file);
}

void ShellScreenPicture::Redraw() {
    if (Desktop* desktop = app_.desktop(); desktop && desktop->background())
        desktop->background()->drawView();
}

void ShellScreenPicture::ExpandPictureRow(std::string& row) {
    // The picture is on show to anyone near the screen: never the password.
    ExpandMacros(row, true, false, app_.runner().Sources());
}

void ShellScreenPicture::Show(const std::string& file) {
    Desktop* desktop = app_.desktop();
    if (!desktop) return;
    auto* old = dynamic_cast<Background*>(desktop->background());
    const uint8_t pattern = old ? old->pattern : kDefaultPattern;
    const Rect bounds = desktop->getExtent();
    ScreenPictureLoad load = LoadScreenPicture(ResolvePath(file).host, pattern);
    // Placed behind every window, as the desktop's background always is.
    if (load.picture) {
        desktop->setBackground(
            new ScreenBackground(bounds, pattern, std::move(*load.picture), *this));
        return;
    }
    if (dynamic_cast<ScreenBackground*>(old))
        desktop->setBackground(new Background(bounds, pattern));
    if (load.error != ENOENT)
        ShellAlert(HostTextString(HostText::ScreenPictureUnreadable),
                   {file, FileErrorReason(load.error, kScreenPictureFileMax)}, afError | afOK);
}

}  // namespace vx
