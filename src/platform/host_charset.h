// The host's character set, and the conversions that every path, name and
// environment value crosses at the platform boundary. Inside the program text
// is code page 437; the host speaks UTF-8 or plain bytes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/cp437.h"

namespace vx {

enum class HostCharset {
    Utf8,   // names and text on the host are UTF-8: convert both ways
    Bytes,  // bytes pass unchanged
};

using EnvironmentLookup = std::function<const char*(const char* name)>;

// VELKORIX_CHARSET=utf-8 (or utf8, any case) means UTF-8, any other value
// means bytes; without it the locale's character set decides (LC_ALL,
// LC_CTYPE, LANG, the first one set).
HostCharset DetectHostCharset(const EnvironmentLookup& lookup);

// The process's charset, detected from the environment on first use.
HostCharset ActiveHostCharset();
// Replaces the detected charset (tests, or a command-line override).
void SetActiveHostCharset(HostCharset charset);

// Host bytes (a listed name, an environment value) as CP437. With UTF-8 a
// character that code page 437 lacks becomes '?' and `lossless` is false.
Cp437Conversion HostToCp437(std::string_view host);
// CP437 text as host bytes; never loses anything.
std::string Cp437ToHost(std::string_view cp437);

}  // namespace vx
