/*
 * Prints lines of text on the port the settings choose, and tells the user what went wrong when
 * that fails. The port is opened once; its state becomes a status code and message, and only code
 * 7 with a job lets the text go out. The job is then fed in pieces under a box on the desktop, and
 * Finish gives the result that decides whether an error box follows. The initialisation string
 * goes before or after the status check, as the caller's order says, but always ahead of the text.
 */
#include "shell/shell_printer.h"

#include <cerrno>

#include "catalogue/host_texts.h"
#include "catalogue/message_catalogue.h"
#include "catalogue/messages.h"
#include "catalogue/string_format.h"
#include "common/file_error_text.h"
#include "common/printer_init.h"
#include "dialogs/message_box.h"
#include "platform/host_charset.h"
#include "shell/shell_app.h"
#include "toolkit/alert_flags.h"
#include "toolkit/desktop.h"
#include "toolkit/dialog.h"
#include "toolkit/static_text.h"

namespace vx {
namespace {

// A threshold, not a limit: a piece is sent once it reaches this size, so it can be longer by part
// of a line.
constexpr std::size_t kSendChunk = 64 * 1024;

std::string Shown(std::string_view host) {
    return HostToCp437(host).text;
}

std::string Formatted(HostText id, std::initializer_list<FormatArg> args) {
    return FormatString(HostTextString(id), args);
}

std::string OpenFailureReason(int error) {
    // ENXIO is what opening a named pipe for writing without waiting gives when nothing reads from
    // it, so it has a text of its own.
    return error == ENXIO ? HostTextString(HostText::PrinterReasonNoReader)
                          : FileErrorReason(error);
}

// An empty result means there is nothing to add, and CheckPrinter then leaves out the second line.
std::string PortReasonText(const PortOpening& opening, std::string_view device) {
    const std::string target = Shown(opening.mapping.target);
    switch (opening.reason) {
        case PortReason::none:
            return {};
        case PortReason::notMapped:
            // The exact comparison is enough, as ChoosePrinter writes the device name in capitals
            // whatever the settings hold.
            return device == "LPT1" ? HostTextString(HostText::PrinterLpt1NotMapped)
                                    : Formatted(HostText::PrinterNotMapped, {device, device});
        case PortReason::lpMissing:
            return HostTextString(HostText::PrinterLpMissing);
        case PortReason::unknownDestination:
            return Formatted(HostText::PrinterUnknownDestination, {target, Shown(opening.detail)});
        case PortReason::queueDisabled:
            return Formatted(HostText::PrinterQueueDisabled, {target});
        case PortReason::cannotOpen:
            return Formatted(HostText::PrinterCannotOpen,
                             {target, OpenFailureReason(opening.error)});
        case PortReason::foreignLink:
            return Formatted(HostText::PrinterForeignLink, {target});
        case PortReason::foreignFile:
            return Formatted(HostText::PrinterForeignFile, {target});
    }
    return {};
}

// The box that stays on the desktop, not modal, while the job is handed over.
class SendingBox {
  public:
    SendingBox(ShellApp& app, const std::string& status) : app_(app) {
        Desktop* desktop = app.desktop();
        // Without a desktop box_ stays null, and the job runs with no box.
        if (!desktop) return;
        box_ = new Dialog(Rect(0, 0, 30, 5), CatalogueText(Msg::Information));
        box_->options |= ofCentered;
        // The whole line: the original's 16 columns showed only its start.
        box_->insert(new StaticText(Rect(1, 2, 29, 3), kCenterMark + status));
        desktop->insert(box_);
        // Drawn at once, because print goes straight on to sending the lines.
        app.refresh();
    }
    ~SendingBox() {
        // The desktop is asked for again rather than remembered, as it may have gone since the box
        // was inserted.
        if (Desktop* desktop = app_.desktop(); desktop && box_) desktop->destroy(box_);
    }
    // A copy would destroy the same box a second time.
    SendingBox(const SendingBox&) = delete;
    SendingBox& operator=(const SendingBox&) = delete;

