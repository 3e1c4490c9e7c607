// The catalogue's UTF-8 source as velkorix-res reads it: any bytes give texts
// or one fault with its place, and texts it accepts compile into a resource
// that reads back to the same texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "catalogue/catalogue_source.h"
#include "catalogue/message_catalogue.h"
#include "catalogue/resource_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    vx::CatalogueSource source;
    vx::ParseCatalogueSource(bytes, "fuzz.txt", source);
    if (!source.error.empty()) {
        if (source.error.rfind("fuzz.txt:", 0) != 0) std::abort();
        return 0;
    }
    const vx::ResourceWriteResult written = vx::WriteCatalogueResource(source.texts);
    if (!written.error.empty()) return 0;
    const vx::CatalogueLoad load = vx::ParseCatalogueResource(written.bytes);
    if (!load.catalogue) std::abort();
    for (const auto& [key, text] : source.texts)
        if (load.catalogue->Text(key) != text) std::abort();
    return 0;
}
