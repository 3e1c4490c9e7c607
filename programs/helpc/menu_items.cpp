#include "menu_items.h"

#include "common/shell_commands.h"
#include "menulang/menu_compiler.h"
#include "menulang/string_table.h"
#include "platform/file_attributes.h"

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

class LineRecorder : public vx::SyntaxErrorReporter {
  public:
    explicit LineRecorder(std::vector<int>& lines) : lines_(lines) {}
    void ShowSyntaxError(std::string_view, int32_t line, vx::AlertFlags) override {
        lines_.push_back(int(line));
    }

  private:
    std::vector<int>& lines_;
};

}  // namespace

MenuItemsRead ReadMenuItemNumbers(const std::string& path) {
    MenuItemsRead result;
    CountingHost host;
    LineRecorder reporter(result.syntaxLines);
    vx::MenuTables tables;
    const vx::HostPath hostPath(path);
    // Opening a FIFO would wait for a writer.
    if (!vx::StatHostEntry(hostPath)) {
        result.error = "no such file";
        return result;
    }
    if (!vx::IsRegularHostFile(hostPath)) {
        result.error = "not a regular file";
        return result;
    }
    vx::SharedMenuLexerState().lineCounter = 0;
    if (!vx::CompileMenuFile(path, host, reporter, tables)) {
        result.error = "it cannot be read";
        return result;
    }
    for (std::size_t k = 0; k < tables.commands.Size(); ++k) {
        result.numbers[tables.commands[k].Name()].push_back(uint16_t(vx::cmFirstUserCommand + k));
    }
    return result;
}
