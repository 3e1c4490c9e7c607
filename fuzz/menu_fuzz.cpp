// Arbitrary bytes as a menu file: the compiler, its string table and the
// other top-level declarations must finish on any input without reading
// outside their buffers, and what they build must hold together.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "menulang/menu_compiler.h"
#include "menulang/string_table.h"

namespace {

class NullHost : public vx::MenuCompilerHost {
  public:
    vx::Rect Extent() const override { return {0, 0, 80, 25}; }
    bool IsCommandEnabled(uint16_t command) const override { return command % 3 != 0; }
    void InstallMenuBar(vx::MenuDefinition& definition) override {
        (void)definition.menu->items.size();
    }
    void RunCommandBlock(const vx::CommandBlock&) override {}
    void CompileStringTable(vx::MenuLexer& lexer) override {
        vx::CompileStringTable(lexer, strings, [this](const vx::ClockRequest&) { ++clocks; });
    }
    vx::StringTable strings;
    int clocks = 0;
};

class NullReporter : public vx::MenuDiagnostics {
  public:
    void Report(const vx::MenuDiagnostic& diagnostic) override { (void)diagnostic.message.size(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NullHost host;
    NullReporter reporter;
    vx::MenuTables tables;
    // Read as the shell reads a file: a UTF-8 one also has its characters
    // that code page 437 lacks located.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    vx::CompileMenuText(vx::DecodeMenuFile(bytes), host, reporter, tables);
    for (std::size_t i = 0; i < tables.commands.Size(); ++i) {
        tables.definitions.FindDefinition(tables.commands[i].Name());
    }
    for (std::size_t i = 0; i < host.strings.Size(); ++i) {
        const vx::StringEntry& entry = host.strings[i];
        if (entry.name.size() > vx::kStringNameMax) std::abort();
        if (entry.text.size() > vx::kTokenTextMax) std::abort();
        if (host.strings.FindString(entry.name) == nullptr) std::abort();
    }
    // A block line that cannot be run as written refuses its block.
    for (std::size_t i = 0; i < tables.definitions.Size(); ++i) {
        const auto* block = dynamic_cast<const vx::CommandBlock*>(&tables.definitions[i]);
        if (block && block->refusedLine && block->refusedLine->line <= 0) std::abort();
    }
    return 0;
}
