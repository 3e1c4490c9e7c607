#include "menulang/menu_compiler.h"

#include <cerrno>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "common/builtin_menus.h"
#include "common/shell_commands.h"
#include "common/string_utils.h"
#include "menulang/dos_commands.h"
#include "menulang/menu_captions.h"
#include "toolkit/draw_buffer.h"
#include "toolkit/hot_key.h"

namespace vx {
namespace {

// Ties an identifier a menu file may use to a command of the shell; such an item takes no number
// from the user command table.
struct BuiltInIdentifier {
    std::string_view name;
    uint16_t command;
    uint16_t helpContext;
};

// Names stand in upper case because FinishMenuItem upper-cases the identifier before it compares.
// A command of 0 cannot be listed here: the search takes 0 to mean that nothing matched.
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

// The items are moved into a Menu that the returned item owns, so a whole popup tree is held by
// its outermost item.
MenuItem MakeSubmenu(std::string caption, std::vector<MenuItem> items) {
    MenuItem submenu;
    submenu.caption = std::move(caption);
    submenu.subMenu = std::make_unique<Menu>();
    submenu.subMenu->items = std::move(items);
    return submenu;
}

// A caption as the menu shows it: the hot-key marks gone.
std::string Shown(std::string_view caption) {
    std::string shown(caption);
    std::erase(shown, '~');
    return shown;
}

// The hot keys of one box or bar; the ready-made submenus are the
// catalogue's and are not counted.
class BoxHotKeys {
  public:
    // The caption and position are kept so that a later clash can name the item that has the key
    // and its line.
    struct Owner {
        uint8_t key;
        std::string caption;
        SourcePosition where;
    };
    // The item that already took the hot key of `caption`, or nullptr.
    const Owner* Take(const std::string& caption, SourcePosition where) {
        // Key 0 means the caption marks no hot key; such items are not recorded and so cannot
        // clash.
        const uint8_t key = HotKeyOf(caption);
        if (key == 0) return nullptr;
        for (const Owner& owner : owners_)
            if (owner.key == key) return &owner;
        // Only the first item with a key is recorded, so a third item with it is also reported
        // against the first. The pointer returned for a clash points into this vector and holds
        // until an item is added.
        owners_.push_back({key, caption, where});
        return nullptr;
    }

  private:
    std::vector<Owner> owners_;  // a box holds few items
};

class MenuCompiler {
  public:
    MenuCompiler(MenuLexer& lexer, MenuCompilerHost& host, MenuTables& tables)
        : lexer_(lexer), host_(host), tables_(tables) {}

    void CompileFile();

  private:
    // The last identifier at the top level, which names the next block or menu.
    struct PendingName {
        // The text stays after a block or menu has taken it. A second BEGIN with no new name
        // before it gets the same name again, but its own position.
        std::string text;
        SourcePosition where;
        // Starts as true so that the first identifier of the file does not report a stray name
        // before it.
        bool used = true;      // a block or menu took it
        bool defined = false;  // it followed #DEFINE
    };

    void CompileCommandBlock();
    void CheckBlockLine(const std::string& raw);
    void CompileMenu();
    void AppendMenuEntry(MenuToken token, std::vector<MenuItem>& items, BoxHotKeys& hotKeys);
    std::optional<std::string> PopupHeader();
    std::optional<MenuItem> CompilePopup();
    std::optional<MenuItem> CompileMenuItem();
    std::optional<MenuItem> FinishMenuItem(std::string rawCaption);
    std::string MenuText(std::string text, std::string_view what);
    void CheckCaption(std::string_view raw, std::string_view converted);
    void NoteHotKey(BoxHotKeys& hotKeys, const std::string& caption, SourcePosition where);
    MenuToken BodyToken(std::string_view body);
    bool EndsBodyUnclosed(MenuToken token, std::string_view kind, std::string_view name,
                          SourcePosition openedAt);
    void WarnSkipped(std::string_view where);
    void WarnStray();
    void FinishFile();

