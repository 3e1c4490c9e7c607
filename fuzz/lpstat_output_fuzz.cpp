// lpstat's output is another program's: any bytes give an answer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/lpstat_output.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const std::optional<std::string> name = vx::ParseLpstatDefault(bytes)) {
        if (name->empty() || name->find_first_of(" \t\r\n") != std::string::npos) std::abort();
        if (bytes.find(*name) == std::string_view::npos) std::abort();
    }
    // The first line names the destination asked about in the rest.
    const std::size_t end = std::min(bytes.find('\n'), bytes.size());
    vx::ParseLpstatPrinter(bytes.substr(std::min(end + 1, bytes.size())), bytes.substr(0, end));
    return 0;
}
