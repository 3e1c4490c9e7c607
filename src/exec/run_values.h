// The values of one run as velkorix-cmd receives them: the batch
// parameters (%1, %2, ...), the slot values and password that the batch
// lines refer to (%G1, %P3, %PASSWORD), the environment values they name
// (%NAME%) and the descriptor of the batch file. The shell puts them in one
// environment variable rather than in any argument vector, so that no other
// user sees them in a process list; velkorix-cmd removes it before anything
// of the batch runs.
//
// Form of the variable (every byte of a value survives; none is readable as
// text, letters included, so a password never shows as itself):
//   "v2" " FD=" digits *( " " key "=" hex )
//   FD       the descriptor the batch file is open on
//   key      ARG (a batch parameter; in order: the first is %1), G1-G9,
//            P1-P9, PASSWORD, or E and the name of an environment variable
//            in hex (each but ARG at most once)
//   hex      the value's bytes, each as two upper-case hexadecimal digits
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

inline constexpr char kRunValuesVariable[] = "VELKORIX_RUN_VALUES";
// The version of the form above; the probe's answer names it.
inline constexpr char kRunValuesVersion[] = "v2";
// The descriptor the shell hands the batch file over at.
inline constexpr int kBatchDescriptor = 9;
// The argument that asks a program whether it speaks this channel, and the
// start of its answer, which then names its version ("velkorix-cmd channel v2").
inline constexpr char kChannelProbe[] = "--velkorix-channel";
inline constexpr char kChannelAnswerStart[] = "velkorix-cmd channel ";
// Linux refuses one environment string (name, '=', value, NUL) longer than this.
inline constexpr std::size_t kEnvironmentStringMax = 128 * 1024;

struct RunValues {
    std::vector<std::string> parameters;        // host bytes
    std::map<std::string, std::string> values;  // reference name -> host bytes
    int batchDescriptor = -1;                   // -1: none given
    bool operator==(const RunValues&) const = default;
};

std::string EncodeRunValues(const RunValues& values);

// Whether the variable holding `values` fits in one environment string.
bool RunValuesFit(const RunValues& values);

struct DecodedRunValues {
    std::optional<RunValues> values;
    std::string error;  // when there are none: why, in English
};
DecodedRunValues DecodeRunValues(std::string_view text);

// The reference name of %NAME% (host bytes of the name).
std::string EnvironmentKey(std::string_view hostName);

// A slot reference in a batch line: `%G<d>`, `%P<d>` (d from 1 to 9) or
// `%PASSWORD`, letters in any case. `name` is the canonical form ("G1",
// "P3", "PASSWORD"); `length` counts the `%`.
struct ValueReference {
    std::string name;
    std::size_t length = 0;
};
std::optional<ValueReference> SlotReferenceAt(std::string_view text, std::size_t at);

// The environment name of `%NAME%` at `at`: up to the next `%`, not empty,
// holding no blank, tab or line end.
std::optional<std::string_view> EnvironmentNameAt(std::string_view text, std::size_t at);

// What velkorix-cmd reads as a reference at `at`: a slot reference, else
// %NAME% (named by EnvironmentKey). The shell writes every other `%` as
// `%%`, so both sides agree on which text is a reference.
std::optional<ValueReference> ValueReferenceAt(std::string_view text, std::size_t at);

}  // namespace vx
