#include "shell/shell_printer.h"

#include "shell/shell_app.h"

namespace vx {

ShellPrinter::ShellPrinter(ShellApp& app) : app_(app) {}

ShellPrinter::~ShellPrinter() = default;

void ShellPrinter::print(const PrintableLines& lines, PrintOrder order) {
    (void)lines;
    (void)order;
    (void)app_;
}

}  // namespace vx
