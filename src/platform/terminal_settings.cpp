/*
 * Turns environment variables and the locale's character set into the settings the terminal driver
 * starts with. ReadTerminalSettings reaches the variables only through the lookup it is given,
 * while CurrentTerminalSettings supplies the process's own environment and codeset. Values that
 * are not understood are passed over without an error.
 */
#include "platform/terminal_settings.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>

#include "platform/terminal_clipboard.h"

namespace vx {
namespace {

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

bool IsUtf8Name(std::string_view name) {
    const std::string lower = Lower(name);
    return lower == "utf-8" || lower == "utf8";
}

// Terminal types known to show no colours.
bool TermWithoutColours(std::string_view term) {
    if (term.empty() || term == "dumb") return true;
    if (term.starts_with("vt1") || term.starts_with("vt2") || term == "vt52") return true;
    return term.ends_with("-m") || term.ends_with("-mono");
}

}  // namespace

TerminalSettings ReadTerminalSettings(const EnvironmentLookup& env,
                                      std::string_view localeCodeset) {
    // Makes an unset variable look empty; where the difference counts, as for TMUX, env is asked
    // directly.
    const auto value = [&env](const char* name) -> std::string_view {
        const char* text = env(name);
        return text ? std::string_view(text) : std::string_view();
    };
    TerminalSettings settings;
    const std::string term(value("TERM"));
    settings.linuxConsole = term == "linux" || term.starts_with("linux-");
    settings.alternateScreen = !settings.linuxConsole && !term.starts_with("vt") && term != "dumb";

    settings.clipboard =
        TerminalTakesClipboard({term, env("TMUX") != nullptr, Lower(value("VELKORIX_CLIPBOARD"))});

    // An unknown value falls through to NO_COLOR and the terminal type, as if it were unset.
    const std::string screen = Lower(value("VELKORIX_SCREEN"));
    if (screen == "color" || screen == "colour")
        settings.kind = ScreenKind::Color;
    else if (screen == "bw")
        settings.kind = ScreenKind::BlackWhite;
    else if (screen == "mono")
        settings.kind = ScreenKind::Mono;
    else if (env("NO_COLOR") != nullptr && !value("NO_COLOR").empty())
        settings.kind = ScreenKind::BlackWhite;
    else if (TermWithoutColours(term))
        settings.kind = ScreenKind::BlackWhite;

    const std::string_view charset = value("VELKORIX_CHARSET");
    // A charset that is set but is not UTF-8 turns UTF-8 off, even in a UTF-8 locale.
    settings.utf8 = charset.empty() ? IsUtf8Name(localeCodeset) : IsUtf8Name(charset);

    const std::string_view delay = value("VELKORIX_ESCDELAY");
    // Five digits at most keep atoi within int. "10000" is taken; "10001", "-5" and "20ms" leave
    // the default.
    if (!delay.empty() && delay.size() <= 5 &&
        delay.find_first_not_of("0123456789") == std::string_view::npos) {
        const int ms = std::atoi(std::string(delay).c_str());
        if (ms <= 10000) settings.escDelayMs = ms;
    }
    return settings;
}

std::string EnvironmentCodeset() {
    locale_t locale = newlocale(LC_CTYPE_MASK, "", locale_t(0));
    // The codeset name of plain ASCII, which makes ReadTerminalSettings choose no UTF-8 unless the
    // charset variable asks for it.
    if (locale == locale_t(0)) return "ANSI_X3.4-1968";
    // Copied into a string before freelocale(), since the returned pointer belongs to the locale.
    std::string codeset = nl_langinfo_l(CODESET, locale);
    freelocale(locale);
    return codeset;
}

TerminalSettings CurrentTerminalSettings() {
    return ReadTerminalSettings([](const char* name) { return std::getenv(name); },
                                EnvironmentCodeset());
}

}  // namespace vx
