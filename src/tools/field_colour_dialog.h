// The dialog that chooses the colours of the suite's data-entry screens:
// one list of elements (text, entry fields, search fields, background),
// each an attribute byte of the VELKORIX.CFG record seen as a palette. On
// a colour screen the colours come from swatch grids; on a black-and-white
// or monochrome one, from four attributes the screen can show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/shared_config.h"
#include "toolkit/dialog.h"

namespace vx {

class ColourSample;
class ColourSwatches;
class ListBox;

inline constexpr uint16_t kFieldColourHelpContext = 1028;

enum class FieldColourForm : uint8_t {
    Colour,      // swatches of 16 foreground and 8 background colours
    Monochrome,  // Normal, Surbrillance, Souligné, Inversé
};

struct ColourElement {
    std::string name;
    int paletteEntry = 0;  // the record's byte at offset paletteEntry - 1
    // The screen background: only its background colour counts.
    bool backgroundOnly = false;
};

// The one group of the command: "Texte", "Champ d'entrée", "Champ de
// recherche" and "Fond", in that order.
std::vector<ColourElement> FieldColourElements();

class FieldColourDialog : public Dialog {
  public:
    FieldColourDialog(FieldColourForm form, std::vector<ColourElement> elements);

    // Loads the record and starts on the first element.
    void setPalette(const SharedConfigPalette& palette);
    // The record as edited: only the elements' bytes differ from what was loaded.
    const SharedConfigPalette& palette() const { return record_; }

    // cmColourElement points the sample at the element's byte.
    void handleEvent(Event& event) override;

  private:
    void elementFocused(int item);

    FieldColourForm form_;
    std::vector<ColourElement> elements_;
    SharedConfigPalette record_{};
    ListBox* list_ = nullptr;
    ColourSwatches* foreground_ = nullptr;
    ColourSample* sample_ = nullptr;
};

}  // namespace vx
