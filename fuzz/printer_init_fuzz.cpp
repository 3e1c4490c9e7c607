// An initialisation string comes from a .CFG or a definition file, a
// definition file from anywhere: the decoder and the reader take any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/printer_init.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Each "\ddd" gives one byte; nothing else changes length.
    const std::string decoded = vx::DecodePrinterInit(bytes);
    if (decoded.size() > bytes.size()) std::abort();
    if (bytes.find('\\') == std::string_view::npos && decoded != bytes) std::abort();
    if (const std::optional<std::string> init = vx::ParsePrinterDefinition(bytes)) {
        if (init->size() > 255 || init->size() + 8 > bytes.size()) std::abort();
        if (bytes.substr(8, init->size()) != *init) std::abort();
    }
    return 0;
}
