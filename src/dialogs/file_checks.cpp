#include "dialogs/file_checks.h"

#include "catalogue/host_texts.h"
#include "dialogs/message_box.h"
#include "platform/dos_path.h"
#include "platform/drive_map.h"
#include "platform/file_attributes.h"
#include "platform/file_confinement.h"
#include "platform/host_charset.h"
#include "platform/host_system.h"

namespace vx {
namespace {

constexpr size_t kHostNameMax = 255;  // bytes of one component (NAME_MAX)

}  // namespace

bool PathExists(std::string_view path) {
    if (path.empty()) return false;
    const std::string full = ExpandFullPath(path);
    if (IsRootPath(full)) {
        const auto drive = DriveLetterOf(full);
        // A root without a drive letter, such as "/", has no drive to ask about and counts as
        // existing.
        return drive ? DriveExists(*drive) : true;
    }
    return IsExistingDirectory(WithoutTrailingSeparator(full));
}

bool CheckFileName(std::string_view name) {
    if (name.find('\0') != std::string_view::npos || HasWildcards(name)) return false;
    const PathParts parts = SplitPath(name);
    const std::string last = parts.name + parts.extension;
    if (last.empty() || last == "." || last == "..") return false;
    // Measured after conversion, since the limit counts host bytes: in UTF-8 an é takes two bytes,
    // against one in CP437.
    if (Cp437ToHost(last).size() > kHostNameMax) return false;
    return parts.directory.empty() || PathExists(parts.directory);
}

std::string CurrentDirectoryWithEnd() {
    const std::string current = CurrentDirectory();
    return current.empty() ? std::string("/") : WithTrailingSeparator(current);
}

bool RefuseOutsideData(std::string_view name, const HostPath& host) {
    if (WithinConfinement(host)) return false;
    const std::string data = HostToCp437(FileConfinement()->value).text;
    ShowAlert(HostTextString(HostText::RestrictedOutsideData), {name, data}, afError | afOK);
    return true;
}

}  // namespace vx
