// velkorix-hc: compiles a help source into a .HLP help file, and shows what
// a help file holds.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "help/help_compiler.h"
#include "help/help_document.h"
#include "help/help_dump.h"
#include "menu_items.h"
#include "platform/atomic_file.h"
#include "platform/file_attributes.h"
#include "platform/host_charset.h"
#include "platform/host_system.h"
#include "platform/readonly_file.h"
#include "platform/text_file.h"

namespace {

constexpr const char* kUsage =
    "usage: velkorix-hc [--menu FILE.MNU] SOURCE [OUTPUT.HLP]\n"
    "       velkorix-hc --dump FILE.HLP\n"
    "Compiles a help source (UTF-8 or code page 437; see docs/help-source.md) into a\n"
    "help file, by default SOURCE with the extension .HLP. With --menu, .item topics\n"
    "name the menu's items by identifier and get their command numbers.\n"
    "--dump lists the topics and links of a help file.\n";

// Help sources are text an author writes; this is far beyond any of them.
constexpr uint64_t kSourceLimit = uint64_t(64) << 20;

int Fail(const std::string& message) {
    std::cerr << "velkorix-hc: " << message << "\n";
    return 1;
}

// A dot counts as an extension only after the last slash: "guide.txt" gives "guide.HLP", while
// "docs.d/guide" has its dot in the directory name and gives "docs.d/guide.HLP".
std::string DefaultOutput(const std::string& source) {
    const std::size_t slash = source.rfind('/');
    const std::size_t dot = source.rfind('.');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? source.substr(0, dot) : source) + ".HLP";
}

int Dump(const std::string& path) {
    std::string error;
    std::optional<vx::HelpDocument> document =
        vx::HelpDocument::OpenFile(vx::HostPath(path), &error);
    if (!document) return Fail("cannot open " + path + ": " + error);
    const vx::HelpDump dump = vx::DumpHelpFile(*document);
    // Printed before the damage check, so the text the dump did produce is still shown when the
    // command then fails.
    std::cout << vx::Cp437ToHost(dump.text);
    if (dump.damaged) return Fail(path + ": the file is damaged");
    return 0;
}

int Compile(const std::string& source, const std::string& output,
            const std::optional<std::string>& menu) {
    vx::HelpCompileOptions options;
    // Declared outside the block below because options keeps a pointer to its numbers, which must
    // stay alive until CompileHelpSource has returned.
    MenuItemsRead items;
    if (menu) {
        items = ReadMenuItemNumbers(*menu);
        if (!items.error.empty())
            return Fail("cannot read the menu file " + *menu + ": " + items.error);
        // Errors in the menu are shown as warnings and do not stop the help from compiling; only a
        // menu file that cannot be read does.
        for (const MenuNote& note : items.notes) {
            std::cerr << *menu << ":" << note.line << ": warning: " << vx::Cp437ToHost(note.message)
                      << " (the items are numbered as the shell numbers them)\n";
        }
        options.menuItems = &items.numbers;
        options.menuName = *menu;
    }
    // The text comparison catches equal paths, SameHostFile two spellings of one file. This also
    // stops a source already named "guide.HLP" with no output given, since DefaultOutput then
    // returns the same name. It has to come before the save, which would replace the source.
    if (output == source || vx::SameHostFile(vx::HostPath(output), vx::HostPath(source))) {
        return Fail("the help file " + output + " would replace its source: name another one");
    }
    const vx::FileBytesRead read = vx::ReadFileBytes(vx::HostPath(source), kSourceLimit);
    if (!read.Ok())
        return Fail("cannot read " + source + ": " + vx::FileErrorDescription(read.error));
    const vx::HelpCompileResult result = vx::CompileHelpSource(read.bytes, options);
    for (const vx::HelpDiagnostic& warning : result.warnings) {
        std::cerr << source << ":" << warning.line
                  << ": warning: " << vx::Cp437ToHost(warning.message) << "\n";
    }
    for (const vx::HelpDiagnostic& error : result.errors) {
        std::cerr << source << ":" << error.line << ": error: " << vx::Cp437ToHost(error.message)
                  << "\n";
    }
    // By now every warning and error has been printed, so the author sees them all in one run.
    // With an error nothing is written and an earlier help file stays as it was; warnings alone
    // let the save go on.
    if (!result.Ok()) return 1;
    const vx::SaveResult saved = vx::SaveFileAtomically(vx::HostPath(output), result.bytes);
    if (!saved.Ok())
        return Fail("cannot write " + output + ": " + vx::FileErrorDescription(saved.error));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (args.size() == 2 && args[0] == "--dump") return Dump(args[1]);
    std::optional<std::string> menu;
    // The option is recognised only in first place. It is removed together with its value, so that
    // what remains is the source and perhaps an output, as the checks below expect.
    if (args.size() >= 2 && args[0] == "--menu") {
        menu = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    // The "--" test also catches a misplaced --help or a --dump with the wrong number of
    // arguments, which would otherwise be taken for a source name. A wrong call exits with 2, a
    // failed run with 1.
    if (args.empty() || args.size() > 2 || args[0].rfind("--", 0) == 0) {
        std::cerr << kUsage;
        return 2;
    }
    return Compile(args[0], args.size() == 2 ? args[1] : DefaultOutput(args[0]), menu);
}
