#include "menu_items.h"

#include "common/shell_commands.h"
#include "menulang/menu_compiler.h"
#include "menulang/menu_diagnostics.h"
#include "menulang/menu_source.h"
#include "menulang/string_table.h"
#include "platform/readonly_file.h"

namespace {

// The menu compiler's view of an application that shows nothing: every
// command enabled, no bar installed, the string table read and dropped.
class CountingHost : public vx::MenuCompilerHost {
  public:
    vx::Rect Extent() const override { return {0, 0, 80, 25}; }
    bool IsCommandEnabled(uint16_t) const override { return true; }
    void InstallMenuBar(vx::MenuDefinition&) override {}
    void RunCommandBlock(const vx::CommandBlock&) override {}
    void CompileStringTable(vx::MenuLexer& lexer) override {
        vx::StringTable ignored;
        vx::CompileStringTable(lexer, ignored, [](const vx::ClockRequest&) {});
    }
};

class ErrorRecorder : public vx::MenuDiagnostics {
  public:
    explicit ErrorRecorder(std::vector<MenuNote>& notes) : notes_(notes) {}
    // Warnings are the menu's own business (velkorix --check); an error may
    // leave out items the help source names.
    void Report(const vx::MenuDiagnostic& diagnostic) override {
        if (diagnostic.severity != vx::DiagnosticSeverity::Error) return;
        notes_.push_back({int(diagnostic.where.line), diagnostic.message});
    }

  private:
    std::vector<MenuNote>& notes_;
};

}  // namespace

MenuItemsRead ReadMenuItemNumbers(const std::string& path) {
    MenuItemsRead result;
    vx::MenuFileRead read = vx::ReadMenuFile(vx::HostPath(path));
    if (!read.Ok()) {
        result.error = vx::FileErrorDescription(read.error);
        return result;
    }
    CountingHost host;
    ErrorRecorder recorder(result.notes);
    vx::MenuTables tables;
    vx::CompileMenuText(std::move(read.file), host, recorder, tables);
    for (std::size_t k = 0; k < tables.commands.Size(); ++k) {
        result.numbers[tables.commands[k].Name()].push_back(uint16_t(vx::cmFirstUserCommand + k));
    }
    return result;
}
