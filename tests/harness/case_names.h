// Readable names for the cases of parameterised tests, the same in every
// build: gtest would number them, and ctest would show each parameter as a
// dump of its bytes. A parameter type gets a PrintTo that writes its case's
// name, and the suite names its cases by what PrintTo writes.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>

#include <cctype>
#include <string>
#include <string_view>
#include <utility>

namespace vx::testing {

// `text` as a test name: letters and digits kept, each run of other
// characters one '_', none at either end.
inline std::string CaseName(std::string_view text) {
    std::string name;
    bool gap = false;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            if (gap && !name.empty()) name += '_';
            name += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return name.empty() ? "_" : name;
}

// The suite's name generator: each case named by its printed parameter.
struct PrintedName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return CaseName(::testing::PrintToString(info.param));
    }
};

// For (columns, rows) cases: "80x25".
struct ScreenSizeName {
    std::string operator()(const ::testing::TestParamInfo<std::pair<int, int>>& info) const {
        return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
    }
};

// "TERM" for SIGTERM, "RTMIN+3" or the number where the C library has no
// abbreviation.
inline std::string SignalName(int signal) {
    if (const char* abbreviation = sigabbrev_np(signal)) return abbreviation;
    if (signal >= SIGRTMIN && signal <= SIGRTMAX)
        return "RTMIN+" + std::to_string(signal - SIGRTMIN);
    return std::to_string(signal);
}

}  // namespace vx::testing
