// The printer ports LPT1-LPT3 on a POSIX host. Each maps, by the setting
// VELKORIX_LPT1 ... VELKORIX_LPT3, to a CUPS destination or, for a value
// starting with '/', to a file or device; without a setting LPT1 is the
// CUPS default destination (lpstat -d). A CUPS job is the text as UTF-8 on
// lp's standard input; a file or device takes the CP437 bytes, appended.
// Nothing here waits without a limit: a FIFO nobody reads, a printer that
// stops taking data and a hung lp all end with a failure.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vx {

inline constexpr char kPrinterPortSetting[] = "VELKORIX_LPT";  // + 1, 2 or 3

struct PortMapping {
    enum class Kind { none, cups, device };
    Kind kind = Kind::none;
    std::string target;  // the destination's name or the path, host bytes
};

// How long each wait may last, in milliseconds.
struct PortTimeouts {
    uint64_t stallMs = 15000;  // a file or device that takes no data
    uint64_t lpMs = 30000;     // lp, from its start to its end
    uint64_t lpstatMs = 5000;  // each lpstat question
};

// `port` 0-2 (LPT1-LPT3); any other: none.
PortMapping MapPrinterPort(int port, const PortTimeouts& timeouts = {});

enum class PortState { ready, notReady, notAvailable };

enum class PortReason {
    none,
    notMapped,           // no setting (for LPT1: nor a CUPS default)
    lpMissing,           // lp is not on PATH
    unknownDestination,  // lpstat does not know it, or CUPS does not answer
    queueDisabled,       // the CUPS queue is stopped
    cannotOpen,          // the file or device: `error` says why
    foreignLink,         // a symbolic link of another user stands at the path
    foreignFile,         // a file of another user stands at the path
};

struct JobFailure {
    enum class Kind {
        none,
        writeFailed,    // the file or device: `error`
        deviceStalled,  // took no data for PortTimeouts::stallMs
        lpFailed,       // lp ended with `exitCode` (or a signal); `detail` its first error line
        lpTimedOut,
        lpStoppedReading,
        interrupted,  // this process was asked to end
    };
    Kind kind = Kind::none;
    int error = 0;
    int exitCode = 0;
    std::string detail;  // host bytes
};

// A job on a ready port: bytes in, then the outcome.
class PrinterJob {
  public:
    virtual ~PrinterJob() = default;
    // Only a file or device takes the initialisation string: a CUPS queue
    // would print the codes as text.
    virtual bool TakesInitialisation() const = 0;
    // CP437 bytes; false once something failed (Finish says what).
    virtual bool Send(std::string_view cp437) = 0;
    // After the last byte: the job is handed over, or why not.
    virtual JobFailure Finish() = 0;
};

struct PortOpening {
    PortState state = PortState::notAvailable;
    PortReason reason = PortReason::notMapped;
    int error = 0;
    std::string detail;  // lpstat's first error line (host bytes), when it has one
    PortMapping mapping;
    std::unique_ptr<PrinterJob> job;  // set when ready
};

// Checks the port's state and, when it is ready, opens a job on it.
PortOpening OpenPrinterPort(int port, const PortTimeouts& timeouts = {});

}  // namespace vx
