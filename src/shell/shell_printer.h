// The application's printer: the ports LPT1-LPT3 mapped to CUPS destinations
// or to files and devices, the status check, the initialisation string and
// the boxes shown while a job is handed over.
#pragma once

#include "common/print_service.h"

namespace vx {

class ShellApp;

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
