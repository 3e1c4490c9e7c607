/*
 * Formats one run as a line of key=value fields. Field quotes names where needed, and Ending picks
 * the single closing word.
 */
#include "shell/run_record.h"

#include <algorithm>
#include <cstdio>

namespace vx {
namespace {

// An empty value is written as "" so the field stays visible; A B becomes "A B".
std::string Field(std::string_view value) {
    const bool plain = !value.empty() && value.find_first_of(" \"\\") == std::string_view::npos &&
                       std::all_of(value.begin(), value.end(),
                                   [](char c) { return uint8_t(c) >= 0x20 && uint8_t(c) != 0x7F; });
    if (plain) return std::string(value);
    std::string out = "\"";
    for (const char c : value) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (uint8_t(c) < 0x20 || uint8_t(c) == 0x7F) {
            // Room for a backslash, x, two digits and the closing null: a tab gives \x09.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(uint8_t(c)));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The first match wins, so a cancelled run never reports a status or exit code.
std::string Ending(const RunRecord& record) {
    const RunOutcome& outcome = record.outcome;
    if (outcome.cancelled) return "cancelled";
    if (outcome.refused) return "refused";
    if (outcome.status != 0) return "not-started=" + std::to_string(outcome.status);
    if (!outcome.ran || !record.ended) return "no-command";
    if (record.ended->signal != 0) return "signal=" + std::to_string(record.ended->signal);
    return "exit=" + std::to_string(record.ended->exitCode);
}

}  // namespace

std::string RunRecordLine(const RunRecord& record) {
    return "user=" + Field(record.user) + " tty=" + Field(record.terminal) +
           " menu=" + Field(record.menu) + " item=" + Field(record.item) +
           " start=" + record.start + " end=" + record.end + " " + Ending(record);
}

}  // namespace vx
