/*
 * Splits a menu item's raw text at the '^' into a caption with its hot letter marked and a
 * right-hand text, which may come from a global or parameter slot.
 */
#include "menulang/menu_captions.h"

#include "menulang/menu_lexer.h"

namespace vx {

std::string ConvertCaption(std::string_view text) {
    std::string caption;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            caption += '~';
            // The increment consumes the marked character, so "A&&B" becomes "A~&~B" instead of
            // opening a second mark.
            caption += text[++i];
            caption += '~';
        } else {
            caption += text[i];
        }
    }
    const std::size_t hat = caption.find('^');
    if (hat != std::string::npos) caption.erase(hat);
    return caption;
}

std::string RightText(std::string_view text) {
    const std::size_t hat = text.find('^');
    if (hat == std::string_view::npos) return {};
    const std::string_view rest = text.substr(hat + 1);
    if (rest.empty() || rest.front() != '#') return std::string(rest);
    int32_t code = 0;
    // "^#24" yields the one character 24; "^#300" and "^#x" yield nothing.
    if (!ParseInt32(rest.substr(1), code) || code < 0 || code > 255) return {};
    return std::string(1, char(code));
}

namespace {

// The slot number after `marker` in `text`: -1 without the marker, -2 when
// the marker is not followed by 1..9.
int SlotAfter(std::string_view text, std::string_view marker) {
    const std::size_t at = text.find(marker);
    if (at == std::string_view::npos) return -1;
    const std::size_t digit = at + marker.size();
    if (digit >= text.size() || !IsSlotDigit(text[digit])) return -2;
    return text[digit] - '0';
}

}  // namespace

// Just -1, no marker at all, moves on to the next test. "Save^G3" reads global 3, while "Save^Go"
// has the marker without a digit and gives an empty text, not "Go". A missing table also gives an
// empty text.
std::string ItemRightText(std::string_view rawCaption, const SlotTables& slots) {
    if (const int slot = SlotAfter(rawCaption, "^G"); slot != -1) {
        return slot < 0 || !slots.globals ? std::string() : (*slots.globals)[slot];
    }
    if (const int slot = SlotAfter(rawCaption, "^P"); slot != -1) {
        return slot < 0 || !slots.params ? std::string() : (*slots.params)[slot].value;
    }
    return RightText(rawCaption);
}

}  // namespace vx
