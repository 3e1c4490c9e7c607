/*
 * Decides once per process whether host text is UTF-8 or raw bytes, and routes conversions in both
 * directions by that choice. Detection takes its variables through a lookup function, so it can
 * run on values other than the real environment. The result is kept in a single optional that a
 * caller may replace later.
 */
#include "platform/host_charset.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

namespace vx {
namespace {

bool NamesUtf8(std::string_view text) {
    const std::string upper = Cp437UpperCase(text);
    return upper.find("UTF-8") != std::string::npos || upper.find("UTF8") != std::string::npos;
}

bool LocaleIsUtf8(const char* name) {
    // newlocale leaves the process's own locale alone.
    locale_t locale = newlocale(LC_CTYPE_MASK, name, locale_t(0));
    // A null locale must not reach nl_langinfo_l, so the name is searched instead: "en_US.utf8"
    // counts as UTF-8 and "de_DE" does not.
    if (locale == locale_t(0)) return NamesUtf8(name);  // not installed: trust its name
    const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, locale), "UTF-8") == 0;
    freelocale(locale);
    return utf8;
}

std::optional<HostCharset>& Override() {
    static std::optional<HostCharset> charset;
    return charset;
}

}  // namespace

HostCharset DetectHostCharset(const EnvironmentLookup& lookup) {
    // An empty value counts as unset and falls through to the locale variables.
    if (const char* forced = lookup("VELKORIX_CHARSET"); forced != nullptr && *forced != '\0') {
        const std::string upper = Cp437UpperCase(forced);
        return upper == "UTF-8" || upper == "UTF8" ? HostCharset::Utf8 : HostCharset::Bytes;
    }
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = lookup(variable);
        // The first non-empty variable settles the matter, even against UTF-8: LC_ALL=C wins over
        // LANG=en_US.UTF-8 and gives bytes.
        if (value == nullptr || *value == '\0') continue;
        return LocaleIsUtf8(value) ? HostCharset::Utf8 : HostCharset::Bytes;
    }
    return HostCharset::Bytes;
}

HostCharset ActiveHostCharset() {
    static std::once_flag detected;
    std::call_once(detected, [] {
        if (!Override())
            Override() = DetectHostCharset([](const char* n) { return std::getenv(n); });
    });
    return *Override();
}

void SetActiveHostCharset(HostCharset charset) {
    ActiveHostCharset();  // so that a later first use does not overwrite it
    Override() = charset;
}

Cp437Conversion HostToCp437(std::string_view host) {
    if (ActiveHostCharset() == HostCharset::Utf8) return Utf8ToCp437(host);
    // Bytes pass through unchanged, so this conversion is always reported as lossless.
    return Cp437Conversion{std::string(host), true, std::nullopt};
}

std::string Cp437ToHost(std::string_view cp437) {
    if (ActiveHostCharset() == HostCharset::Utf8) return Cp437ToUtf8(cp437);
    return std::string(cp437);
}

}  // namespace vx
