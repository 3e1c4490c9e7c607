// The terminal's own clipboard (OSC 52): a copy made in the shell reaches
// the clipboard of the desktop the terminal runs on, over ssh too. Only
// written, never queried: a terminal's answer would arrive as typed keys.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

// Larger copies stay in the shell's own clipboard: terminals and tmux cut
// or drop long sequences.
inline constexpr std::size_t kTerminalClipboardMax = 100 * 1024;

// What decides whether the terminal takes OSC 52.
struct ClipboardEnvironment {
    std::string_view term;     // TERM
    bool insideTmux = false;   // TMUX is set
    std::string_view setting;  // VELKORIX_CLIPBOARD: "off", "on" or empty
};

// Never on the Linux console (it prints what it does not know); "off"
// turns it off, "on" on for any other terminal; otherwise xterm and its
// kin (xterm*, alacritty, foot*, kitty, wezterm, st*, contour) and tmux
// (tmux* or inside tmux, which passes it on with `set-clipboard on`).
bool TerminalTakesClipboard(const ClipboardEnvironment& environment);

// Standard base64 with '=' padding.
std::string Base64(std::string_view bytes);

// ESC ] 52 ; c ; <base64 of the UTF-8 text> ESC \ for CP437 text, CR LF
// and lone CRs given as LF. nullopt for an empty text or one whose UTF-8
// form exceeds kTerminalClipboardMax.
std::optional<std::string> ClipboardSequence(std::string_view cp437);

}  // namespace vx
