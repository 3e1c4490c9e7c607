// The big-letter box: a text of at most ten characters turned into block
// letters for the editor, in the large or the medium font. The font chosen
// is kept for the next time.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/big_letters.h"

namespace vx {

class BigLetters {
  public:
    // `glyphs`: the ROM shapes (BuiltRomGlyphs()); null when the build had
    // none, and big letters are refused with a message.
    explicit BigLetters(const RomGlyphs* glyphs) : glyphs_(glyphs) {}

    // cmOK after drawing into `area` (8 rows of 81 bytes, blanks);
    // cmCancel when cancelled or refused, with nothing drawn.
    uint16_t ShowBigLetters(std::string& area);

    BigLetterSize bigLetterFont = BigLetterSize::Large;

  private:
    const RomGlyphs* glyphs_;
};

}  // namespace vx
