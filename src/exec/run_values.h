// The values of one run as velkorix-cmd receives them: the batch
// parameters (%1, %2, ...) and the slot values and password that the batch
// lines refer to (%G1, %P3, %PASSWORD). The shell puts them in one
// environment variable rather than in any argument vector, so that no other
// user sees them in a process list; velkorix-cmd removes it before anything
// of the batch runs.
//
// Form of the variable (every byte of a value survives):
//   "v1" *( " " key "=" encoded )
//   key      ARG (a batch parameter; in order: the first is %1), G1-G9,
//            P1-P9 or PASSWORD (each at most once)
//   encoded  the value's bytes: A-Z a-z 0-9 - . _ ~ / , : + @ as themselves,
//            every other byte as % and two upper-case hexadecimal digits
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

inline constexpr char kRunValuesVariable[] = "VELKORIX_RUN_VALUES";

struct RunValues {
    std::vector<std::string> parameters;        // host bytes
    std::map<std::string, std::string> values;  // reference name -> host bytes
    bool operator==(const RunValues&) const = default;
};

std::string EncodeRunValues(const RunValues& values);

struct DecodedRunValues {
    std::optional<RunValues> values;
    std::string error;  // when there are none: why, in English
};
DecodedRunValues DecodeRunValues(std::string_view text);

// A value reference in a batch line: `%G<d>`, `%P<d>` (d from 1 to 9) or
// `%PASSWORD`, letters in any case. `name` is the canonical form ("G1",
// "P3", "PASSWORD"); `length` counts the `%`.
struct ValueReference {
    std::string name;
    std::size_t length = 0;
};
// The reference starting with the `%` at `at`, if there is one.
std::optional<ValueReference> ValueReferenceAt(std::string_view text, std::size_t at);

}  // namespace vx
