#include "shell/menu_check.h"

#include <algorithm>
#include <cerrno>
#include <sstream>

#include "catalogue/string_format.h"
#include "common/shell_commands.h"
#include "common/shell_config.h"
#include "menulang/menu_compiler.h"
#include "menulang/menu_source.h"
#include "menulang/string_table.h"
#include "platform/file_attributes.h"
#include "platform/host_charset.h"
#include "platform/host_system.h"
#include "platform/path_resolver.h"
#include "platform/readonly_file.h"
#include "shell/startup_commands.h"
#include "shell/startup_paths.h"

namespace vx {
namespace {

// The application as far as compiling needs it, on the 80 x 25 screen that
// the limits are about.
class CheckHost : public MenuCompilerHost {
  public:
    // Only a reference is kept, and Slots() hands out pointers into it: the settings must outlive
    // the host.
    explicit CheckHost(const ShellSettings& settings) : settings_(settings) {}
    Rect Extent() const override { return {0, 0, 80, 25}; }
    bool IsCommandEnabled(uint16_t) const override { return true; }
    void InstallMenuBar(MenuDefinition&) override {}
    void RunCommandBlock(const CommandBlock&) override {}
    void CompileStringTable(MenuLexer& lexer) override {
        // The vx:: is needed: inside the class the plain name finds this member, which hides the
        // free function. The strings land in the host's own table and go with it.
        vx::CompileStringTable(lexer, strings_, nullptr);
    }
    SlotTables Slots() const override { return {&settings_.globals, &settings_.params}; }

