// Catalogue texts are outside input: any format text, with a small fixed
// argument list, must give a short result without reading past what it got.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "catalogue/string_format.h"
#include "platform/short_string.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view format(reinterpret_cast<const char*>(data), size);
    const std::string result = vx::FormatString(format, {"DEMO.MNU", -42, 'A'});
    if (result.size() > vx::kShortStringMax) std::abort();
    vx::FormatString(format, {});
    return 0;
}