  private:
    ShellApp& app_;
    Dialog* box_ = nullptr;
};

// Wider than the usual box when a reason follows the message.
void ShowPrinterError(const std::string& text) {
    const std::string centred = kCenterMark + text;
    // The text goes in as an argument of "%s", so that a percent sign in a path or a reason is not
    // read as a format.
    const FormatArg args[] = {centred};
    // CheckPrinter and JobFailureText put "\r\n" before a reason, so a carriage return tells that
    // one follows.
    if (text.find('\r') == std::string::npos) {
        ShowAlert("%s", args, afError | afOK);
    } else {
        ShowAlertSized(Rect(0, 0, 60, 10), "%s", args, afError | afOK);
    }
}

// Each line followed by its end, handed over in large pieces.
void SendLines(PrinterJob& job, const PrintableLines& lines) {
    std::string chunk;
    const uint64_t count = lines.lineCount();
    for (uint64_t i = 0; i < count; ++i) {
        chunk += lines.lineAt(i);
        chunk += lines.lineEnd(i);
        if (chunk.size() >= kSendChunk) {
            // A refused piece ends the sending without a message here; print still calls Finish
            // and reports the failure it returns.
            if (!job.Send(chunk)) return;
            chunk.clear();
        }
    }
    if (!chunk.empty()) job.Send(chunk);
}

}  // namespace

PrinterChoice ChoosePrinter(const ShellConfig& config) {
    const std::string& device = config.printerDevice;
    // Setting the 0x20 bit folds capitals to small letters, so "lpt2" and "LPT2" both give port 1
    // and "LPT2". The name must be exactly four characters: "LPT2:" falls through to the port
    // index.
    if (device.size() == 4 && (device[0] | 0x20) == 'l' && (device[1] | 0x20) == 'p' &&
        (device[2] | 0x20) == 't' && device[3] >= '1' && device[3] <= '3')
        return {device[3] - '1', "LPT" + device.substr(3)};
    // An index outside 0 to 2 falls back to port 0, so 5 prints to "LPT1".
    const int port = config.printerPort >= 0 && config.printerPort <= 2 ? config.printerPort : 0;
    return {port, "LPT" + std::to_string(port + 1)};
}

PrinterStatus CheckPrinter(const PortOpening& opening, std::string_view device) {
    PrinterStatus status;
    // Message 291 and the default code 4 already describe a port that is not available; the other
    // two states replace both.
    int message = 291;
    switch (opening.state) {
        case PortState::ready:
            status.code = 7;
            message = 293;
            break;
        case PortState::notReady:
            status.code = 2;
            message = 290;
            break;
        case PortState::notAvailable:
            status.code = 4;
            break;
    }
    status.text = FormatString(CatalogueText(uint16_t(message)), {device});
    // The reason is added whatever the state, so a port that is not ready reads as two lines,
    // message first.
    if (const std::string reason = PortReasonText(opening, device); !reason.empty())
        status.text += "\r\n" + reason;
    return status;
}

void SendPrinterInit(PrinterJob& job, std::string_view notation) {
    // An empty notation, or a job that takes no initialisation, sends nothing at all.
    if (!job.TakesInitialisation() || notation.empty()) return;
    job.Send(DecodePrinterInit(notation));
}

std::string JobFailureText(const JobFailure& failure, const PrinterChoice& choice,
                           const PortMapping& mapping) {
    std::string text = FormatString(CatalogueText(Msg::PrintFailed), {choice.device});
    const std::string target = Shown(mapping.target);
    std::string reason;
    switch (failure.kind) {
        case JobFailure::Kind::none:
            // No failure gives an empty text, without even the general message built above.
            return {};
        case JobFailure::Kind::writeFailed:
            reason =
                Formatted(HostText::PrinterWriteFailed, {target, FileErrorReason(failure.error)});
            break;
        case JobFailure::Kind::deviceStalled:
            reason = Formatted(HostText::PrinterStalled, {target});
            break;
        case JobFailure::Kind::lpFailed:
            reason = Formatted(HostText::PrinterLpFailed,
                               {int32_t(failure.exitCode), Shown(failure.detail)});
            break;
        case JobFailure::Kind::lpTimedOut:
            reason = HostTextString(HostText::PrinterLpTimedOut);
            break;
        case JobFailure::Kind::lpStoppedReading:
            reason = HostTextString(HostText::PrinterLpStoppedReading);
            break;
        case JobFailure::Kind::interrupted:
            reason = HostTextString(HostText::PrinterInterrupted);
            break;
    }
    // The general message comes first and the reason on a line of its own, which makes
    // ShowPrinterError choose the larger box.
    return text + "\r\n" + reason;
}

ShellPrinter::ShellPrinter(ShellApp& app) : app_(app) {}

ShellPrinter::~ShellPrinter() = default;

void ShellPrinter::print(const PrintableLines& lines, PrintOrder order) {
    const ShellConfig& config = app_.settings().config;
    const PrinterChoice choice = ChoosePrinter(config);
    PortOpening opening = OpenPrinterPort(choice.port);
    // Only a port that could be reached has a job: on this host the help
    // viewer's order (initialisation first) differs only in its sequence.
    if (order == PrintOrder::initialisationFirst && opening.job)
        SendPrinterInit(*opening.job, config.printerInit);
    const PrinterStatus status = CheckPrinter(opening, choice.device);
    // A job is required as well as code 7, since everything below dereferences it.
    if (status.code != 7 || !opening.job) {
        ShowPrinterError(status.text);
        return;
    }
    // In this order the initialisation string is sent only once the check has passed, so a refused
    // port never receives it.
    if (order == PrintOrder::statusFirst) SendPrinterInit(*opening.job, config.printerInit);
    JobFailure failure;
    {
        // The block ends the box's life before any error box is shown. Finish runs inside it, so
        // the box stays up until the job's result is known.
        const SendingBox box(app_, status.text);
        SendLines(*opening.job, lines);
        failure = opening.job->Finish();
    }
    if (failure.kind != JobFailure::Kind::none)
        ShowPrinterError(JobFailureText(failure, choice, opening.mapping));
}

}  // namespace vx
