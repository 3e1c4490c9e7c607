// One line of a command block: expanded, then either an interactive verb
// (a dialog whose result becomes batch parameters), a request verb (recorded
// for after the run) or a command written to the batch file.
//
// Verbs, tried in this order on the upper-cased first word ("whole": the
// word is the verb; "prefix": the word starts with it); CommandVerbs() is
// the table itself, with what each does:
//   DIALOG PICKDIR PICKLIST PARAMETER FILEPARAM FILEDIALOG   whole
//   PASSWORD RETURN VIEW ROUTEMESSAGE ROUTEFILE HELP         prefix
//   MENUQUIT                                                  whole
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exec/argument_list.h"
#include "exec/batch_expansion.h"
#include "exec/macro_expansion.h"

namespace vx {

// The record of one run of a command block.
struct RunState {
    std::string line;                  // the current line, trimmed and expanded
    std::vector<bool> lineFromValues;  // per byte of `line`: a value put it there
    std::string verb;                  // its first word
    std::string result;                // the verb's result on this line
    ArgumentList arguments;
    std::string targetFile;
    std::vector<bool> targetFromValues;  // per byte of `targetFile`, as for the line
    std::string viewOption;              // one blank + the word after the VIEW file
    std::string routeMessage;
    uint16_t helpContext = 0;
    bool viewRequested = false;
    bool noEdit = false;
    bool tileAfter = false;
    bool cascadeAfter = false;
    bool helpRequested = false;
    bool quitAfter = false;
    bool routeToFile = false;
    bool routeToMessage = false;
    bool returnToMenu = false;

    // Set by the caller: the item was chosen with Ctrl+Return or the right button.
    bool promptRequested = false;

    // Set by the caller: the interpreter is velkorix-cmd, so batch lines
    // keep references to the values (ExpandBatchLine) instead of the values.
    bool valuesAsReferences = false;

    // The batch file's lines after "@ECHO OFF", and the values they refer to.
    std::vector<std::string> batchLines;
    std::map<std::string, std::string> references;  // as BatchLine's
};

enum class InteractiveVerb { Dialog, PickDir, PickList, Parameter, FileParam, FileDialog };

// What the verbs need of the application.
class CommandLineHost {
  public:
    virtual ~CommandLineHost() = default;
    // Runs the dialog of an interactive verb (rebuildMenus off). nullopt: that
    // dialog is not available, and the line does nothing.
    virtual std::optional<VerbResult> RunInteractiveVerb(InteractiveVerb verb,
                                                         std::string_view line,
                                                         const ArgumentList& arguments);
    // The PASSWORD verb: true when the user typed the menu password.
    virtual bool CheckPassword() = 0;
    // The help topic that HELP FILE X opens when X is no topic number: the
    // one the help viewer stored last.
    virtual uint16_t LastHelpContext() const { return 0; }
};

void ProcessCommandLine(std::string_view line, RunState& state, CommandLineHost& host,
                        const MacroSources& sources);

enum class VerbMatch { Whole, Prefix };
enum class VerbKind {
    Dialog,   // asks before the run; the answer becomes batch parameters
    Check,    // before the run: the block runs only when it passes
    Request,  // recorded now, done after the run
};
struct CommandVerb {
    std::string_view name;
    VerbMatch match;
    VerbKind kind;
    std::string_view summary;  // one line, for the docs and the tests that check them
    void (*act)(RunState&, CommandLineHost&);
};
// The verbs, in the order they are tried: the only list of them.
std::span<const CommandVerb> CommandVerbs();

// A command for the batch file, trimmed on the left: expanded as the
// interpreter takes it (its values as references for velkorix-cmd, the
// password included) and appended to the state's batch lines.
void AppendBatchLine(std::string_view line, RunState& state, const MacroSources& sources);

// The words after a verb: from `pos`, skip characters up to and including
// blank, then take the characters above blank; `pos` ends after the word.
std::string NextWord(std::string_view line, std::size_t& pos);

// A help topic number as typed: optional sign, decimal digits or `$` and
// hexadecimal digits; the low 16 bits.
std::optional<uint16_t> ReadTopicNumber(std::string_view text);

}  // namespace vx
