// The shell's message and input boxes. Each builds a modal window, runs it,
// destroys it and returns the command that closed it: cmOK 10, cmCancel 11
// (the Annule button, Esc or the close icon), cmYes 12, cmNo 13. Titles and
// button captions come from the catalogue.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "catalogue/string_format.h"
#include "toolkit/alert_flags.h"
#include "toolkit/geometry.h"

namespace vx {

// The 40 x 9 box, centred in the desktop. The text is formatted with the
// arguments (at most 255 characters) and wraps at word boundaries.
uint16_t ShowAlert(std::string_view text, std::span<const FormatArg> args, AlertFlags flags);
uint16_t ShowAlert(std::string_view text, std::initializer_list<FormatArg> args, AlertFlags flags);
uint16_t ShowAlert(std::string_view text, AlertFlags flags);

// The same box with the size of `bounds`; it is always shown centred.
uint16_t ShowAlertSized(const Rect& bounds, std::string_view text, std::span<const FormatArg> args,
                        AlertFlags flags);

// A 60 x 8 box with one input line of at most `limit` characters (shown
// as stars when `masked`). Returns cmOK or cmCancel; `value` changes only
// when the result is not cmCancel.
uint16_t AskLine(std::string_view title, std::string_view label, std::string& value, int limit,
                 bool masked);

// The pop-up note of the help viewer, in screen coordinates: placed below
// (or above) `row` near `column`, within `rowLimit` rows; `kind` 0 blue,
// 1 gray, 2 cyan. Any key, click or command closes it; the result is the
// key code, the buttons or the command.
uint16_t ShowNote(std::string_view text, int row, int column, int rowLimit, uint8_t kind);

// Where the note goes, for a text of `length` characters (exposed for tests).
struct NotePlacement {
    Rect bounds;
    bool centredX = false;
};
NotePlacement PlaceNote(int length, int row, int column, int rowLimit);

}  // namespace vx
