// The probe with 4 MiB of zeros in .bss: its image occupies far more memory
// than file, so a walk that took memory sizes for file ranges would miss the
// block.
#include "../catalogue-probe/probe.h"

char gLargeZeroArea[4 << 20];

int main(int argc, char** argv) {
    gLargeZeroArea[argc % sizeof gLargeZeroArea] = 1;
    return RunCatalogueProbe(argc, argv) + gLargeZeroArea[0];
}
