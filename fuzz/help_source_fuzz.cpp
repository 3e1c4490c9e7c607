// Arbitrary bytes as a help source: the compiler must finish on any input,
// and what it writes must read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "help/help_compiler.h"
#include "help/help_document.h"
#include "help/help_page.h"

// Compiles the bytes as a help source and, if that succeeds, opens the result as a help file and
// lays out each indexed topic at width 40.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const vx::MenuItemNumbers menu = {{"IDA", {2000, 2002}}, {"IDB", {2001}}};
    const std::string source(reinterpret_cast<const char*>(data), size);
    // An even input size compiles with the menu's item numbers, an odd one without.
    const vx::HelpCompileOptions options{size % 2 == 0 ? &menu : nullptr, "FUZZ.MNU"};
    const vx::HelpCompileResult result = vx::CompileHelpSource(source, options);
    if (!result.Ok()) return 0;
    vx::HelpDocument document = vx::HelpDocument::FromBytes(result.bytes);
    if (!document.IsHelpFile() || document.StreamError()) __builtin_trap();
    for (const vx::TopicIndex::Entry& entry : document.Index().Entries()) {
        vx::HelpPage page = vx::LoadPage(document, entry.context);
        vx::SetPageWidth(page, 40);
        for (int i = 1; i <= vx::LinkCount(page); ++i) (void)vx::LinkPlace(page, i);
    }
    // Asked again because the check above ran before any topic was loaded.
    if (document.StreamError()) __builtin_trap();
    return 0;
}
