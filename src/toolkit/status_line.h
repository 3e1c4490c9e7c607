// The status line: the bottom row, showing the items of the first
// definition whose range of help contexts holds the current one, then a
// hint for that context. It sees every key first (the program hands them
// over, inside modal runs too) and turns the key of an item whose command
// is enabled into that command. An item with an empty text is not shown
// but its key works; an item with command 0 only shows its text. Pressing
// the mouse on an item highlights it; releasing it there sends the command.
#pragma once

#include <string>
#include <vector>

#include "toolkit/menu_records.h"
#include "toolkit/view.h"

namespace vx {

class StatusLine : public View {
  public:
    StatusLine(const Rect& bounds, std::vector<StatusDef> defs);

    // Replaces the definitions (after a reload of the menus, say).
    void setDefs(std::vector<StatusDef> defs);
    const std::vector<StatusDef>& defs() const { return defs_; }
    // The first definition whose range holds `helpCtx`, or nullptr.
    const StatusDef* defFor(uint16_t helpCtx) const;

    // Draws the items of the current definition, then " " + hint.
    void draw() override;
    // The hint for a help context, drawn after the items; none by default.
    virtual std::string hint(uint16_t helpCtx);
    void handleEvent(Event& event) override;
    const Palette& getPalette() const override;

    // Columns an item takes (its text with a blank on either side), from
    // column 0; empty when it is not shown.
    Rect itemRect(const StatusItem* item) const;

  private:
    const StatusItem* itemAt(Point global) const;
    void trackMouse(const Event& press);

    std::vector<StatusDef> defs_;
    const StatusItem* pressed_ = nullptr;
};

}  // namespace vx
