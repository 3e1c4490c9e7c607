// Arbitrary bytes as a menu file: the compiler must finish on any input
// without reading outside its buffers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "menulang/menu_compiler.h"
#include "platform/cp437.h"

namespace {

class NullHost : public vx::MenuCompilerHost {
  public:
    vx::Rect Extent() const override { return {0, 0, 80, 25}; }
    bool IsCommandEnabled(uint16_t command) const override { return command % 3 != 0; }
    void InstallMenuBar(vx::MenuDefinition& definition) override {
        (void)definition.menu->items.size();
    }
    void RunCommandBlock(const vx::CommandBlock&) override {}
    // Reads a string table the way resource scripts write one.
    void CompileStringTable(vx::MenuLexer& lexer) override {
        vx::MenuToken token;
        do token = lexer.NextToken();
        while (token != vx::MenuToken::End && token != vx::MenuToken::EndOfFile);
    }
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
    vx::MenuLexerState state;
    // Read as the shell reads a file: a UTF-8 one also has its characters
    // that code page 437 lacks located.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    vx::MenuFileText file{std::string(bytes), {}};
    if (vx::LooksLikeUtf8Text(bytes)) {
        file.text = vx::Utf8ToCp437(bytes).text;
        file.lacking = vx::FindLackingCharacters(bytes);
    }
    vx::CompileMenuText(std::move(file), state, host, reporter, tables);
    for (std::size_t i = 0; i < tables.commands.Size(); ++i) {
        tables.definitions.FindDefinition(tables.commands[i].Name());
    }
    return 0;
}
