/*
 * Takes a command block one line at a time and carries everything between lines in the caller's
 * RunState. ProcessCommandLine expands the line, takes its first word and hands the state to the
 * first table entry that matches. That handler asks through the host at once, cancels the
 * arguments, or records a request in the state for later. A line that matches no entry goes
 * unexpanded to AppendBatchLine, which does its own expansion. Once the arguments are cancelled,
 * the remaining lines are ignored.
 */
#include "exec/command_verbs.h"

#include <algorithm>

#include "common/bookmark_text.h"
#include "common/string_utils.h"
#include "platform/cp437.h"
#include "platform/dos_path.h"
#include "platform/path_resolver.h"
#include "platform/text_file.h"

namespace vx {
namespace {

// A bookmark file is three short lines; anything much longer is not one.
constexpr uint64_t kBookmarkFileLimit = 64 * 1024;

// A prefix entry also takes longer words: VIEWER matches VIEW, while DIALOGS does not match the
// whole entry DIALOG.
bool Matches(std::string_view upperVerb, const CommandVerb& entry) {
    const std::string_view name = entry.name;
    if (entry.match == VerbMatch::Whole) return upperVerb == name;
    return upperVerb.substr(0, name.size()) == name && upperVerb.size() >= name.size();
}

// Lets handlers test a fixed column on a line of any length; the NUL past the end counts as not
// above blank.
char At(std::string_view line, std::size_t index) {
    return index < line.size() ? line[index] : '\0';
}

// The cast matters where char is signed: bytes from 128 up would otherwise be negative and split
// words.
bool AboveBlank(char c) {
    return uint8_t(c) > ' ';
}

// Without an answer the result stays empty, as ProcessCommandLine left it, and the arguments are
// unchanged.
void Interactive(RunState& state, CommandLineHost& host, InteractiveVerb verb) {
    const std::optional<VerbResult> result =
        host.RunInteractiveVerb(verb, state.line, state.arguments);
    if (!result) return;
    state.result = result->text;
    state.arguments.Append(*result);
}

// The verb's target: the next word, with what of it values brought, so that
// only the author's `%` takes the first result after the run.
void TakeTarget(RunState& state, std::size_t& pos) {
    state.targetFile = NextWord(state.line, pos);
    // NextWord leaves pos just past the word, so its start is found backwards. For "VIEW  A.TXT"
    // from 5, pos ends at 11 and the start is 11 - 5 = 6.
    const std::size_t start = pos - state.targetFile.size();
    state.targetFromValues.assign(state.targetFile.size(), false);
    for (std::size_t i = 0; i < state.targetFile.size(); ++i) {
        if (start + i < state.lineFromValues.size())
            state.targetFromValues[i] = state.lineFromValues[start + i];
    }
}

// The name is fixed text, so flags left from an earlier target must go with it.
void NameOwnOutput(RunState& state) {
    state.targetFile = "$$OUT.";
    state.targetFromValues.clear();
}

// When no prompt was requested the line is still consumed: it does nothing and is not written to
// the batch.
void WhenPrompted(RunState& state, CommandLineHost& host, InteractiveVerb verb) {
    if (state.promptRequested) Interactive(state, host, verb);
}

void Password(RunState& state, CommandLineHost& host) {
    if (!host.CheckPassword()) state.arguments.Cancel();
}

void View(RunState& state, CommandLineHost&) {
    state.viewRequested = true;
    // Column 4 follows the four letters of VIEW. In a longer word such as VIEWER only the request
    // is recorded, and the target and options keep their earlier values.
    if (AboveBlank(At(state.line, 4))) return;
    std::size_t pos = 5;
    TakeTarget(state, pos);
    state.result = NextWord(state.line, pos);
    const std::string option = Cp437UpperCase(state.result);
    // These three are assigned, not accumulated, so the options of the last VIEW line with a blank
    // after the verb hold.
    state.noEdit = option == "/NOEDIT";
    state.tileAfter = option == "/TILE";
    state.cascadeAfter = option == "/CASCADE";
    state.viewOption = " " + state.result;
    // A line after /NOEDIT opens the read-only view there: the word after
    // the file can be only one of the two.
    if (state.noEdit) {
        const std::string line = NextWord(state.line, pos);
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        // "VIEW A.TXT /NOEDIT 25" gives " 25 /NOEDIT"; a word that is not all digits is ignored.
        if (!line.empty() && std::all_of(line.begin(), line.end(), digit))
            state.viewOption = " " + line + state.viewOption;
    }
}

void RouteMessage(RunState& state, CommandLineHost&) {
    state.routeToMessage = true;
    // Column 12 follows ROUTEMESSAGE, and the length test asks for at least one character after
    // the blank.
    if (At(state.line, 12) == ' ' && state.line.size() > 13) {
        std::size_t pos = 12;
        state.routeToFile =
            Cp437UpperCase(NextWord(state.line, pos)).find("/NOCLS") != std::string::npos;
    } else {
        state.routeToFile = state.targetFile.find("/NOCLS") != std::string::npos;
    }
    // Must come after the test above, which can still read the target an earlier line set.
    NameOwnOutput(state);
}

void RouteFile(RunState& state, CommandLineHost&) {
    NameOwnOutput(state);
    state.routeToFile = true;
    // With nothing after the blank, the output name set above stands.
    if (At(state.line, 9) != ' ' || state.line.size() <= 10) return;
    std::size_t pos = 9;
    TakeTarget(state, pos);
    while (pos < state.line.size() && uint8_t(state.line[pos]) <= 34) ++pos;
    // The loop before this skips everything up to code 34, the double quote, so an opening quote
    // is dropped. The text then runs through blanks to the next quote: OUT.TXT "All done" gives
    // All done.
    while (pos < state.line.size() && (uint8_t(state.line[pos]) > 34 || state.line[pos] == ' ')) {
        state.routeMessage += state.line[pos++];
    }
}

// The topic a bookmark file records, 0 when it records none.
uint16_t BookmarkTopic(const HostPath& path) {
    const FileBytesRead read = ReadFileBytes(path, kBookmarkFileLimit);
    return read.Ok() ? BookmarkContext(ParseBookmarkText(read.bytes)) : 0;
}

void Help(RunState& state, CommandLineHost& host) {
    state.helpRequested = true;
    if (AboveBlank(At(state.line, 4))) return;
    std::size_t pos = 5;
    TakeTarget(state, pos);
    state.result = NextWord(state.line, pos);
    // A file without a topic leaves helpContext as it was.
    if (state.result.empty()) return;
    if (const std::optional<uint16_t> topic = ReadTopicNumber(state.result)) {
        state.helpContext = *topic;
    } else if (state.result == "/BKM") {
        // Works on a copy of the path, so targetFile keeps naming the help file while only the
        // extension changes for the lookup.
        PathParts parts = SplitPath(state.targetFile);
        // The help viewer's bookmark file.
        parts.extension = ".BMK";
        const ResolvedPath bookmarks = ResolvePath(JoinPathParts(parts));
        if (bookmarks.Found()) state.helpContext = BookmarkTopic(bookmarks.host);
    } else {
        state.helpContext = host.LastHelpContext();
    }
}

using enum VerbMatch;
using enum VerbKind;

// Names must be in capitals, since they are compared with an upper-cased word. A prefix entry
// hides any later name that begins with it. The handlers' column numbers depend on the length of
// their names, so renaming a verb means changing those too.
const CommandVerb kVerbs[] = {
    {"DIALOG", Whole, Dialog, "asks for values typed to a picture",
     [](RunState& s, CommandLineHost& h) { Interactive(s, h, InteractiveVerb::Dialog); }},
    {"PICKDIR", Whole, Dialog, "asks for a directory, from a tree, the drives or typed",
     [](RunState& s, CommandLineHost& h) { Interactive(s, h, InteractiveVerb::PickDir); }},
    {"PICKLIST", Whole, Dialog,
     "asks for one or several values of a data file's field, a text file's lines or its fields",
     [](RunState& s, CommandLineHost& h) { Interactive(s, h, InteractiveVerb::PickList); }},
    {"PARAMETER", Whole, Dialog,
     "asks for the item's parameters, when chosen with Ctrl+Return or the right button",
     [](RunState& s, CommandLineHost& h) { WhenPrompted(s, h, InteractiveVerb::Parameter); }},
    {"FILEPARAM", Whole, Dialog,
     "asks for a file, when the item was chosen with Ctrl+Return or the right button",
     [](RunState& s, CommandLineHost& h) { WhenPrompted(s, h, InteractiveVerb::FileParam); }},
    {"FILEDIALOG", Whole, Dialog, "asks for a file with the file dialog",
     [](RunState& s, CommandLineHost& h) { Interactive(s, h, InteractiveVerb::FileDialog); }},
    {"PASSWORD", Prefix, Check, "runs the block only for the menu password", Password},
    {"RETURN", Prefix, Request, "reopens the menu where it was after the run",
     [](RunState& s, CommandLineHost&) { s.returnToMenu = true; }},
    {"VIEW", Prefix, Request, "opens a file in an editor (/NOEDIT: the viewer) after the run",
     View},
    {"ROUTEMESSAGE", Prefix, Request, "shows the command's output in a message box", RouteMessage},
    {"ROUTEFILE", Prefix, Request, "sends the command's output to a file, shown after the run",
     RouteFile},
    {"HELP", Prefix, Request, "opens a help file at a topic after the run", Help},
    {"MENUQUIT", Whole, Request, "ends the shell after the run",
     [](RunState& s, CommandLineHost&) { s.quitAfter = true; }},
};

}  // namespace

std::span<const CommandVerb> CommandVerbs() {
    return kVerbs;
}

std::optional<VerbResult> CommandLineHost::RunInteractiveVerb(InteractiveVerb, std::string_view,
                                                              const ArgumentList&) {
    return std::nullopt;
}

std::string NextWord(std::string_view line, std::size_t& pos) {
    pos = std::min(pos, line.size());  // a verb with nothing after it
    while (pos < line.size() && !AboveBlank(line[pos])) ++pos;
    // If only blanks remain, start equals the line's length and the word is empty.
    const std::size_t start = pos;
    while (pos < line.size() && AboveBlank(line[pos])) ++pos;
    return std::string(line.substr(start, pos - start));
}

std::optional<uint16_t> ReadTopicNumber(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const bool hex = i < text.size() && text[i] == '$';
    if (hex) ++i;
    // A lone sign or `$` has no digits and is no number.
    if (i >= text.size()) return std::nullopt;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        const bool digit = c >= '0' && c <= '9';
        const bool hexDigit = (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        if (!digit && !(hex && hexDigit)) return std::nullopt;
    }
    // Eleven characters hold a sign and ten digits, as in -2147483648; leading zeros count too.
    if (!hex && text.size() > 11) return std::nullopt;
    // The cast keeps the low 16 bits: 65537 becomes 1 and -1 becomes 65535.
    return uint16_t(StrToInt(text));
}

void ProcessCommandLine(std::string_view rawLine, RunState& state, CommandLineHost& host,
                        const MacroSources& sources) {
    // The asterisk is looked for before trimming, so it counts only in the first column.
    if (state.arguments.Cancelled() || (!rawLine.empty() && rawLine.front() == '*')) return;
    // Kept unexpanded for AppendBatchLine; passing it state.line would expand the values twice and
    // leave no references to keep.
    const std::string trimmed = TrimLeft(rawLine);
    state.line = trimmed;
    // The password reaches command lines only (AppendBatchLine), never a
    // verb's text: a title, a prompt, a file name or a value a slot stores.
    ExpandMacros(state.line, false, false, sources, &state.lineFromValues);
    state.result.clear();
    std::size_t end = 0;
    while (end < state.line.size() && AboveBlank(state.line[end])) ++end;
    // Taken from the expanded line, so a macro can supply the verb.
    state.verb = state.line.substr(0, end);
    const std::string upper = Cp437UpperCase(state.verb);
    for (const CommandVerb& entry : kVerbs) {
        if (Matches(upper, entry)) {
            entry.act(state, host);
            return;
        }
    }
    // An empty line also gets here, since no entry matches an empty word, and becomes an empty
    // batch line.
    state.result = state.line;
    AppendBatchLine(trimmed, state, sources);
}

void AppendBatchLine(std::string_view line, RunState& state, const MacroSources& sources) {
    if (!state.valuesAsReferences) {
        std::string text(line);
        ExpandMacros(text, false, true, sources);
        state.batchLines.push_back(std::move(text));
        return;
    }
    BatchLine batchLine = ExpandBatchLine(line);
    state.batchLines.push_back(std::move(batchLine.text));
    // merge keeps the entry already present when a name recurs, so several lines can share one
    // reference.
    state.references.merge(batchLine.references);
}

}  // namespace vx
