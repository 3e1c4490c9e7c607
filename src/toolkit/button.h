// A push button: a caption with a '~' hot key, a command it sends when
// pressed (click, Space while focused, its hot key, or Return while it is
// the default button) and a shadow.
#pragma once

#include <string>

#include "toolkit/view.h"

namespace vx {

enum ButtonFlags : uint8_t {
    bfNormal = 0x00,
    bfDefault = 0x01,        // the dialog's default button: Return presses it
    bfLeftJust = 0x02,       // caption at the left instead of centred
    bfBroadcast = 0x04,      // pressing broadcasts the command to the owner (info: the button)
    bfNotSelectable = 0x08,  // never takes the focus; clicks and hot keys still press it
};

class Button : public View {
  public:
    Button(const Rect& bounds, std::string title, uint16_t command, uint8_t flags = bfNormal);

    std::string title;
    uint16_t command;
    uint8_t flags;
    // Whether Return presses this button now. A focused button is the
    // default one while it has the focus; the bfDefault button takes the
    // part back when the focus leaves it.
    bool amDefault;

    void draw() override;
    // Palette entries: 1 normal, 2 default, 3 selected, 4 disabled text,
    // 5-7 shortcut, 8 shadow.
    const Palette& getPalette() const override;
    void handleEvent(Event& event) override;
    void setState(uint16_t mask, bool enable) override;

    // Makes this button the one Return presses (or gives that back to the
    // bfDefault button). Dialogs call it when the default depends on focus.
    void makeDefault(bool enable);
    // Sends (or broadcasts) the command; a disabled command does nothing.
    virtual void press();

  private:
    bool down_ = false;  // drawn pressed while the mouse holds it
};

}  // namespace vx
