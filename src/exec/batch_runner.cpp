#include "exec/batch_runner.h"

#include "common/string_utils.h"
#include "exec/batch_expansion.h"
#include "exec/batch_script.h"
#include "platform/console.h"
#include "platform/dos_path.h"
#include "platform/host_charset.h"
#include "platform/run_file.h"
#include "platform/short_string.h"
#include "platform/terminal_signals.h"
#include "platform/text_file.h"
#include "toolkit/commands.h"
#include "toolkit/host_texts.h"
#include "toolkit/message_catalogue.h"
#include "toolkit/string_format.h"

namespace vx {
namespace {

constexpr int kBaseNumbers = 100;
constexpr int kWriteFault = 29;
constexpr char kAccessDenied[] = "Acc\x8As au fichier refus\x82.";

struct RunBase {
    std::string text;
    HostPath host;
    RunFile batch;
};

// The first base whose .BAT no other shell holds. nullopt: it cannot be
// created (`error` tells why).
std::optional<RunBase> AcquireRunBase(const SwapLocation& location) {
    for (int n = 0; n < kBaseNumbers; ++n) {
        const std::string suffix = n == 0 ? std::string() : std::to_string(n);
        RunBase base{location.batchBase + suffix, HostPath(location.hostBase.value + suffix), {}};
        RunFile::Opening opening = RunFile::Open(HostPath(base.host.value + ".BAT"));
        if (opening.status == RunFileStatus::Busy) continue;
        if (opening.status != RunFileStatus::Open) return std::nullopt;
        base.batch = std::move(opening.file);
        return base;
    }
    return std::nullopt;
}

bool HasCommandsAfterFirstLine(std::string_view batch) {
    const std::size_t end = batch.find('\n');
    return end != std::string_view::npos && end + 1 < batch.size();
}

void ShowRoutedOutput(const std::string& target, RunHost& host) {
    const ResolvedPath resolved = ResolvePath(target);
    if (!resolved.Found()) return;
    const TextFileRead read = ReadTextFile(resolved.host);
    if (!read.Ok()) return;
    const std::string text = RoutedMessageText(read.decoded.text);
    if (text.empty()) return;
    const BoxSize size = RoutedMessageBoxSize(text.size());
    host.ShowAlertSized(text, size.width, size.height, afInformation | afOK);
}

HostText RefusalHostText(Refusal why) {
    switch (why) {
        case Refusal::NotAnInteger:
            return HostText::RefusedNotAnInteger;
        case Refusal::LineBreakInBody:
            return HostText::RefusedLineBreakInBody;
        case Refusal::EndsBody:
            return HostText::RefusedEndsBody;
        case Refusal::DelimiterValue:
            return HostText::RefusedDelimiterValue;
        case Refusal::BackquotesTooDeep:
            break;
    }
    return HostText::RefusedBackquotesTooDeep;
}

// velkorix-cmd refuses a line where a value would decide what the shell
// runs; its scanner, asked here first, lets the user read why (the line
// with its references, never a value) instead of a message on the terminal.
std::optional<std::string> RefusalText(const std::string& batch, const RunValues& values,
                                       const HostPath& base,
                                       const std::vector<std::string>& lines) {
    BatchScriptOptions options;
    options.values = values;
    options.batchName = base.value;
    const BatchScript script = TranslateBatchToShell(Cp437ToHost(batch), options);
    if (!script.refused) return std::nullopt;
    // Line 1 of the batch file is @ECHO OFF.
    const std::size_t index = script.refused->line - 2;
    const std::string line = index < lines.size() ? lines[index] : std::string();
    return CutToShort(FormatString(HostTextString(RefusalHostText(script.refused->why)),
                                   {line, script.refused->form}));
}

void AfterRun(const RunState& state, RunHost& host, const MacroSources& sources) {
    // `%` takes the first batch parameter, which %1 also gets: a chosen name
    // with blanks stays whole.
    const std::string target =
        SubstituteResult(state.targetFile, state.arguments.FirstWord(), sources);
    if (state.helpRequested) host.OpenHelpWindow(target, state.helpContext);
    if (state.viewRequested) {
        host.OpenFileForEditing(target + state.viewOption, state.noEdit,
                                state.returnToMenu || state.quitAfter);
    }
    if (state.routeToFile && !state.routeToMessage && !NamesNullDevice(target)) {
        host.OpenFileForEditing(target, state.noEdit, state.returnToMenu);
    }
    if (state.routeToMessage) ShowRoutedOutput(target, host);
    if (state.quitAfter) host.PutEvent(Event::command(evCommand, cmQuit));
    if (state.tileAfter) host.PutEvent(Event::command(evCommand, cmTile));
    if (state.cascadeAfter) host.PutEvent(Event::command(evCommand, cmCascade));
}

}  // namespace

std::string BatchFileText(const std::vector<std::string>& lines) {
    std::string text = "@ECHO OFF\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

BoxSize WaitBoxSize(std::string_view message) {
    return {int(message.size()) + 6, 5};
}

BoxSize RoutedMessageBoxSize(std::size_t length) {
    const int l = length < 21 ? 20 : int(length);
    return {l / (l / 50 + 1) + 5, l / 50 + 7};
}

std::string RoutedMessageText(std::string_view output) {
    std::string text;
    std::size_t start = 0;
    while (start < output.size() && text.size() < kShortStringMax) {
        std::size_t end = output.find('\n', start);
        if (end == std::string_view::npos) end = output.size();
        std::string line = TrimLeft(output.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        TrimRightBlanks(line);
        text += line + ' ';
        start = end + 1;
    }
    text = CutToShort(text);
    int lines = 0;
    ExpandMessageMarks(text, lines);
    return text;
}

RunOutcome RunCommand(const std::vector<std::string>& lines, const RunSettings& settings,
                      RunHost& host, const MacroSources& sources) {
    RunOutcome outcome;
    if (!settings.location.usable) {
        host.ShowAlert(CatalogueText(171), afError | afOK);
        outcome.status = kNoSwapSpace;
        return outcome;
    }
    std::optional<RunBase> base = AcquireRunBase(settings.location);
    if (!base) {
        const std::string cannot =
            "Impossible de cr\x82"
            "er " +
            settings.location.batchBase + " .BAT";
        if (!host.DesktopExists()) {
            outcome.failureBeforeDesktop = {kAccessDenied, cannot};
            return outcome;
        }
        host.ShowAlert(std::string(kAccessDenied) + "\r\n" + cannot, afError | afOK);
        outcome.status = 5;
        return outcome;
    }
    outcome.base = base->text;

    RunState state;
    state.promptRequested = host.PromptRequested();
    state.valuesAsReferences = settings.interpreter.takesRunValues;
    for (const std::string& line : lines) ProcessCommandLine(line, state, host, sources);

    outcome.batch = BatchFileText(state.batchLines);
    if (!base->batch.WriteAll(outcome.batch)) outcome.status = kWriteFault;
    const bool hasCommands = HasCommandsAfterFirstLine(base->batch.ReadAll());
    if (state.arguments.Cancelled()) return outcome;

    if (outcome.status == 0) {
        const bool routed = state.routeToFile || state.routeToMessage;
        outcome.tail =
            CommandTail(settings.shellOptions, base->text, state.arguments,
                        routed ? std::optional<std::string_view>(state.targetFile) : std::nullopt);
        ChildCommand command;
        command.interpreter = settings.interpreter;
        command.shellOptions = settings.shellOptions;
        command.batchBase = base->host;
        if (settings.interpreter.takesRunValues) {
            command.runValues =
                ResolveRunValues(state.references, state.arguments.Words(), sources);
        } else {
            command.words = state.arguments.Words();
        }
        if (routed) command.outputFile = ResolvePath(state.targetFile).host;
        const std::optional<std::string> refusal =
            hasCommands && command.runValues
                ? RefusalText(outcome.batch, *command.runValues, base->host, state.batchLines)
                : std::nullopt;
        if (refusal) {
            host.ShowAlert(*refusal, afError | afOK);
            outcome.refused = true;
        } else if (hasCommands) {
            if (host.DocumentWindowCount() > 0) host.ClearDesktop();
            if (state.routeToFile) {
                if (state.routeMessage.empty()) state.routeMessage = CatalogueText(143);
                host.ShowWaitBox(state.routeMessage);
            }
            // The clipboard window stays: the child takes no memory of the
            // shell's here, so its text need not be given up for the run.
            outcome.status = host.RunChild(command, state.routeToFile, base->host);
            outcome.ran = outcome.status == 0;
            if (state.routeToFile) host.HideWaitBox();
            if (PendingTerminationSignal() != 0) return outcome;  // the shell is ending
        }
    }
    base->batch.Remove();
    if (outcome.refused) {
        // Said already; nothing ran, so nothing follows.
    } else if (outcome.status != 0) {
        host.ShowAlert("\x03" + FormatString(CatalogueText(145), {base->text}), afError | afOK);
    } else {
        AfterRun(state, host, sources);
    }
    if (state.returnToMenu) ReopenMenu(host.CurrentMenuBar(), host.EventQueue());
    return outcome;
}

}  // namespace vx
