#include "menulang/menu_compiler.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/builtin_menus.h"
#include "common/shell_commands.h"
#include "common/string_utils.h"
#include "menulang/menu_captions.h"

namespace vx {
namespace {

struct BuiltInIdentifier {
    std::string_view name;
    uint16_t command;
    uint16_t helpContext;
};

constexpr BuiltInIdentifier kBuiltInIdentifiers[] = {
    {"IDQUIT", cmQuit, 1006},
    {"IDCALC", cmCalculator, 1023},
    {"IDCLND", cmCalendar, 1027},
    {"IDPASS", cmPassword, 1033},
    {"IDASCII", cmAsciiTable, 1025},
    {"IDPATH", cmDataDir, 1030},
    {"IDFIELD", cmFieldColours, 1028},
    {"IDCHAR", cmFieldChar, 1029},
    {"IDPRINT", cmPrinterSetup, 1026},
    {"IDSETUP", cmParamSetup, 1024},
    {"IDHELP", cmHelp, 0},
    {"IDOK", cmOK, 0},
    {"IDCANCEL", cmCancel, 0},
    {"IDYES", cmYes, 0},
    {"IDNO", cmNo, 0},
};

// Popups within popups, counted from the menu bar.
constexpr std::size_t kMaxPopupDepth = 32;

std::string CutMenuText(std::string text) {
    if (text.size() > kMenuTextMax) text.resize(kMenuTextMax);
    return text;
}

MenuItem MakeSubmenu(std::string caption, std::vector<MenuItem> items) {
    MenuItem submenu;
    submenu.caption = std::move(caption);
    submenu.subMenu = std::make_unique<Menu>();
    submenu.subMenu->items = std::move(items);
    return submenu;
}

class MenuCompiler {
  public:
    MenuCompiler(MenuLexer& lexer, MenuCompilerHost& host, MenuTables& tables)
        : lexer_(lexer), host_(host), tables_(tables) {}

    void CompileFile();

  private:
    void CompileCommandBlock();
    void CompileMenu();
    void AppendMenuEntry(MenuToken token, std::vector<MenuItem>& items);
    std::optional<std::string> PopupHeader();
    std::optional<MenuItem> CompilePopup();
    std::optional<MenuItem> CompileMenuItem();
    std::optional<MenuItem> FinishMenuItem(std::string rawCaption);

