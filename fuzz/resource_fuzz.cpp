// Arbitrary bytes as an executable image that may carry the catalogue block
// and as a resource file: loading and every lookup must stay inside the
// bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "catalogue/message_catalogue.h"

namespace {

void Query(const vx::CatalogueLoad& load, std::string_view bytes) {
    if (!load.catalogue) return;
    for (uint32_t key = 90; key < 340; ++key) (void)load.catalogue->Text(uint16_t(key));
    if (bytes.size() >= 2)
        (void)load.catalogue->Text(uint16_t(uint8_t(bytes[0]) | uint8_t(bytes[1]) << 8));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Query(vx::ParseCatalogueImage(bytes), bytes);
    Query(vx::ParseCatalogueResource(bytes), bytes);
    return 0;
}
