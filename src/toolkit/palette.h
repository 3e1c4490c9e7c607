// Palettes: a view's colour index is looked up in its own palette, the
// result in its owner's, and so on up to the application, whose palette holds
// the attributes. An empty palette passes indexes through unchanged.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/screen_kind.h"

namespace vx {

// Shown for index 0 and for an index beyond a palette's end: bright white on
// red, so that a wrong index is seen at once.
inline constexpr uint8_t kErrorAttribute = 0xCF;

class Palette {
  public:
    Palette() = default;
    Palette(std::initializer_list<uint8_t> entries) : entries_(entries) {}
    explicit Palette(std::string_view entries) : entries_(entries.begin(), entries.end()) {}

    int size() const { return int(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    // 1-based; 0 for an index out of range.
    uint8_t operator[](int index) const {
        return index >= 1 && index <= size() ? entries_[size_t(index - 1)] : 0;
    }
    // 1-based; an index out of range is ignored.
    void set(int index, uint8_t value) {
        if (index >= 1 && index <= size()) entries_[size_t(index - 1)] = value;
    }

    friend bool operator==(const Palette&, const Palette&) = default;

  private:
    std::vector<uint8_t> entries_;
};

// The application's 87 entries: 1 desktop, 2-7 menus and status line, 8-15
// blue windows, 16-23 cyan windows, 24-31 gray windows, 32-63 dialogs, 64-87
// free for the program's own views (an application subclass supplies them).
inline constexpr int kAppPaletteSize = 87;
const Palette& DefaultAppPalette(ScreenKind kind);

// A window's eight entries: 1 frame passive, 2 frame active, 3 frame icons,
// 4 scroll bar page, 5 scroll bar controls, 6 scroller normal text,
// 7 scroller selected text, 8 reserved.
enum WindowPaletteKind : uint8_t { wpBlueWindow = 0, wpCyanWindow = 1, wpGrayWindow = 2 };
const Palette& WindowPalette(WindowPaletteKind kind);

// A dialog's 32 entries, mapped onto application entries 32-63.
const Palette& GrayDialogPalette();

}  // namespace vx
