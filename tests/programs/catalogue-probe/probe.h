// Opens the catalogue as start-up does and prints, first, the file it was
// read from, then the text of each key named on the command line, one a
// line (CP437 bytes). Files passed over, and a catalogue that cannot be
// opened (exit code 1), are told on stderr as the shell tells them.
#pragma once

#include <cstdlib>
#include <iostream>
#include <string>

#include "catalogue/message_catalogue.h"
#include "platform/readonly_file.h"

inline int RunCatalogueProbe(int argc, char** argv) {
    const vx::CatalogueOpening opening =
        vx::OpenMessageCatalogue(vx::RunningExecutablePath(argv[0]));
    const std::string program(argv[0]);
    const std::string name = program.substr(program.find_last_of('/') + 1);
    for (const std::string& passed : opening.passedOver)
        std::cerr << name << ": passed over the message catalogue " << passed << "\n";
    if (!opening.ok) {
        std::cerr << name << ": " << opening.error << "\n";
        return 1;
    }
    const vx::CatalogueInstallation installation(*opening.catalogue);
    std::cout << opening.path << "\n";
    for (int i = 1; i < argc; ++i)
        std::cout << vx::CatalogueText(uint16_t(std::strtoul(argv[i], nullptr, 10))) << "\n";
    return 0;
}
