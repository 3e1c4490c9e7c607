/*
 * Checks how environment variables and the locale's character set become terminal settings, and
 * how those settings become the sequences written on entering and leaving the terminal. Read
 * supplies the variables from a map, so each case states its whole environment. The last test
 * checks the raw termios derived from a user's own.
 */
#include "platform/terminal_settings.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/terminal_console.h"

namespace vx {
namespace {

// Calls ReadTerminalSettings with a lookup that answers from the map as getenv would: null for a
// name that is absent, an empty string for one that is set but empty. The NO_COLOR cases depend on
// that difference. The pointers handed out point into env, which lives until Read returns.
TerminalSettings Read(std::map<std::string, std::string> env, std::string_view codeset = "UTF-8") {
    return ReadTerminalSettings(
        [&env](const char* name) -> const char* {
            const auto found = env.find(name);
            return found == env.end() ? nullptr : found->second.c_str();
        },
        codeset);
}

TEST(TerminalSettings, ScreenKind) {
    // An explicit VELKORIX_SCREEN wins over NO_COLOR, and an empty NO_COLOR counts as not set.
    // Without TERM the screen is black and white.
    const std::pair<std::map<std::string, std::string>, ScreenKind> cases[] = {
        {{{"TERM", "xterm-256color"}}, ScreenKind::Color},
        {{{"TERM", "xterm"}, {"VELKORIX_SCREEN", "mono"}}, ScreenKind::Mono},
        {{{"TERM", "xterm"}, {"VELKORIX_SCREEN", "bw"}}, ScreenKind::BlackWhite},
        {{{"TERM", "xterm"}, {"NO_COLOR", "1"}}, ScreenKind::BlackWhite},
        {{{"TERM", "xterm"}, {"NO_COLOR", ""}}, ScreenKind::Color},
        {{{"TERM", "xterm"}, {"NO_COLOR", "1"}, {"VELKORIX_SCREEN", "color"}}, ScreenKind::Color},
        {{{"TERM", "vt100"}}, ScreenKind::BlackWhite},
        {{{"TERM", "xterm-mono"}}, ScreenKind::BlackWhite},
        {{}, ScreenKind::BlackWhite},
        {{{"TERM", "linux"}}, ScreenKind::Color},
    };
    for (const auto& [env, kind] : cases) EXPECT_EQ(Read(env).kind, kind);
}

TEST(TerminalSettings, ClipboardOnlyWhereTheTerminalTakesIt) {
    // TERM=screen is used by both tmux and GNU screen, so TMUX decides between them. "off" counts
    // in either case of letters and wins over a terminal that would take the text.
    const std::pair<std::map<std::string, std::string>, bool> cases[] = {
        {{{"TERM", "xterm-256color"}}, true},
        {{{"TERM", "tmux-256color"}}, true},
        {{{"TERM", "screen"}, {"TMUX", "/tmp/tmux-0/default,1,0"}}, true},
        {{{"TERM", "screen"}}, false},  // GNU screen swallows it
        {{{"TERM", "vt100"}}, false},
        {{}, false},
        {{{"TERM", "rxvt-unicode"}, {"VELKORIX_CLIPBOARD", "on"}}, true},
        {{{"TERM", "xterm"}, {"VELKORIX_CLIPBOARD", "off"}}, false},
        {{{"TERM", "xterm"}, {"VELKORIX_CLIPBOARD", "OFF"}}, false},
        // The console would print the text: not even when asked for.
        {{{"TERM", "linux"}, {"VELKORIX_CLIPBOARD", "on"}}, false},
        {{{"TERM", "linux"}, {"TMUX", "x"}}, false},
    };
    for (const auto& [env, takes] : cases)
        EXPECT_EQ(Read(env).clipboard, takes) << (env.count("TERM") ? env.at("TERM") : "");
}

TEST(TerminalSettings, CharsetEscDelayAndConsoleKind) {
    EXPECT_TRUE(Read({}, "UTF-8").utf8);
    // This is the C locale's name for plain ASCII. VELKORIX_CHARSET overrides the locale in both
    // directions.
    EXPECT_FALSE(Read({}, "ANSI_X3.4-1968").utf8);
    EXPECT_TRUE(Read({{"VELKORIX_CHARSET", "utf-8"}}, "ANSI_X3.4-1968").utf8);
    EXPECT_FALSE(Read({{"VELKORIX_CHARSET", "cp437"}}, "UTF-8").utf8);
    EXPECT_EQ(Read({}).escDelayMs, 250);
    EXPECT_EQ(Read({{"VELKORIX_ESCDELAY", "40"}}).escDelayMs, 40);
    // A value out of range gives the default of 250, not the nearest limit.
    EXPECT_EQ(Read({{"VELKORIX_ESCDELAY", "-5"}}).escDelayMs, 250);
    EXPECT_EQ(Read({{"VELKORIX_ESCDELAY", "99999999"}}).escDelayMs, 250);
    EXPECT_TRUE(Read({{"TERM", "xterm"}}).alternateScreen);
    const TerminalSettings linuxConsole = Read({{"TERM", "linux"}});
    EXPECT_TRUE(linuxConsole.linuxConsole);
    EXPECT_FALSE(linuxConsole.alternateScreen);
}

TEST(TerminalModes, LeaveUndoesEveryModeThatEnterSets) {
    for (const char* term : {"xterm", "linux"}) {
        TerminalSettings settings = Read({{"TERM", term}});
        const TerminalModeSequences modes = ModeSequencesFor(settings);
        // The same number ends in h to set a mode and in l to reset it. 1000, 1002 and 1006
        // concern the mouse, 2004 bracketed paste.
        for (const char* mode : {"1000", "1002", "1006", "2004"}) {
            EXPECT_NE(modes.enterModes.find(std::string("\x1b[?") + mode + "h"), std::string::npos);
            EXPECT_NE(modes.leaveModes.find(std::string("\x1b[?") + mode + "l"), std::string::npos);
        }
        // Shows the cursor again, whatever state the program left it in.
        EXPECT_NE(modes.leaveModes.find("\x1b[?25h"), std::string::npos);
        // What a child may have changed, reset when the shell takes the
        // terminal back and when it leaves: scrolling region, autowrap, G0.
        for (const char* reset : {"\x1b[r", "\x1b[?7h", "\x1b(B\x0f"}) {
            EXPECT_NE(modes.enterModes.find(reset), std::string::npos) << term;
            EXPECT_NE(modes.leaveModes.find(reset), std::string::npos) << term;
        }
        if (settings.alternateScreen) {
            EXPECT_EQ(modes.enterScreen, "\x1b[?1049h");
            EXPECT_EQ(modes.leaveScreen, "\x1b[?1049l");
            // Puts modifyOtherKeys back to its initial value.
            EXPECT_NE(modes.leaveModes.find("\x1b[>4m"), std::string::npos);
        } else {
            // Without an alternate screen there is no earlier picture to return to, so leaving
            // clears the screen instead.
            EXPECT_EQ(modes.leaveScreen.find("\x1b[?1049"), std::string::npos);
            EXPECT_NE(modes.leaveScreen.find("\x1b[2J"), std::string::npos);
            EXPECT_EQ(modes.enterModes.find("\x1b[>"), std::string::npos)
                << "linux reads it as SGR";
        }
    }
}

TEST(TerminalModes, RawTermiosTurnsOffSignalsFlowControlAndCrTranslation) {
    termios user{};
    // Every flag that raw mode must clear is set first; in a zeroed struct the checks below would
    // pass without any work done.
    user.c_iflag = ICRNL | IXON | BRKINT;
    user.c_oflag = OPOST | ONLCR;
    user.c_lflag = ISIG | ICANON | ECHO | IEXTEN;
    const termios raw = RawTermios(user);
    EXPECT_EQ(raw.c_iflag & (ICRNL | IXON | BRKINT), 0u);
    // ONLCR acts only while OPOST is on, so it needs no check of its own.
    EXPECT_EQ(raw.c_oflag & OPOST, 0u);
    EXPECT_EQ(raw.c_lflag & (ISIG | ICANON | ECHO | IEXTEN), 0u);
    // A read waits for at least one byte instead of returning empty.
    EXPECT_EQ(raw.c_cc[VMIN], 1);
}

}  // namespace
}  // namespace vx
