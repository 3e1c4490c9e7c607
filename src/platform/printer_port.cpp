/*
 * Finds where a printer port leads and opens a job there. MapPrinterPort turns the port number
 * into a device path, a CUPS queue name or nothing. OpenPrinterPort hands that mapping to
 * OpenDevice or OpenCups, which fill in the reason and, on success, the ready state and the job.
 * The caller then passes text to Send and ends with Finish, which tells how the job went.
 * DeviceJob writes to a descriptor itself, while CupsJob feeds a run of lp and judges it when it
 * ends.
 */
#include "platform/printer_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "platform/background_program.h"
#include "platform/careful_open.h"
#include "platform/cp437.h"
#include "platform/host_system.h"
#include "platform/lpstat_output.h"
#include "platform/monotonic_clock.h"
#include "platform/sigpipe_held.h"
#include "platform/terminal_signals.h"
#include "platform/unique_fd.h"

namespace vx {
namespace {

// lpstat's messages are translated: only the C locale's are read.
const std::vector<EnvironmentChange> kEnglish = {{"LC_ALL", "C"}};

// Stops at the first CR or LF and after 200 bytes at the latest, so a program's long output still
// gives a short message. Text that begins with a line break gives an empty string.
std::string FirstLine(std::string_view text) {
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    return std::string(text.substr(0, std::min<std::size_t>(end, 200)));
}

std::optional<std::string> CupsDefaultDestination(const PortTimeouts& timeouts) {
    const BackgroundOutcome run = RunInBackground({"lpstat", {"-d"}, kEnglish, timeouts.lpstatMs});
    // An lpstat run that did not succeed counts the same as having no default destination.
    if (!run.Succeeded()) return std::nullopt;
    return ParseLpstatDefault(run.output);
}

// The first failure sticks: once failure_ is set, Send writes nothing more and returns false, and
// Finish returns that same failure.
class DeviceJob final : public PrinterJob {
  public:
    DeviceJob(UniqueFd fd, uint64_t stallMs) : fd_(std::move(fd)), stallMs_(stallMs) {}
    bool TakesInitialisation() const override { return true; }

    bool Send(std::string_view bytes) override {
        while (failure_.kind == JobFailure::Kind::none && !bytes.empty()) {
            // This block ends the SIGPIPE hold before any waiting starts. errno is read after the
            // block, so ending the hold must leave errno as write set it.
            ssize_t n = 0;
            {
                const SigpipeHeld held;  // a FIFO's reader may have gone
                n = write(fd_.Get(), bytes.data(), bytes.size());
            }
            if (n > 0) {
                // A write may take only a part: if 300 of 1000 bytes are accepted, the next round
                // offers the other 700.
                bytes.remove_prefix(std::size_t(n));
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                // A full device is no failure yet. If the wait gives up it sets failure_, which
                // ends the loop.
                WaitUntilWritable();
            } else {
                // A write that returns 0 sets no errno, so EIO is reported for it.
                failure_ = {JobFailure::Kind::writeFailed, n < 0 ? errno : EIO, 0, {}};
            }
        }
        return failure_.kind == JobFailure::Kind::none;
    }

    JobFailure Finish() override {
        // Closing can bring up an error from an earlier write, so the job has succeeded only when
        // the close has too.
        if (failure_.kind == JobFailure::Kind::none && !fd_.Close())
            failure_ = {JobFailure::Kind::writeFailed, errno, 0, {}};
        return failure_;
    }

  private:
    // A printer that is busy, or a FIFO whose reader is slow, may take its
    // time; one that takes nothing for stallMs_ has stopped.
    void WaitUntilWritable() {
        // The deadline is set anew for each wait, so stallMs_ limits a single pause and not the
        // length of the whole job.
        const uint64_t until = MonotonicMilliseconds() + stallMs_;
        for (;;) {
            if (PendingTerminationSignal() != 0) {
                failure_.kind = JobFailure::Kind::interrupted;
                return;
            }
            const uint64_t now = MonotonicMilliseconds();
            if (now >= until) {
                failure_.kind = JobFailure::Kind::deviceStalled;
                return;
            }
            pollfd fd{fd_.Get(), POLLOUT, 0};
            // With 250 ms left the waits are 100, 100 and about 50 ms. The short slices bring the
            // termination check round often, and a poll cut short by a signal just goes round
            // again.
            const int ready = poll(&fd, 1, int(std::min<uint64_t>(until - now, 100)));
            if (ready > 0) return;  // writable, or an error the next write reports
        }
    }

    UniqueFd fd_;
    uint64_t stallMs_;
    JobFailure failure_;
};

// Send tells only whether the text could be written; the cause of a failure comes from Finish,
// once lp's outcome is known.
class CupsJob final : public PrinterJob {
  public:
    CupsJob(const std::string& destination, uint64_t timeoutMs)
        : run_({"lp", {"-d", destination}, {}, timeoutMs}) {}
    bool TakesInitialisation() const override { return false; }

    bool Send(std::string_view cp437) override { return run_.Write(Cp437ToUtf8(cp437)); }

