#include "exec/batch_runner.h"

#include "common/string_utils.h"
#include "platform/console.h"
#include "platform/dos_path.h"
#include "platform/host_charset.h"
#include "platform/run_file.h"
#include "platform/short_string.h"
#include "platform/terminal_signals.h"
#include "platform/text_file.h"
#include "toolkit/commands.h"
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
        if (hasCommands) {
            if (host.DocumentWindowCount() > 0) host.ClearDesktop();
            if (state.routeToFile) {
                if (state.routeMessage.empty()) state.routeMessage = CatalogueText(143);
                host.ShowWaitBox(state.routeMessage);
            }
            // The clipboard window stays: the child takes no memory of the
            // shell's here, so its text need not be given up for the run.
            ChildCommand command;
            command.interpreter = settings.interpreter;
            command.shellOptions = settings.shellOptions;
            command.batchBase = base->host;
            command.words = state.arguments.Words();
            if (routed) command.outputFile = ResolvePath(state.targetFile).host;
            outcome.status = host.RunChild(command, state.routeToFile, base->host);
            outcome.ran = outcome.status == 0;
            if (state.routeToFile) host.HideWaitBox();
            if (PendingTerminationSignal() != 0) return outcome;  // the shell is ending
        }
    }
    base->batch.Remove();
    if (outcome.status != 0) {
        host.ShowAlert("\x03" + FormatString(CatalogueText(145), {base->text}), afError | afOK);
    } else {
        AfterRun(state, host, sources);
    }
    if (state.returnToMenu) ReopenMenu(host.CurrentMenuBar(), host.EventQueue());
    return outcome;
}

}  // namespace vx
