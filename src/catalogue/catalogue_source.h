// The catalogue's source form (data/catalogue/*.txt, see docs/catalogue.md):
// UTF-8 lines `KEY "TEXT"`, with \" \\ and \xHH escapes inside the quotes,
// `#` comment lines and blank lines. velkorix-res compiles it to CP437.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace vx {

struct CatalogueSource {
    std::map<uint16_t, std::string> texts;  // CP437 bytes by key
    std::string error;                      // "NAME:LINE: reason" on the first fault
};

// Adds the texts of `source` (a file called `name` in messages) to
// `into.texts`; a key already there is an error.
void ParseCatalogueSource(std::string_view source, std::string_view name, CatalogueSource& into);

}  // namespace vx
