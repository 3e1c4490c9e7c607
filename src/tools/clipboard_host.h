// The shell's clipboard as the accessories see it. The clipboard is the
// editor's; the application, which knows both, implements this.
#pragma once

#include <string_view>

namespace vx {

class ClipboardHost {
  public:
    virtual ~ClipboardHost() = default;
    // Puts `text` (CP437 bytes, any of them) on the clipboard as its
    // selection; the next paste inserts it.
    virtual void PutOnClipboard(std::string_view text) = 0;
};

}  // namespace vx
