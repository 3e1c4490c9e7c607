/*
 * Hands the command line to the probe and returns its code.
 */
#include "probe.h"

int main(int argc, char** argv) {
    return RunCatalogueProbe(argc, argv);
}
