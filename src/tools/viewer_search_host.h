// What the viewer asks of the application to search: the editors' find
// dialog, with their last text and options, and their "not found" box.
#pragma once

#include <optional>
#include <string>

#include "tools/viewed_text.h"

namespace vx {

class ViewerSearchHost {
  public:
    virtual ~ViewerSearchHost() = default;
    // Asks for the text to find, offering the last one; nullopt when the
    // user cancels.
    virtual std::optional<ViewedText::Sought> askFind() = 0;
    // The text and options last asked for (an empty text when none).
    virtual ViewedText::Sought lastFind() = 0;
    virtual void reportNotFound(const std::string& text) = 0;
};

}  // namespace vx
