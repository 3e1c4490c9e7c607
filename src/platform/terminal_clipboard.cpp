/*
 * Decides from the terminal's name and the user's setting whether copies are sent to it, and
 * builds the escape sequence that carries one. ClipboardSequence chains the steps: line ends,
 * conversion to UTF-8, the size check, then base64. Nothing here keeps state or writes to the
 * terminal.
 */
#include "platform/terminal_clipboard.h"

#include "platform/cp437.h"

namespace vx {
namespace {

bool StartsWithAny(std::string_view text, std::initializer_list<std::string_view> prefixes) {
    for (std::string_view prefix : prefixes)
        if (text.starts_with(prefix)) return true;
    return false;
}

// Desktop clipboards hold LF line ends.
std::string WithLfLineEnds(std::string_view cp437) {
    std::string text;
    text.reserve(cp437.size());
    for (std::size_t i = 0; i < cp437.size(); ++i) {
        if (cp437[i] != '\r') {
            text += cp437[i];
            continue;
        }
        text += '\n';
        if (i + 1 < cp437.size() && cp437[i + 1] == '\n') ++i;
    }
    return text;
}

}  // namespace

bool TerminalTakesClipboard(const ClipboardEnvironment& environment) {
    const std::string_view term = environment.term;
    // Tested before the setting, so "on" cannot enable it here.
    if (term == "linux" || term.starts_with("linux-")) return false;
    if (environment.setting == "off") return false;
    if (environment.setting == "on") return true;
    if (environment.insideTmux) return true;
    return StartsWithAny(term, {"xterm", "tmux", "alacritty", "foot", "kitty", "wezterm", "st-",
                                "contour"}) ||
           term == "st";
}

std::string Base64(std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The uint8_t casts matter where char is signed: a byte from 0x80 up would otherwise
        // spread ones over the bits of its neighbours.
        const uint32_t n = uint32_t(uint8_t(bytes[i])) << 16 |
                           uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        for (int shift : {18, 12, 6, 0}) out += kDigits[(n >> shift) & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // One byte left gives two digits, two give three: "M" becomes "TQ==" and "Ma" becomes "TWE=".
    if (rest > 0) {
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (rest == 2) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += rest == 2 ? kDigits[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> ClipboardSequence(std::string_view cp437) {
    const std::string utf8 = Cp437ToUtf8(WithLfLineEnds(cp437));
    // The limit applies before base64, so the sequence may be a third longer: 102400 bytes become
    // 136536 digits.
    if (utf8.empty() || utf8.size() > kTerminalClipboardMax) return std::nullopt;
    return "\x1b]52;c;" + Base64(utf8) + "\x1b\\";
}

}  // namespace vx