    MenuLexer& lexer_;
    MenuCompilerHost& host_;
    MenuTables& tables_;
    PendingName pending_;
    bool afterDefine_ = false;        // the last token was #DEFINE
    bool afterDefinedName_ = false;   // ... or the name that followed it
    bool resourceSection_ = false;    // ACCELERATORS since the last name
    SourcePosition captionPosition_;  // of the last item's caption
    bool firstMenuInstalled_ = false;
    // A word in a MENU or POPUP body, held until the next token shows whether
    // it names what an END missing before it let in.
    std::optional<PendingName> heldWord_;
    // The token that ended a body with no END, for the file level to take.
    std::optional<MenuToken> resumed_;
};

void MenuCompiler::CompileFile() {
    for (;;) {
        const MenuToken token = resumed_ ? *resumed_ : lexer_.NextToken();
        resumed_.reset();
        const bool definedName = afterDefine_ && token == MenuToken::Identifier;
        const bool defineValue = afterDefinedName_ && token == MenuToken::Literal;
        afterDefine_ = afterDefinedName_ = false;
        switch (token) {
            case MenuToken::Identifier:
                if (!pending_.used && !pending_.defined) WarnStray();
                pending_ = {lexer_.TokenText(), lexer_.TokenPosition(), false, definedName};
                afterDefinedName_ = definedName;
                resourceSection_ = false;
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
                FinishFile();
                return;
            case MenuToken::Define:
                afterDefine_ = true;
                break;
            case MenuToken::Accelerators:
                resourceSection_ = true;
                break;
            case MenuToken::Literal:
                if (!defineValue) WarnSkipped("outside any statement");
                break;
            // Resource-script words, and what resource scripts scatter.
            case MenuToken::Dialog:
            case MenuToken::Parameter:
            case MenuToken::FileParam:
            case MenuToken::FileDialog:
            case MenuToken::Comma:
            case MenuToken::Comment:
                break;
            default:
                WarnSkipped("outside a MENU");
                break;
        }
    }
}

MenuToken MenuCompiler::BodyToken(std::string_view body) {
    for (;;) {
        const MenuToken token = lexer_.NextToken();
        const bool namesNext = token == MenuToken::Begin || token == MenuToken::Menu;
        if (heldWord_ && (token == MenuToken::Identifier || !namesNext)) {
            lexer_.Warn(heldWord_->where, "unknown keyword " + MessageQuote(heldWord_->text) +
                                              " in a " + std::string(body) + " is skipped");
            heldWord_.reset();
        }
        if (token != MenuToken::Identifier) return token;
        heldWord_ = PendingName{lexer_.TokenText(), lexer_.TokenPosition(), false, false};
    }
}

// MENU, STRINGTABLE and a named BEGIN never stand in a body: one there
// means an END is missing (an inner POPUP without one took the body's), so
// the body ends and the file level takes the token, which keeps the string
// table and the blocks after it.
bool MenuCompiler::EndsBodyUnclosed(MenuToken token, std::string_view kind, std::string_view name,
                                    SourcePosition openedAt) {
    // A bare BEGIN is a stray of a dropped popup; a word before it names a block.
    const bool block = token == MenuToken::Begin && heldWord_;
    if (token != MenuToken::Menu && token != MenuToken::StringTable && !block) return false;
    const std::string what = MessageQuote(lexer_.TokenText()) + " on line " +
                             std::to_string(lexer_.TokenPosition().line);
    lexer_.ReportSyntaxError(MenuToken::End, openedAt,
                             std::string(kind) + " " + MessageQuote(name) +
                                 " opened here has no END before " + what +
                                 " (a POPUP without END takes the END after it)");
    if (heldWord_) {
        pending_ = *heldWord_;
        heldWord_.reset();
    }
    resumed_ = token;
    return true;
}

// Reads the text and position of the lexer's current token, so it has to be called before the next
// token is fetched.
void MenuCompiler::WarnSkipped(std::string_view where) {
    lexer_.Warn(lexer_.TokenPosition(), "stray " + MessageQuote(lexer_.TokenText()) + " " +
                                            std::string(where) + " is skipped");
}

void MenuCompiler::WarnStray() {
    lexer_.Warn(pending_.where, "stray word " + MessageQuote(pending_.text) +
                                    ": no BEGIN or MENU follows it, so it names nothing");
}

void MenuCompiler::FinishFile() {
    // The last name of the file has no identifier after it to trigger the check in CompileFile, so
    // it is checked here.
    if (!pending_.used && !pending_.defined) WarnStray();
    // Has to wait for the end of the file, since an item may name a block that is defined further
    // down.
    for (const MenuWarning& warning : CheckCrossReferences(lexer_.CrossReference()))
        lexer_.Warn(warning.where, warning.message);
}

// The block is the raw lines after the BEGIN line up to a line END; the
// lexer then goes on with what followed BEGIN on its line. When the file
// ends first, its last line still belongs to the block.
void MenuCompiler::CompileCommandBlock() {
    const SourcePosition begin = lexer_.TokenPosition();
    auto block = std::make_unique<CommandBlock>(pending_.text);
    lexer_.CrossReference().definitions.push_back(
        {{block->Name(), pending_.used ? begin : pending_.where},
         resourceSection_ ? MenuCrossReference::DefinitionKind::ResourceBlock
                          : MenuCrossReference::DefinitionKind::Block});
    pending_.used = true;
    bool ended = false;
    while (!lexer_.AtEndOfFile()) {
        const std::string raw = lexer_.ReadRawLine();
        std::string line = Trim(raw);
        if (UpperCaseCountry(line) == "END") {
            ended = true;
            break;
        }
        CheckBlockLine(raw);
        // A line that cannot be run as written refuses the whole block.
        if (const LackingCharacter* lacking = lexer_.LackingCharacterOn(lexer_.RawLinePosition());
            lacking && !block->refusedLine)
            block->refusedLine = UnrunnableBlockLine{lacking->line, lacking->codePoint};
        block->lines.push_back(std::move(line));
    }
    if (!ended)
        lexer_.ReportSyntaxError(MenuToken::End, begin,
                                 "command block " + MessageQuote(block->Name()) +
                                     " opened here has no END line: it takes every line to the "
                                     "end of the file");
    tables_.definitions.Append(std::move(block));
}

// Reports on a line without changing it: the caller stores the line in the block whatever is found
// here. A line gets at most one warning for a lone brace, but may get both of the later ones.
void MenuCompiler::CheckBlockLine(const std::string& raw) {
    const std::size_t first = raw.find_first_not_of(" \t");
    if (first == std::string::npos) return;
    // Columns count from 1: in a line with two leading blanks the text starts at index 2 and is
    // reported at column 3.
    const SourcePosition where{lexer_.RawLinePosition(), int32_t(first) + 1};
    const std::string line = Trim(raw);
    if (line == "}") {
        lexer_.Warn(where, "\"}\" does not end a command block: only END alone on its line does");
        return;
    }
    if (line.front() == '*') return;  // a comment line of the block
    if (const LackingCharacter* lacking = lexer_.LackingCharacterOn(where.line)) {
        // Points at the character itself, not at the start of the line as the other warnings here
        // do.
        lexer_.Warn({where.line, lacking->column},
                    "block line holds a character code page 437 lacks (" +
                        CodePointLabel(lacking->codePoint) + "): the line cannot be run");
    }
    if (const std::optional<std::string> advice = DosCommandAdvice(line))
        lexer_.Warn(where, *advice);
}

void MenuCompiler::CompileMenu() {
    const SourcePosition menuAt = lexer_.TokenPosition();
    const std::string name = pending_.text;
    const SourcePosition nameAt = pending_.used ? menuAt : pending_.where;
    pending_.used = true;
    for (;;) {
        const MenuToken token = lexer_.NextToken();
        if (token == MenuToken::Begin) break;
        if (token == MenuToken::End || token == MenuToken::EndOfFile) {
            lexer_.ReportSyntaxError(
                MenuToken::Begin, token == MenuToken::End ? lexer_.TokenPosition() : menuAt,
                "MENU " + MessageQuote(name) + " has no BEGIN: the menu is dropped");
            return;
        }
        if (token != MenuToken::Comma && token != MenuToken::Comment)
            WarnSkipped("before the BEGIN of MENU " + MessageQuote(name));
    }
    Rect bounds = host_.Extent();
    bounds.b.y = bounds.a.y + 1;
    auto definition = std::make_unique<MenuDefinition>(name, bounds);
    std::vector<MenuItem>& items = definition->menu->items;
    BoxHotKeys hotKeys;
    while (!resumed_) {
        const MenuToken token = BodyToken("MENU");
        if (token == MenuToken::End) break;
        if (token == MenuToken::EndOfFile) {
            lexer_.ReportSyntaxError(
                MenuToken::End, menuAt,
                "the file ends inside MENU " + MessageQuote(name) + ": END expected");
            break;
        }
        if (EndsBodyUnclosed(token, "MENU", name, menuAt)) break;
        AppendMenuEntry(token, items, hotKeys);
    }
    // Each title takes its caption and a blank on either side, from column 1.
    int width = 1;
    for (const MenuItem& item : items)
        if (!item.isSeparator()) width += int(CStrLen(item.caption)) + 2;
    if (width > bounds.width())
        lexer_.Warn(menuAt, "the bar of MENU " + MessageQuote(name) + " is " +
                                std::to_string(width) + " columns wide: titles past column " +
                                std::to_string(bounds.width()) +
                                " are reached only by scrolling the bar");
    lexer_.CrossReference().definitions.push_back(
        {{definition->Name(), nameAt},
         firstMenuInstalled_ ? MenuCrossReference::DefinitionKind::Menu
                             : MenuCrossReference::DefinitionKind::FirstMenu});
    Definition& added = tables_.definitions.Append(std::move(definition));
    if (!firstMenuInstalled_) {
        added.Execute(host_);
        firstMenuInstalled_ = true;
    }
}

// Tokens that start no menu entry are skipped.
void MenuCompiler::AppendMenuEntry(MenuToken token, std::vector<MenuItem>& items,
                                   BoxHotKeys& hotKeys) {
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
            items.push_back(BuildFileMenu(enabled));
            return;
        case MenuToken::MenuE:
            items.push_back(BuildEditMenu(enabled));
            return;
        case MenuToken::MenuW:
            items.push_back(BuildWindowMenu(enabled));
            return;
        case MenuToken::VelSetup:
            items.push_back(BuildSetupMenu(enabled));
            return;
        case MenuToken::MenuEdit:
            for (MenuItem& submenu : BuildEditorMenus(enabled)) items.push_back(std::move(submenu));
            return;
        case MenuToken::Comma:
        case MenuToken::Comment:
            return;
        default:
            WarnSkipped("in a MENU");
            return;
    }
    if (!entry) return;
    NoteHotKey(hotKeys, entry->caption, captionPosition_);
    items.push_back(std::move(*entry));
}

void MenuCompiler::NoteHotKey(BoxHotKeys& hotKeys, const std::string& caption,
                              SourcePosition where) {
    // A clash only warns: the later item keeps its hot-key mark and is still added by the caller.
    if (const auto* owner = hotKeys.Take(caption, where)) {
        const char key = char(HotKeyOf(caption));
        lexer_.Warn(
            where, "hot key '" + std::string(1, key) + "' of " + MessageQuote(Shown(caption)) +
                       " is already taken by " + MessageQuote(Shown(owner->caption)) + " on line " +
                       std::to_string(owner->where.line) + ": the key reaches only that one");
    }
}

// A caption or right-hand text cut to the room of a menu record.
std::string MenuCompiler::MenuText(std::string text, std::string_view what) {
    // The limit applies to the text with its hot-key marks, so a caption that is cut can show
    // fewer characters than the number in the warning.
    if (text.size() > kMenuTextMax) {
        text.resize(kMenuTextMax);
        lexer_.Warn(captionPosition_, std::string(what) + " is cut at " +
                                          std::to_string(kMenuTextMax) + " characters: it shows " +
                                          MessageQuote(Shown(text)));
    }
    return text;
}

// An '&' that marks a letter always becomes a hot-key mark, so a second
// one vanishes from what the menu shows ("2>&1" shows "2>1").
void MenuCompiler::CheckCaption(std::string_view raw, std::string_view converted) {
    // Only the part before the first '^' is searched for marks; without a '^' that is the whole
    // text.
    const std::string_view caption = raw.substr(0, raw.find('^'));
    int marks = 0;
    // Stops one short of the end, so a final '&' is no mark, and steps over the character after
    // each mark, so "&&" counts once. "&Run &all" has marks at 0 and 5 and is reported; "Save &"
    // has none.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i)
        if (caption[i] == '&') ++marks, ++i;
    if (marks > 1)
        lexer_.Warn(captionPosition_,
                    "second '&' dropped from " + MessageQuote(raw) + ": it shows " +
                        MessageQuote(Shown(converted)) +
                        " (one '&' marks the hot key; a caption cannot show '&' but at its end)");
}

// The converted caption of a POPUP up to its BEGIN, or nullopt after an
// error box.
std::optional<std::string> MenuCompiler::PopupHeader() {
    if (lexer_.NextToken() != MenuToken::Literal) {
        lexer_.ReportSyntaxError(MenuToken::Literal, lexer_.TokenPosition(),
                                 "POPUP needs its caption in double quotes: the popup is dropped");
        return std::nullopt;
    }
    captionPosition_ = lexer_.TokenPosition();
    // Copied because the loop below fetches more tokens while the messages still need the caption
    // as written.
    const std::string raw = lexer_.TokenText();
    const std::string converted = ConvertCaption(raw);
    CheckCaption(raw, converted);
    std::string caption = MenuText(converted, "caption " + MessageQuote(raw));
    // An empty caption is returned as an empty string, not as nullopt: CompilePopup then still
    // opens the popup and reads it to its own END before leaving it out.
    if (caption.empty())
        lexer_.Warn(captionPosition_, "POPUP with an empty caption is left out with what it holds");
    const SourcePosition captionAt = captionPosition_;
    for (;;) {
        const MenuToken token = lexer_.NextToken();
        if (token == MenuToken::Begin) break;
        // Extra literals and identifiers between the caption and BEGIN are skipped with a warning;
        // any other token gives the popup up.
        if (token != MenuToken::Literal && token != MenuToken::Identifier) {
            lexer_.ReportSyntaxError(
                MenuToken::Begin, lexer_.TokenPosition(),
                "BEGIN expected after POPUP " + MessageQuote(raw) + ": the popup is dropped");
            return std::nullopt;
        }
        WarnSkipped("before the BEGIN of POPUP " + MessageQuote(raw));
    }
    captionPosition_ = captionAt;
    return caption;
}

// Nested popups are kept on a stack of their own rather than the call stack.
// A popup nested deeper than any screen can show is read but left out with
// all it holds, so that no file builds a tree too deep to draw or destroy.
std::optional<MenuItem> MenuCompiler::CompilePopup() {
    struct OpenPopup {
        std::string caption;  // empty: the popup is left out
        SourcePosition where;
        std::vector<MenuItem> items;
        BoxHotKeys hotKeys;
    };
    std::vector<OpenPopup> open;
    const auto push = [&](std::string caption) {
        if (open.size() >= kMaxPopupDepth) {
            // Said once, where the left-out part starts.
            if (!open.back().caption.empty() && !caption.empty())
                lexer_.Warn(captionPosition_, "POPUP nested more than " +
                                                  std::to_string(kMaxPopupDepth) +
                                                  " deep is left out with what it holds");
            caption.clear();
        }
        open.push_back({std::move(caption), captionPosition_, {}, {}});
    };
    const auto add = [&](MenuItem item, SourcePosition where) {
        NoteHotKey(open.back().hotKeys, item.caption, where);
        open.back().items.push_back(std::move(item));
    };
    // Closes the innermost popup; the outermost one's item once none is open.
    const auto close = [&]() -> std::optional<MenuItem> {
        OpenPopup done = std::move(open.back());
        open.pop_back();
        const int rows = int(done.items.size()) + 2;
        if (!done.caption.empty() && rows > host_.Extent().height())
            lexer_.Warn(done.where, "POPUP " + MessageQuote(Shown(done.caption)) + " is " +
                                        std::to_string(rows) + " rows tall: taller than the " +
                                        std::to_string(host_.Extent().height()) +
                                        "-row screen, so its box scrolls");
        std::optional<MenuItem> submenu;
        if (!done.caption.empty())
            submenu = MakeSubmenu(std::move(done.caption), std::move(done.items));
        captionPosition_ = done.where;
        if (open.empty()) return submenu;
        if (submenu) add(std::move(*submenu), done.where);
        return std::nullopt;
    };
    if (auto caption = PopupHeader()) push(std::move(*caption));
    while (!open.empty()) {
        const MenuToken token = BodyToken("POPUP");
        if (EndsBodyUnclosed(token, "POPUP", Shown(open.back().caption), open.back().where)) {
            // What the popups hold so far stays in the menu.
            std::optional<MenuItem> outermost;
            while (!open.empty()) outermost = close();
            return outermost;
        }
        switch (token) {
            case MenuToken::MenuItem:
                if (auto item = CompileMenuItem()) add(std::move(*item), captionPosition_);
                break;
            case MenuToken::Popup:
                if (auto caption = PopupHeader()) push(std::move(*caption));
                break;
            case MenuToken::End: {
                std::optional<MenuItem> submenu = close();
                if (open.empty()) return submenu;
                break;
            }
            case MenuToken::EndOfFile:
                // Popups lie inside a menu, which is unclosed too: its one
                // box speaks for every unfinished block.
                for (std::size_t i = open.size(); i-- > 0;) {
                    lexer_.Warn(open[i].where, "the file ends inside POPUP " +
                                                   MessageQuote(Shown(open[i].caption)) +
                                                   ": the popup is dropped");
                }
                return std::nullopt;
            case MenuToken::Comma:
            case MenuToken::Comment:
                break;
            default:
                WarnSkipped("in a POPUP");
                break;
        }
    }
    return std::nullopt;
}

std::optional<MenuItem> MenuCompiler::CompileMenuItem() {
    // Kept for the error at the end of the file, where there is no caption to point at.
    const SourcePosition itemAt = lexer_.TokenPosition();
    for (;;) {
        const MenuToken token = lexer_.NextToken();
        switch (token) {
            case MenuToken::Literal:
                captionPosition_ = lexer_.TokenPosition();
                // The text is handed over as a string of its own, because FinishMenuItem goes on
                // to read further tokens.
                return FinishMenuItem(lexer_.TokenText());
            case MenuToken::Separator: {
                captionPosition_ = lexer_.TokenPosition();
                MenuItem separator;
                // A separator takes the rest of its line as right-hand text and has no identifier,
                // so it does not pass through FinishMenuItem.
                separator.rightText = MenuText(lexer_.RestOfLine(), "separator text");
                return separator;
            }
            case MenuToken::EndOfFile:
                lexer_.ReportSyntaxError(MenuToken::Literal, itemAt,
                                         "MENUITEM without a caption before the end of the file");
                return {};
            case MenuToken::Comma:
            case MenuToken::Comment:
                break;
            default:
                WarnSkipped("before the caption of MENUITEM");
                break;
        }
    }
}

std::optional<MenuItem> MenuCompiler::FinishMenuItem(std::string rawCaption) {
    const SourcePosition captionAt = captionPosition_;
    MenuToken token = lexer_.NextToken();
    while (token == MenuToken::Comma || token == MenuToken::Comment) token = lexer_.NextToken();
    // The token that stands in place of the identifier has been consumed by now and is not read
    // again as an entry.
    if (token != MenuToken::Identifier) {
        lexer_.ReportSyntaxError(MenuToken::Identifier, lexer_.TokenPosition(),
                                 "identifier expected after MENUITEM " + MessageQuote(rawCaption) +
                                     ": the item is dropped");
        return std::nullopt;
    }
    const SourcePosition identifierAt = lexer_.TokenPosition();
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
    // No built-in name matched, so the item gets a number of its own from the command table.
    if (command == 0) {
        // Past the user range the numbers would run into the shell's own
        // commands: such items are left out.
        if (cmFirstUserCommand + tables_.commands.Size() > cmLastUserCommand) {
            // The number tested is the one the next entry would get. The entry that lands exactly
            // on cmLastUserCommand is still accepted; the one after it is refused.
            lexer_.Warn(identifierAt,
                        "more than " + std::to_string(cmLastUserCommand - cmFirstUserCommand + 1) +
                            " user items: MENUITEM " + MessageQuote(rawCaption) + " is left out");
            return std::nullopt;
        }
        // Each item gets a new number, even when its identifier was used before, and the help
        // context is the same number. It is taken before the caption is looked at, so an item
        // dropped below for an empty caption has used one too.
        command = helpContext = tables_.commands.Append(identifier);
        lexer_.CrossReference().itemIdentifiers.push_back(
            {tables_.commands[tables_.commands.Size() - 1].Name(), identifierAt});
    }
    MenuItem item;
    const std::string converted = ConvertCaption(rawCaption);
    CheckCaption(rawCaption, converted);
    item.caption = MenuText(converted, "caption " + MessageQuote(rawCaption));
    if (item.caption.empty()) {
        lexer_.Warn(captionAt, "MENUITEM " + MessageQuote(rawCaption) +
                                   " has an empty caption: the item is left out");
        return std::nullopt;
    }
    // Made from the caption as written, because the right-hand part follows the '^' there.
    item.rightText = MenuText(ItemRightText(rawCaption, host_.Slots()),
                              "right-hand text of " + MessageQuote(rawCaption));
    item.command = command;
    item.helpContext = helpContext;
    // Reflects the command set at the time of compiling; nothing here updates the item afterwards.
    item.disabled = !host_.IsCommandEnabled(command);
    captionPosition_ = captionAt;
    return item;
}

}  // namespace

bool CompileMenuText(MenuFileText file, MenuCompilerHost& host, MenuDiagnostics& diagnostics,
                     MenuTables& tables) {
    MenuLexerState state;
    // A file of many items may need more memory than there is: the shell
    // goes on without the menu rather than end.
    try {
        MenuSource source(std::move(file.text), std::move(file.lacking));
        MenuLexer lexer(state, source, diagnostics);
        MenuCompiler(lexer, host, tables).CompileFile();
        return true;
    } catch (const std::bad_alloc&) {
        tables = MenuTables{};
        return false;
    }
}

bool CompileMenuText(std::string text, MenuCompilerHost& host, MenuDiagnostics& diagnostics,
                     MenuTables& tables) {
    return CompileMenuText(MenuFileText{std::move(text), {}}, host, diagnostics, tables);
}

int CompileMenuFile(const HostPath& path, MenuCompilerHost& host, MenuDiagnostics& diagnostics,
                    MenuTables& tables) {
    MenuFileRead read = ReadMenuFile(path);
    if (!read.Ok()) return read.error;
    return CompileMenuText(std::move(read.file), host, diagnostics, tables) ? 0 : ENOMEM;
}

}  // namespace vx
