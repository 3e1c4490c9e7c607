// The application's printer: the ports LPT1-LPT3 mapped to CUPS destinations
// or to files and devices (platform/printer_port.h), the status check and
// its messages, the initialisation string, and the boxes shown while a
// job is handed over.
#pragma once

#include <string>
#include <string_view>

#include "common/print_service.h"
#include "common/shell_config.h"
#include "platform/printer_port.h"

namespace vx {

class ShellApp;

// The port the settings print to: the one the device name names (LPT1-LPT3,
// any case), else the port index's.
struct PrinterChoice {
    int port = 0;
    std::string device;  // "LPT1" ...
};
PrinterChoice ChoosePrinter(const ShellConfig& config);

// The status code of the original's printer check (7 ready, 2 not ready,
// 4 not available) and its message formatted with the device name; when
// not ready, the reason follows on a line of its own.
struct PrinterStatus {
    int code = 4;
    std::string text;
};
PrinterStatus CheckPrinter(const PortOpening& opening, std::string_view device);

// Sends the decoded initialisation string to a port that takes one.
void SendPrinterInit(PrinterJob& job, std::string_view notation);

// Message 294 and the reason of a failed job.
std::string JobFailureText(const JobFailure& failure, const PrinterChoice& choice,
                           const PortMapping& mapping);

class ShellPrinter final : public PrintService {
  public:
    explicit ShellPrinter(ShellApp& app);
    ~ShellPrinter() override;
    ShellPrinter(const ShellPrinter&) = delete;
    ShellPrinter& operator=(const ShellPrinter&) = delete;

    void print(const PrintableLines& lines, PrintOrder order) override;

  private:
    ShellApp& app_;
};

}  // namespace vx
