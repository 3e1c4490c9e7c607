/*
 * Loads the chosen index into value; an index outside the items matches no mark and puts the focus
 * on item 0.
 */
#include "toolkit/radio_buttons.h"

namespace vx {

void RadioButtons::setData(const DialogField& field) {
    if (const auto* index = std::get_if<int>(&field)) {
        value = uint16_t(*index);
        sel = *index >= 0 && *index < int(items.size()) ? *index : 0;
        drawView();
    }
}

void RadioButtons::movedTo(int item) {
    press(item);
    changed(item);
}

}  // namespace vx
