#include "catalogue/host_texts.h"

#include <map>

#include "catalogue/catalogue_source.h"

namespace vx {

extern const std::string_view kHostTextsSource;

namespace {

// Read once: the table is part of the program and never changes.
const std::map<uint16_t, std::string>& Texts() {
    static const std::map<uint16_t, std::string> texts = [] {
        CatalogueSource source;
        ParseCatalogueSource(kHostTextsSource, "host_texts.txt", source);
        return source.texts;
    }();
    return texts;
}

}  // namespace

std::string HostTextString(HostText id) {
    const auto found = Texts().find(uint16_t(id));
    return found == Texts().end() ? std::string() : found->second;
}

std::string_view HostTextsSource() {
    return kHostTextsSource;
}

}  // namespace vx