    JobFailure Finish() override {
        const BackgroundOutcome outcome = run_.Finish();
        JobFailure failure;
        // Filled in before the outcome is judged, so it may hold a message from lp even when lp
        // exits with 0.
        failure.detail = FirstLine(outcome.errors);
        switch (outcome.end) {
            case BackgroundEnd::timedOut:
                failure.kind = JobFailure::Kind::lpTimedOut;
                break;
            case BackgroundEnd::interrupted:
                failure.kind = JobFailure::Kind::interrupted;
                break;
            case BackgroundEnd::notStarted:
                failure.kind = JobFailure::Kind::lpFailed;
                // The code a shell gives for a command it cannot find.
                failure.exitCode = 127;
                break;
            case BackgroundEnd::signalled:
                failure.kind = JobFailure::Kind::lpFailed;
                // Counted as a shell does: an lp ended by signal 9 gives 137.
                failure.exitCode = 128 + outcome.signal;
                break;
            case BackgroundEnd::exited:
                // A non-zero exit code outranks a write error. The write error matters alone when
                // lp exits with 0 although it did not take all the text.
                if (outcome.exitCode != 0) {
                    failure.kind = JobFailure::Kind::lpFailed;
                    failure.exitCode = outcome.exitCode;
                } else if (outcome.writeError != 0) {
                    failure.kind = JobFailure::Kind::lpStoppedReading;
                }
                break;
        }
        return failure;
    }

  private:
    BackgroundRun run_;
};

// A name planted where the setting points (in a shared directory) would
// send the text into another file, or to another user: only the user's own
// links and files, and the system's (/dev/usb/lp0 ...), are taken.
PortOpening OpenDevice(PortOpening opening, const PortTimeouts& timeouts) {
    const std::string& path = opening.mapping.target;
    // Non-blocking: a FIFO without a reader fails with ENXIO instead of
    // waiting for one; a device without carrier does not hang the open. A
    // missing file is made, but never a file in place of an absent device.
    CarefulOpenOptions options;
    // When the target is a regular file, each job is added after what the file already holds.
    options.append = true;
    options.create = !path.starts_with("/dev/");
    options.createMode = 0600;
    options.allowDevices = true;
    options.refuseForeignFiles = true;
    CarefulOpening device = OpenCarefully(HostPath(path), options);
    if (!device.Ok()) {
        // A refused link or file ends in the same state as a failed open; only the reason tells
        // them apart.
        opening.state = PortState::notReady;
        opening.reason = device.refusal == OpenRefusal::ForeignLink   ? PortReason::foreignLink
                         : device.refusal == OpenRefusal::ForeignFile ? PortReason::foreignFile
                                                                      : PortReason::cannotOpen;
        opening.error = device.error;
        return opening;
    }
    opening.state = PortState::ready;
    opening.reason = PortReason::none;
    // The descriptor moves into the job, which keeps it open until Finish or its own destruction.
    opening.job = std::make_unique<DeviceJob>(std::move(device.fd), timeouts.stallMs);
    return opening;
}

PortOpening OpenCups(PortOpening opening, const PortTimeouts& timeouts) {
    // Here and for an unknown destination the state keeps the default of PortOpening; a disabled
    // queue sets notReady instead.
    if (!FindProgramOnPath("lp")) {
        opening.reason = PortReason::lpMissing;
        return opening;
    }
    const std::string& name = opening.mapping.target;
    const BackgroundOutcome query =
        RunInBackground({"lpstat", {"-p", name}, kEnglish, timeouts.lpstatMs});
    // Without lpstat the queue's state cannot be told: lp decides.
    if (query.end != BackgroundEnd::notStarted) {
        // A query that started but failed, for example by running out of time, counts as unknown
        // and no job is opened. Only an lpstat that could not be started lets the job go ahead
        // without an answer.
        const CupsQueueState state =
            query.Succeeded() ? ParseLpstatPrinter(query.output, name) : CupsQueueState::unknown;
        if (state == CupsQueueState::unknown) {
            opening.reason = PortReason::unknownDestination;
            opening.detail = FirstLine(query.errors);
            return opening;
        }
        if (state == CupsQueueState::disabled) {
            opening.state = PortState::notReady;
            opening.reason = PortReason::queueDisabled;
            return opening;
        }
    }
    opening.state = PortState::ready;
    opening.reason = PortReason::none;
    opening.job = std::make_unique<CupsJob>(name, timeouts.lpMs);
    return opening;
}

}  // namespace

PortMapping MapPrinterPort(int port, const PortTimeouts& timeouts) {
    // Ports count from 0 here and from 1 in the setting's name, so port 2 reads the setting that
    // ends in 3. Any other number is unmapped.
    if (port < 0 || port > 2) return {};
    const std::optional<std::string> setting =
        GetHostEnvironment(kPrinterPortSetting + std::to_string(port + 1));
    // An empty setting counts as unset, so port 0 still falls back to the CUPS default.
    if (setting && !setting->empty()) {
        // A leading slash marks a path: "/dev/usb/lp0" is a device, "office" a queue.
        const bool path = setting->front() == '/';
        return {path ? PortMapping::Kind::device : PortMapping::Kind::cups, *setting};
    }
    // Only the first port has this fallback; the other two stay unmapped without a setting.
    if (port == 0) {
        if (std::optional<std::string> name = CupsDefaultDestination(timeouts))
            return {PortMapping::Kind::cups, std::move(*name)};
    }
    return {};
}

PortOpening OpenPrinterPort(int port, const PortTimeouts& timeouts) {
    PortOpening opening;
    // The mapping is worked out anew for each opening. For port 0 without a setting lpstat can run
    // twice, once for the default name and once for that queue's state, each time with its own
    // timeout.
    opening.mapping = MapPrinterPort(port, timeouts);
    switch (opening.mapping.kind) {
        case PortMapping::Kind::none:
            return opening;
        case PortMapping::Kind::device:
            return OpenDevice(std::move(opening), timeouts);
        case PortMapping::Kind::cups:
            return OpenCups(std::move(opening), timeouts);
    }
    return opening;
}

}  // namespace vx
