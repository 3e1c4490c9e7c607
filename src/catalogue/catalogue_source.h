// The catalogue's source form (data/catalogue/*.txt, see docs/catalogue.md):
// UTF-8 lines `KEY "TEXT"` or `KEY Name "TEXT"`, with \" \\ and \xHH
// escapes inside the quotes, `#` comment lines and blank lines. velkorix-res
// compiles it to CP437; the build makes the names the enumerators of `Msg`
// (catalogue/messages.h), by which the code asks for a text.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace vx {

struct CatalogueSource {
    std::map<uint16_t, std::string> texts;  // CP437 bytes by key
    std::map<uint16_t, std::string> names;  // the keys that have one, each name once
    std::string error;                      // "NAME:LINE: reason" on the first fault
};

// Adds the texts of `source` (a file called `name` in messages) to
// `into.texts`; a key already there is an error.
void ParseCatalogueSource(std::string_view source, std::string_view name, CatalogueSource& into);

}  // namespace vx