  private:
    const ShellSettings& settings_;
    StringTable strings_;
};

class Collector : public MenuDiagnostics {
  public:
    // Nothing is printed while compiling, so that the findings can be sorted first.
    void Report(const MenuDiagnostic& diagnostic) override { found.push_back(diagnostic); }
    std::vector<MenuDiagnostic> found;
};

struct Counts {
    int errors = 0;
    int warnings = 0;
};

std::string BoxText(const SyntaxErrorBox& box) {
    return FormatString(box.format, {box.line});
}

// Messages quote the file, which may hold control codes: shown in caret
// form (ESC as ^[), they cannot drive the terminal that reads the report.
std::string Printable(std::string_view cp437) {
    std::string text;
    for (const char c : cp437) {
        const auto code = uint8_t(c);
        if (code < 0x20 || code == 0x7F) {
            // Flipping bit 6 gives the caret letter: 0x1B becomes 0x5B, '[', and 0x7F becomes
            // 0x3F, '?'. A line feed turns into ^J, so a message stays on one report line. This
            // has to happen before the conversion, while one byte is still one character.
            text += '^';
            text += char(code ^ 0x40);
        } else {
            text += c;
        }
    }
    return Cp437ToHost(text);
}

// A file name is host bytes and may hold control codes, C1 ones (U+0080 to
// U+009F, which terminals obey in UTF-8) included; \xNN keeps the bytes a
// reader can tell apart, where caret form could not.
std::string ShownName(std::string_view host) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    const auto escape = [&](uint8_t code) {
        text += "\\x";
        text += kHex[code >> 4];
        text += kHex[code & 0xF];
    };
    for (std::size_t at = 0; at < host.size(); ++at) {
        const auto code = uint8_t(host[at]);
        // In UTF-8 a C1 code is 0xC2 followed by 0x80 to 0x9F: U+0085 shows as \xC2\x85, while
        // U+00A0 (0xC2 0xA0) passes unchanged. The size test comes first, so a 0xC2 that ends the
        // name reads nothing past it.
        const bool c1 = code == 0xC2 && at + 1 < host.size() && uint8_t(host[at + 1]) >= 0x80 &&
                        uint8_t(host[at + 1]) <= 0x9F;
        if (c1) {
            escape(code);
            escape(uint8_t(host[++at]));
        } else if (code < 0x20 || code == 0x7F) {
            escape(code);
        } else {
            text += host[at];
        }
    }
    return text;
}

void Print(std::ostream& out, const std::string& file, const MenuDiagnostic& d, Counts& counts) {
    const bool error = d.severity == DiagnosticSeverity::Error;
    out << ShownName(file);
    if (d.where.line > 0) out << ':' << d.where.line << ':' << d.where.column;
    out << (error ? ": error: " : ": warning: ") << Printable(d.message);
    if (error) out << " [" << Printable(BoxText(d.box)) << ']';
    out << '\n';
    ++(error ? counts.errors : counts.warnings);
}

// Sets no severity, so the default of MenuDiagnostic decides how Print labels and counts the
// result.
MenuDiagnostic Warning(SourcePosition where, std::string message) {
    MenuDiagnostic warning;
    warning.where = where;
    warning.message = std::move(message);
    return warning;
}

void SortByPosition(std::vector<MenuDiagnostic>& found) {
    // Stable, so findings at the same position keep the order in which the compiler reported them.
    std::stable_sort(found.begin(), found.end(),
                     [](const MenuDiagnostic& a, const MenuDiagnostic& b) {
                         return a.where.line != b.where.line ? a.where.line < b.where.line
                                                             : a.where.column < b.where.column;
                     });
}

// The .CFG that start-up would read, for the global strings and parameters
// that right-hand texts show.
void ReadConfigAsTheShellDoes(const MenuNames& names, ShellSettings& settings, std::ostream& out,
                              Counts& counts) {
    const std::string configPath = FindShellConfig(names, CurrentDirectory());
    const HostPath config = configPath.empty() ? HostPath() : ResolvePath(configPath).host;
    std::ostringstream notice;
    // Start-up passes the screen and the keyboard here. An empty input ends at once instead of
    // waiting for a key, and the notice is dropped in favour of the warning below.
    std::istringstream noKey;
    if (ReadShellConfig(config, settings, notice, noKey).status == ConfigReadStatus::Corrupt)
        Print(out, config.value,
              Warning({},
                      "corrupt or from an earlier version: the shell starts with default settings"),
              counts);
}

// The .CMD file beside the menu, as start-up reads it.
void CheckStartupFile(const MenuNames& names, std::size_t userItems, std::ostream& out,
                      Counts& counts) {
    const HostPath commands = ResolvePath(StartupCommandsPath(names)).host;
    std::string reason;
    const std::optional<ReadOnlyFile> startup = ReadOnlyFile::Open(commands.value, &reason);
    // Failing to open is silent only when nothing is there; a file that exists but does not open
    // goes on to the warning, with the reason Open gave.
    if (!startup && !HostPathExists(commands.value)) return;  // no .CMD file is normal
    std::string bytes;
    // The text spells the limit out by hand and must change along with kStartupCommandsLimit.
    if (startup && startup->Size() > kStartupCommandsLimit) reason = "larger than 1 MiB";
    // The order matters: the first test guards the dereferences, and the size is tested before
    // ReadAt, so an oversized file is never loaded. A file of exactly the limit is still read.
    if (!startup || startup->Size() > kStartupCommandsLimit ||
        !startup->ReadAt(0, startup->Size(), bytes)) {
        Print(out, commands.value,
              Warning({}, "cannot be read (" + (reason.empty() ? "read error" : reason) +
                              "): the shell ignores it"),
              counts);
        return;
    }
    for (const MenuDiagnostic& d : CheckStartupCommands(bytes, userItems))
        Print(out, commands.value, d, counts);
}

// The shell takes a menu by its name, with or without .MNU and in any letter
// case (velkorix demo): a name that is no file as given is found the same way.
HostPath MenuFileAsTheShellFinds(const std::string& file, const Cp437Conversion& name) {
    if (!name.lossless || IsRegularHostFile(HostPath(file)) || IsExistingDirectory(file))
        return HostPath(file);
    const HostPath found = ResolvePath(SettleMenuNames(name.text).menuPath).host;
    // When the derived name is no file either, the name as given is returned, so the read error
    // reported is the one for what the user typed.
    return IsRegularHostFile(found) ? found : HostPath(file);
}

// False when the file cannot be read.
bool CheckOneFile(const std::string& file, std::ostream& out, std::ostream& errors,
                  Counts& counts) {
    const Cp437Conversion name = HostToCp437(file);
    MenuFileRead read = ReadMenuFile(MenuFileAsTheShellFinds(file, name));
    if (!read.Ok()) {
        errors << ShownName(file) << ": cannot read: "
               << (read.error == EFBIG ? "too large (more than 64 MiB)"
                                       : FileErrorDescription(read.error))
               << '\n';
        return false;
    }
    // A name code page 437 cannot write is refused by the shell; its '?'
    // must not become a wildcard in the names derived from it.
    if (!name.lossless)
        Print(out, file,
              Warning({},
                      "the shell refuses this name (it holds characters code page 437 "
                      "lacks): checked without its .CFG and .CMD"),
              counts);
    const MenuNames names = SettleMenuNames(name.text);
    // Fresh for each file, so the globals of one menu's .CFG do not show up in the next. They must
    // be filled before compiling, which reaches them through the host's slots.
    ShellSettings settings;
    if (name.lossless) ReadConfigAsTheShellDoes(names, settings, out, counts);

    CheckHost host(settings);
    Collector collector;
    MenuTables tables;
    CompileMenuText(std::move(read.file), host, collector, tables);
    SortByPosition(collector.found);
    for (const MenuDiagnostic& d : collector.found) Print(out, file, d, counts);

    if (name.lossless) CheckStartupFile(names, tables.commands.Size(), out, counts);
    // True even when errors were found: they are in the counts, and false is kept for files that
    // were not read.
    return true;
}

std::string Plural(int count, const char* word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

}  // namespace

// Takes the whole text and the menu's number of user items; findings come back as warnings in the
// order they arise, not sorted by line.
std::vector<MenuDiagnostic> CheckStartupCommands(std::string_view bytes, std::size_t userItems) {
    std::vector<MenuDiagnostic> found;
    const bool utf8 = LooksLikeUtf8Text(bytes);
    // UTF-8 text is converted, and the characters lost on the way are listed separately, so that
    // the loop can reject their lines by number.
    MenuSource lines(utf8 ? Utf8ToCp437(bytes).text : std::string(bytes),
                     utf8 ? FindLackingCharacters(bytes) : std::vector<LackingCharacter>{});
    SourcePosition lastCommand;
    while (!lines.AtEnd()) {
        const std::string line = lines.ReadLine();
        const int32_t number = lines.LinesRead();
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // Tested before parsing, so a COMMAND on such a line does not replace the last one seen.
        if (const LackingCharacter* lack = lines.LackingOn(number)) {
            found.push_back(Warning({number, lack->column},
                                    "line ignored: it holds a character code page 437 lacks (" +
                                        CodePointLabel(lack->codePoint) + ")"));
            continue;
        }
        const std::vector<StartupInstruction> parsed = ParseStartupCommands(line);
        if (parsed.empty()) {
            found.push_back(Warning(
                {number, 1}, "line ignored: not HELPFILE=, TEXTFILE=, COMMAND=, /E: or PASSWORD"));
            continue;
        }
        const StartupInstruction& instruction = parsed.front();
        if (instruction.kind != StartupInstruction::Kind::PostCommand) continue;
        if (lastCommand.line != 0)
            found.push_back(Warning(lastCommand, "only the last COMMAND line takes effect (line " +
                                                     std::to_string(number) + ")"));
        lastCommand = {number, 1};
        // The first test keeps the subtraction from going negative, which the cast would turn into
        // a huge number. The offset counts from 0 and the message from 1: with 5 user items,
        // offset 4 is the last valid one, and offset 7 is reported as COMMAND = 8.
        if (instruction.command >= cmFirstUserCommand &&
            std::size_t(instruction.command - cmFirstUserCommand) >= userItems)
            found.push_back(Warning(
                lastCommand,
                "COMMAND = " + std::to_string(instruction.command - cmFirstUserCommand + 1) +
                    " names no item: the menu has " + std::to_string(userItems) + " user items"));
    }
    return found;
}

int RunMenuCheck(const std::vector<std::string>& files, std::ostream& out, std::ostream& errors) {
    if (files.empty()) {
        errors << "velkorix --check: no menu file given\n";
        return kCheckUnreadable;
    }
    Counts counts;
    int unreadable = 0;
    // An unreadable file does not stop the run; the remaining ones are still checked.
    for (const std::string& file : files)
        if (!CheckOneFile(file, out, errors, counts)) ++unreadable;
    out << Plural(int(files.size()), "file") << " checked: " << Plural(counts.errors, "error")
        << ", " << Plural(counts.warnings, "warning");
    if (unreadable) out << ", " << unreadable << " not readable";
    out << '\n';
    // An unreadable file outranks errors found in others, and warnings alone still give
    // kCheckClean.
    if (unreadable) return kCheckUnreadable;
    return counts.errors ? kCheckErrors : kCheckClean;
}

}  // namespace vx