    MenuLexer& lexer_;
    MenuCompilerHost& host_;
    MenuTables& tables_;
    std::string pendingName_;
    bool firstMenuInstalled_ = false;
};

void MenuCompiler::CompileFile() {
    for (;;) {
        switch (lexer_.NextToken()) {
            case MenuToken::Identifier:
                pendingName_ = lexer_.TokenText();
                break;
            case MenuToken::Begin:
                CompileCommandBlock();
                break;
            case MenuToken::Menu:
                CompileMenu();
                break;
            case MenuToken::StringTable:
                host_.CompileStringTable(lexer_);
                break;
            case MenuToken::EndOfFile:
                return;
            default:
                break;
        }
    }
}

// The block is the raw lines after the BEGIN line up to a line END; the
// lexer then goes on with what followed BEGIN on its line. When the file
// ends first, its last line still belongs to the block.
void MenuCompiler::CompileCommandBlock() {
    auto block = std::make_unique<CommandBlock>(pendingName_);
    while (!lexer_.AtEndOfFile()) {
        std::string line = Trim(lexer_.ReadRawLine());
        if (UpperCaseCountry(line) == "END") break;
        block->lines.push_back(std::move(line));
    }
    tables_.definitions.Append(std::move(block));
}

void MenuCompiler::CompileMenu() {
    for (;;) {
        const MenuToken token = lexer_.NextToken();
        if (token == MenuToken::Begin) break;
        if (token == MenuToken::End || token == MenuToken::EndOfFile) {
            lexer_.ReportSyntaxError(MenuToken::Begin);
            return;
        }
    }
    Rect bounds = host_.Extent();
    bounds.b.y = bounds.a.y + 1;
    auto definition = std::make_unique<MenuDefinition>(pendingName_, bounds);
    std::vector<MenuItem>& items = definition->menu->items;
    for (;;) {
        const MenuToken token = lexer_.NextToken();
        if (token == MenuToken::End) break;
        if (token == MenuToken::EndOfFile) {
            lexer_.ReportSyntaxError(MenuToken::End);
            break;
        }
        AppendMenuEntry(token, items);
    }
    Definition& added = tables_.definitions.Append(std::move(definition));
    if (!firstMenuInstalled_) {
        added.Execute(host_);
        firstMenuInstalled_ = true;
    }
}

// Tokens that start no menu entry are skipped.
void MenuCompiler::AppendMenuEntry(MenuToken token, std::vector<MenuItem>& items) {
    const CommandFilter enabled = [this](uint16_t command) {
        return host_.IsCommandEnabled(command);
    };
    std::optional<MenuItem> entry;
    switch (token) {
        case MenuToken::Popup:
            entry = CompilePopup();
            break;
        case MenuToken::MenuItem:
            entry = CompileMenuItem();
            break;
        case MenuToken::MenuF:
            entry = BuildFileMenu(enabled);
            break;
        case MenuToken::MenuE:
            entry = BuildEditMenu(enabled);
            break;
        case MenuToken::MenuW:
            entry = BuildWindowMenu(enabled);
            break;
        case MenuToken::VelSetup:
            entry = BuildSetupMenu(enabled);
            break;
        case MenuToken::MenuEdit:
            for (MenuItem& submenu : BuildEditorMenus(enabled)) items.push_back(std::move(submenu));
            return;
        default:
            return;
    }
    if (entry) items.push_back(std::move(*entry));
}

// The converted caption of a POPUP up to its BEGIN, or nullopt after an
// error box.
std::optional<std::string> MenuCompiler::PopupHeader() {
    if (lexer_.NextToken() != MenuToken::Literal) {
        lexer_.ReportSyntaxError(MenuToken::Literal);
        return std::nullopt;
    }
    std::string caption = CutMenuText(ConvertCaption(lexer_.TokenText()));
    for (;;) {
        const MenuToken token = lexer_.NextToken();
        if (token == MenuToken::Begin) return caption;
        if (token != MenuToken::Literal && token != MenuToken::Identifier) {
            lexer_.ReportSyntaxError(MenuToken::Begin);
            return std::nullopt;
        }
    }
}

// Nested popups are kept on a stack of their own rather than the call stack.
// A popup nested deeper than any screen can show is read but left out with
// all it holds, so that no file builds a tree too deep to draw or destroy.
std::optional<MenuItem> MenuCompiler::CompilePopup() {
    struct OpenPopup {
        std::string caption;  // empty: the popup is left out
        std::vector<MenuItem> items;
    };
    std::vector<OpenPopup> open;
    const auto push = [&open](std::string caption) {
        if (open.size() >= kMaxPopupDepth) caption.clear();
        open.push_back({std::move(caption), {}});
    };
    if (auto caption = PopupHeader()) push(std::move(*caption));
    while (!open.empty()) {
        switch (lexer_.NextToken()) {
            case MenuToken::MenuItem:
                if (auto item = CompileMenuItem()) open.back().items.push_back(std::move(*item));
                break;
            case MenuToken::Popup:
                if (auto caption = PopupHeader()) push(std::move(*caption));
                break;
            case MenuToken::End: {
                OpenPopup done = std::move(open.back());
                open.pop_back();
                std::optional<MenuItem> submenu;
                if (!done.caption.empty()) {
                    submenu = MakeSubmenu(std::move(done.caption), std::move(done.items));
                }
                if (open.empty()) return submenu;
                if (submenu) open.back().items.push_back(std::move(*submenu));
                break;
            }
            case MenuToken::EndOfFile:
                // Popups lie inside a menu, which is unclosed too: its one
                // box speaks for every unfinished block.
                return std::nullopt;
            default:
                break;
        }
    }
    return std::nullopt;
}

std::optional<MenuItem> MenuCompiler::CompileMenuItem() {
    for (;;) {
        switch (lexer_.NextToken()) {
            case MenuToken::Literal:
                return FinishMenuItem(lexer_.TokenText());
            case MenuToken::Separator: {
                MenuItem separator;
                separator.rightText = CutMenuText(lexer_.RestOfLine());
                return separator;
            }
            case MenuToken::EndOfFile:
                lexer_.ReportSyntaxError(MenuToken::Literal);
                return {};
            default:
                break;
        }
    }
}

std::optional<MenuItem> MenuCompiler::FinishMenuItem(std::string rawCaption) {
    MenuToken token = lexer_.NextToken();
    while (token == MenuToken::Comma || token == MenuToken::Comment) token = lexer_.NextToken();
    if (token != MenuToken::Identifier) {
        lexer_.ReportSyntaxError(MenuToken::Identifier);
        return std::nullopt;
    }
    std::string identifier = lexer_.TokenText();
    UpperCaseTable(identifier);
    uint16_t command = 0, helpContext = 0;
    for (const BuiltInIdentifier& builtIn : kBuiltInIdentifiers) {
        if (identifier == builtIn.name) {
            command = builtIn.command;
            helpContext = builtIn.helpContext;
            break;
        }
    }
    if (command == 0) {
        // Past the user range the numbers would run into the shell's own
        // commands: such items are left out.
        if (cmFirstUserCommand + tables_.commands.Size() > cmLastUserCommand) return std::nullopt;
        command = helpContext = tables_.commands.Append(identifier);
    }
    MenuItem item;
    item.caption = CutMenuText(ConvertCaption(rawCaption));
    if (item.caption.empty()) return std::nullopt;
    item.rightText = CutMenuText(ItemRightText(rawCaption, host_.Slots()));
    item.command = command;
    item.helpContext = helpContext;
    item.disabled = !host_.IsCommandEnabled(command);
    return item;
}

}  // namespace

void CompileMenuText(std::string text, MenuLexerState& state, MenuCompilerHost& host,
                     SyntaxErrorReporter& reporter, MenuTables& tables) {
    MenuSource source(std::move(text));
    MenuLexer lexer(state, source, reporter);
    MenuCompiler(lexer, host, tables).CompileFile();
}

bool CompileMenuFile(const std::string& path, MenuCompilerHost& host, SyntaxErrorReporter& reporter,
                     MenuTables& tables) {
    std::optional<std::string> text = ReadMenuFileText(path);
    if (!text) return false;
    CompileMenuText(std::move(*text), SharedMenuLexerState(), host, reporter, tables);
    return true;
}

}  // namespace vx
