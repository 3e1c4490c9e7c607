#include "exec/batch_runner.h"

#include <functional>

#include "catalogue/host_texts.h"
#include "catalogue/message_catalogue.h"
#include "catalogue/messages.h"
#include "catalogue/string_format.h"
#include "common/string_utils.h"
#include "exec/batch_expansion.h"
#include "exec/batch_script.h"
#include "exec/start_failures.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/dos_path.h"
#include "platform/host_charset.h"
#include "platform/routed_output.h"
#include "platform/run_file.h"
#include "platform/short_string.h"
#include "platform/terminal_signals.h"
#include "toolkit/commands.h"

namespace vx {
namespace {

constexpr int kBaseNumbers = 100;
constexpr int kWriteFault = 29;
constexpr int kStartFailed = 31;
constexpr char kAccessDenied[] = "Acc\x8As au fichier refus\x82.";

struct RunBase {
    std::string text;
    HostPath host;
    RunFilePlace place;  // of the base itself, for the swap names
    RunFile batch;
    // Where others may plant names and the interpreter opens the bare base
    // by name before <base>.BAT: that name holds the batch too.
    RunFile bare;

    bool WriteAll(std::string_view bytes) {
        return batch.WriteAll(bytes) && (!bare.IsOpen() || bare.WriteAll(bytes));
    }
    void Remove() {
        batch.Remove();
        bare.Remove();
    }
};

// The first base whose .BAT (and, when `bareToo`, the bare base) neither
// another shell nor a file that is not ours holds. nullopt: it cannot be
// created.
std::optional<RunBase> AcquireRunBase(const SwapLocation& location, bool bareToo) {
    for (int n = 0; n < kBaseNumbers; ++n) {
        const std::string suffix = n == 0 ? std::string() : std::to_string(n);
        RunBase base{location.batchBase + suffix,
                     HostPath(location.hostBase.value + suffix),
                     location.Place(suffix),
                     {},
                     {}};
        RunFile::Opening opening = RunFile::Open(base.place.WithSuffix(".BAT"));
        if (NameTaken(opening.status)) continue;
        if (opening.status != RunFileStatus::Open) return std::nullopt;
        base.batch = std::move(opening.file);
        if (bareToo) {
            RunFile::Opening bare = RunFile::Open(base.place);
            if (NameTaken(bare.status)) continue;
            if (bare.status != RunFileStatus::Open) return std::nullopt;
            base.bare = std::move(bare.file);
        }
        return base;
    }
    return std::nullopt;
}

// The run directory is tested again at every run: its owner and mode, and,
// for an interpreter that opens the batch by name, that its path still
// leads to it. The refusal's text, or nullopt; `othersMayWrite` is set.
std::optional<std::string> CheckRunDirectory(const RunSettings& settings, bool& othersMayWrite) {
    const std::shared_ptr<const RunDirectory>& directory = settings.location.directory;
    if (!directory) return std::nullopt;
    const std::string shown = HostToCp437(directory->Path().value).text;
    RunDirectoryCheck check = directory->Check();
    if (check.fault != RunDirectoryFault::None) return RunDirectoryRefusal(shown, check);
    if (!settings.interpreter.takesRunValues && !directory->StillAtPath()) {
        return FormatString(HostTextString(HostText::RunDirectoryRefused),
                            {shown, HostTextString(HostText::RunDirReasonMoved)});
    }
    othersMayWrite = check.othersMayWrite;
    return std::nullopt;
}

// The routed output that the run won: `$$OUT.`, else `$$OUT.1`, ... while
// another shell (or a file that is not ours) holds the name; a file the
// author names as named.
struct OutputOpening {
    std::optional<RoutedOutput> output;
    std::string name;     // CP437, for the tail and the after-run actions
    std::string failure;  // the box's text when it could not be opened
};

constexpr char kFixedOutput[] = "$$OUT.";
constexpr int kOutputNumbers = 100;

// `fixed` is $$OUT. as the line wrote it (any case). When others hold every
// name beside the menu, the run directory takes it for this run.
OutputOpening OpenFixedOutput(const std::string& fixed, const SwapLocation& location) {
    OutputOpening result;
    for (int n = 0; n < kOutputNumbers; ++n) {
        const std::string name = fixed + (n == 0 ? std::string() : std::to_string(n));
        RoutedOutputOpening opening = OpenPrivateOutput(ResolvePath(name).host);
        if (NameTaken(opening.status)) continue;
        if (opening.status != RunFileStatus::Open) {
            result.failure = OutputFileFailure(name, opening.error);
            return result;
        }
        result.output = std::move(opening.output);
        result.name = name;
        return result;
    }
    if (location.directory) {
        const std::string hostName = Cp437ToHost(fixed);
        for (int n = 0; n < kOutputNumbers; ++n) {
            const std::string suffix = n == 0 ? std::string() : std::to_string(n);
            const HostPath path = JoinHostPath(location.directory->Path(), hostName + suffix);
            RoutedOutputOpening opening = OpenRunDirectoryOutput(
                RunFilePlace(location.directory->Fd(), hostName + suffix, path));
            if (NameTaken(opening.status)) continue;
            if (opening.status != RunFileStatus::Open) break;
            result.output = std::move(opening.output);
            result.name = HostToCp437(path.value).text;
            return result;
        }
    }
    result.failure = OutputFileFailure(fixed, 0);
    return result;
}

OutputOpening OpenRoutedOutput(const std::string& target, const SwapLocation& location) {
    if (Cp437UpperCase(target) == kFixedOutput) return OpenFixedOutput(target, location);
    OutputOpening result;
    const ResolvedPath resolved = ResolvePath(target);
    if (resolved.lookup == PathLookup::NoSuchDrive) {
        result.failure = DriveNotMappedFailure(target);
        return result;
    }
    const PathParts parts = SplitPath(target);
    RoutedOutputOpening opening =
        OpenNamedOutput(resolved.host, Cp437ToHost(parts.name + parts.extension));
    if (opening.status != RunFileStatus::Open) {
        result.failure = opening.refusal != OpenRefusal::None
                             ? OutputFileRefused(target, opening.refusal)
                             : OutputFileFailure(target, opening.error);
        return result;
    }
    result.output = std::move(opening.output);
    result.name = target;
    return result;
}

// What must hold before the interpreter starts: its drive mapped, the
// routed output open (the run's target becomes the name it won).
struct StartPreparation {
    std::optional<RoutedOutput> output;
    std::string failure;  // the box's text when the run cannot start
};

StartPreparation PrepareStart(RunState& state, const RunSettings& settings) {
    StartPreparation start;
    if (settings.interpreter.host.empty()) {
        start.failure = DriveNotMappedFailure(settings.interpreter.shown);
        return start;
    }
    if (!state.routeToFile && !state.routeToMessage) return start;
    OutputOpening opened = OpenRoutedOutput(state.targetFile, settings.location);
    start.failure = std::move(opened.failure);
    start.output = std::move(opened.output);
    if (start.output && opened.name != state.targetFile) {
        state.targetFile = opened.name;  // a numbered name of the shell's own
        state.targetFromValues.clear();
    }
    return start;
}

// Message 145 for the swap file and the free space, as the original; the
// interpreter's own failure otherwise.
std::string StartFailureText(int status, const std::string& base, const Interpreter& interpreter) {
    if (status == kNoSwapSpace || status == kWriteFault)
        return "\x03" + FormatString(CatalogueText(Msg::SwapFileFailed), {base});
    return InterpreterFailure(interpreter.shown, status);
}

// Reads only what the box can show, whatever the output's size: through the
// run's own descriptor, or, when nothing ran, the file as it stands.
void ShowRoutedOutput(const std::string& target, const RoutedOutput* output, RunHost& host) {
    RoutedMessageBuilder builder;
    const auto feed = [&builder](std::string_view chunk) { return builder.Feed(chunk); };
    if (output != nullptr) {
        output->ReadBack(feed);
    } else {
        const ResolvedPath resolved = ResolvePath(target);
        if (!resolved.Found()) return;
        const bool fixed = Cp437UpperCase(target).starts_with(kFixedOutput);
        ReadRegularFileFromStart(resolved.host, fixed ? LinkRule::Refuse : LinkRule::Follow, feed);
    }
    const std::string text = builder.Text();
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

void AfterRun(const RunState& state, const RoutedOutput* output, RunHost& host) {
    // `%` takes the first batch parameter, which %1 also gets: a chosen name
    // with blanks stays whole.
    const std::string target =
        SubstituteResult(state.targetFile, state.arguments.FirstWord(), state.targetFromValues);
    if (state.helpRequested) host.OpenHelpWindow(target, state.helpContext);
    if (state.viewRequested) {
        host.OpenFileForEditing(target + state.viewOption, state.noEdit,
                                state.returnToMenu || state.quitAfter);
    }
    if (state.routeToFile && !state.routeToMessage && !NamesNullDevice(target)) {
        host.OpenFileForEditing(target, state.noEdit, state.returnToMenu);
    }
    if (state.routeToMessage) ShowRoutedOutput(target, output, host);
    if (state.quitAfter) host.PutEvent(Event::command(evCommand, cmQuit));
    if (state.tileAfter) host.PutEvent(Event::command(evCommand, cmTile));
    if (state.cascadeAfter) host.PutEvent(Event::command(evCommand, cmCascade));
}

// What sets a help topic's run apart from a menu command's: its tail, and
// that the editor windows stay open.
enum class RunKind { MenuCommand, HelpTopic };

// Reads the run's lines into `state`; true when the batch file holds a
// command to run.
using LineReader = std::function<bool(RunState& state)>;

// The original's topic tail: one blank before the argument text, whose
// results each bring their own.
std::string TopicTail(std::string_view shellOptions, std::string_view base,
                      const ArgumentList& arguments) {
    return CommandTail(shellOptions, base, ArgumentList(), std::nullopt) + " " + arguments.Text();
}

// Help authors wrote for DOS, where the line was upper-cased: %home% is HOME.
MacroSources WithUpperCaseEnvironmentNames(const MacroSources& sources) {
    MacroSources topic = sources;
    if (sources.environment) {
        topic.environment = [environment = sources.environment](std::string_view name) {
            return environment(Cp437UpperCase(name));
        };
    }
    return topic;
}

RunOutcome RunLines(const LineReader& read, RunKind kind, const RunSettings& settings,
                    RunHost& host, const MacroSources& sources) {
    RunOutcome outcome;
    if (!settings.location.usable) {
        host.ShowAlert(settings.location.refusal.empty() ? CatalogueText(Msg::NoRoomForRuns)
                                                         : settings.location.refusal,
                       afError | afOK);
        outcome.status = kNoSwapSpace;
        return outcome;
    }
    bool othersMayWrite = false;
    if (const std::optional<std::string> refusal = CheckRunDirectory(settings, othersMayWrite)) {
        host.ShowAlert(*refusal, afError | afOK);
        outcome.status = kNoSwapSpace;
        return outcome;
    }
    if (settings.location.noSuchDrive) {
        // Not the current directory instead: the files go where they were sent or nowhere.
        const std::string failure = DriveNotMappedFailure(settings.location.batchBase);
        outcome.status = kStartFailed;
        if (!host.DesktopExists()) {
            outcome.failureBeforeDesktop = {failure};
        } else {
            host.ShowAlert(failure, afError | afOK);
        }
        return outcome;
    }
    std::optional<RunBase> base =
        AcquireRunBase(settings.location, othersMayWrite && !settings.interpreter.takesRunValues);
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
    state.valuesAsReferences = settings.interpreter.takesRunValues;
    const bool hasCommands = read(state);

    outcome.batch = BatchFileText(state.batchLines);
    if (!base->WriteAll(outcome.batch)) outcome.status = kWriteFault;
    if (state.arguments.Cancelled()) {
        outcome.cancelled = true;
        return outcome;
    }

    StartPreparation start;
    if (outcome.status == 0) {
        const bool routed = state.routeToFile || state.routeToMessage;
        ChildCommand command;
        command.interpreter = settings.interpreter;
        command.shellOptions = settings.shellOptions;
        command.batchBase = base->host;
        if (settings.interpreter.takesRunValues) {
            command.runValues =
                ResolveRunValues(state.references, state.arguments.HostWords(), sources);
            command.batchFd = base->batch.Fd();
        } else {
            command.words = state.arguments.HostWords();
        }
        const std::optional<std::string> refusal =
            hasCommands && command.runValues
                ? RefusalText(outcome.batch, *command.runValues, base->host, state.batchLines)
                : std::nullopt;
        const bool tooLarge = hasCommands && command.runValues && !RunValuesFit(*command.runValues);
        if (refusal) {
            host.ShowAlert(*refusal, afError | afOK);
            outcome.refused = true;
        } else if (tooLarge) {
            host.ShowAlert(FormatString(HostTextString(HostText::RunValuesTooLarge),
                                        {int(kEnvironmentStringMax / 1024)}),
                           afError | afOK);
            outcome.refused = true;
        } else if (hasCommands) {
            start = PrepareStart(state, settings);
        }
        outcome.tail = kind == RunKind::HelpTopic
                           ? TopicTail(settings.shellOptions, base->text, state.arguments)
                           : CommandTail(settings.shellOptions, base->text, state.arguments,
                                         routed ? std::optional<std::string_view>(state.targetFile)
                                                : std::nullopt);
        if (hasCommands && !outcome.refused && start.failure.empty()) {
            if (kind == RunKind::MenuCommand && host.DocumentWindowCount() > 0) host.ClearDesktop();
            if (state.routeToFile) {
                if (state.routeMessage.empty())
                    state.routeMessage = CatalogueText(Msg::CommandRunning);
                host.ShowWaitBox(state.routeMessage);
            }
            // The clipboard window stays: the child takes no memory of the
            // shell's here, so its text need not be given up for the run.
            if (start.output) command.outputFd = start.output->Fd();
            outcome.status = host.RunChild(command, state.routeToFile, base->place);
            outcome.ran = outcome.status == 0;
            if (state.routeToFile) host.HideWaitBox();
            if (PendingTerminationSignal() != 0) return outcome;  // the shell is ending
        }
    }
    base->Remove();
    if (outcome.refused) {
        // Said already; nothing ran, so nothing follows.
    } else if (!start.failure.empty()) {
        outcome.status = kStartFailed;
        host.ShowAlert(start.failure, afError | afOK);
    } else if (outcome.status != 0) {
        host.ShowAlert(StartFailureText(outcome.status, base->text, settings.interpreter),
                       afError | afOK);
    } else {
        AfterRun(state, start.output ? &*start.output : nullptr, host);
    }
    if (state.returnToMenu) ReopenMenu(host.CurrentMenuBar(), host.EventQueue());
    return outcome;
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

std::optional<VerbResult> RunHost::RunTopicDialog(InteractiveVerb, std::string_view,
                                                  const ArgumentList&) {
    return std::nullopt;
}

RunOutcome RunCommand(const std::vector<std::string>& lines, const RunSettings& settings,
                      RunHost& host, const MacroSources& sources) {
    const auto read = [&](RunState& state) {
        state.promptRequested = host.PromptRequested();
        for (const std::string& line : lines) ProcessCommandLine(line, state, host, sources);
        return !state.batchLines.empty();
    };
    return RunLines(read, RunKind::MenuCommand, settings, host, sources);
}

RunOutcome RunTopicCommands(const std::vector<TopicCommandLine>& lines, const RunSettings& settings,
                            RunHost& host, const MacroSources& sources) {
    const MacroSources topicSources = WithUpperCaseEnvironmentNames(sources);
    const auto read = [&](RunState& state) {
        bool hasCommands = false;
        for (const TopicCommandLine& line : lines) {
            if (line.dialog) {
                // After a cancel the dialogs still come, their results unused.
                if (const std::optional<VerbResult> result =
                        host.RunTopicDialog(*line.dialog, line.text, state.arguments))
                    state.arguments.Append(*result);
            } else if (!line.text.empty()) {
                AppendBatchLine(line.text, state, topicSources);
                hasCommands = true;
            }
        }
        state.batchLines.push_back("CLS");
        return hasCommands;
    };
    return RunLines(read, RunKind::HelpTopic, settings, host, topicSources);
}

}  // namespace vx
