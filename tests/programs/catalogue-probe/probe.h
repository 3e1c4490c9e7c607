// Opens the catalogue as start-up does and prints, first, the file it was
// read from, then the text of each key named on the command line, one a
// line (CP437 bytes). A catalogue that cannot be opened: the error line on
// stderr and exit code 1, as the shell does.
#pragma once

#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/readonly_file.h"
#include "toolkit/message_catalogue.h"

inline int RunCatalogueProbe(int argc, char** argv) {
    const vx::CatalogueOpening opening =
        vx::OpenMessageCatalogue(vx::RunningExecutablePath(argv[0]));
    if (!opening.ok) {
        std::cerr << opening.error << "\n";
        return 1;
    }
    const vx::CatalogueInstallation installation(*opening.catalogue);
    std::cout << opening.path << "\n";
    for (int i = 1; i < argc; ++i)
        std::cout << vx::CatalogueText(uint16_t(std::strtoul(argv[i], nullptr, 10))) << "\n";
    return 0;
}
