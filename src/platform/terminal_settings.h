// What the driver takes from the environment: screen kind, character set,
// Esc delay and the terminal's abilities. A pure function of the variables,
// so that tests need not change the process environment.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/render_screen.h"

namespace vx {

struct TerminalSettings {
    ScreenKind kind = ScreenKind::Color;
    bool utf8 = true;
    int escDelayMs = 250;
    bool alternateScreen = true;  // false: the screen is cleared instead (Linux console)
    bool linuxConsole = false;
    bool clipboard = false;  // copies also go to the terminal's clipboard (OSC 52)
};

// Returns the value of a variable or nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// VELKORIX_SCREEN=color|bw|mono forces the kind; otherwise NO_COLOR or a
// terminal without colours gives black-and-white. VELKORIX_CHARSET=utf-8
// forces UTF-8; otherwise `localeCodeset` decides. VELKORIX_ESCDELAY is the
// Esc delay in ms (0..10000, default 250). TERM, TMUX and VELKORIX_CLIPBOARD
// decide the clipboard (TerminalTakesClipboard).
TerminalSettings ReadTerminalSettings(const EnvironmentLookup& env, std::string_view localeCodeset);

// Settings of this process: its environment and its LC_CTYPE locale.
TerminalSettings CurrentTerminalSettings();

// Character set of the locale the environment names (LC_ALL, LC_CTYPE,
// LANG), read without changing the process locale.
std::string EnvironmentCodeset();

}  // namespace vx
