// The menu compiler: reads a .MNU file through the lexer into the command
// table and the definition list, and installs the file's first menu bar.
// Errors and warnings go to the diagnostics (the shell shows the errors as
// boxes) and compilation carries on; no file is refused.
#pragma once

#include <cstdint>
#include <string>

#include "common/global_tables.h"
#include "menulang/menu_definitions.h"
#include "menulang/menu_lexer.h"
#include "platform/path_resolver.h"

namespace vx {

// What the compiler needs of the application.
class MenuCompilerHost : public DefinitionRunner {
  public:
    // The application's extent; a menu bar takes its top row.
    virtual Rect Extent() const = 0;
    // The command set now: items of disabled commands are built disabled.
    virtual bool IsCommandEnabled(uint16_t command) const = 0;
    // Called after the STRINGTABLE token; reads the statement from `lexer`.
    // Without it, the tokens that follow are read as top-level statements.
    virtual void CompileStringTable(MenuLexer& lexer) { (void)lexer; }
    // The tables that ^Gd and ^Pd right-hand texts show.
    virtual SlotTables Slots() const { return {}; }
};

// The lists a compilation fills; the caller creates them empty.
struct MenuTables {
    DefinitionList definitions;
    CommandTable commands;
};

// Compiles a file already read; the lexer's state lives for this one
// compile. False when memory ran out: `tables` are then left empty.
bool CompileMenuText(MenuFileText file, MenuCompilerHost& host, MenuDiagnostics& diagnostics,
                     MenuTables& tables);
// ... and on code page 437 text.
bool CompileMenuText(std::string text, MenuCompilerHost& host, MenuDiagnostics& diagnostics,
                     MenuTables& tables);

// Reads and compiles the file at `path`. 0, or the errno of the read
// (ReadMenuFile), or ENOMEM.
int CompileMenuFile(const HostPath& path, MenuCompilerHost& host, MenuDiagnostics& diagnostics,
                    MenuTables& tables);

}  // namespace vx
