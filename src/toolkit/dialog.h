// A modal window of controls on the gray dialog palette (application
// entries 32-63). Esc and the close icon end it with cmCancel; cmOK,
// cmCancel, cmYes and cmNo end its modal run, which closes only when
// valid(command) holds; Return presses the default button.
#pragma once

#include <string>

#include "toolkit/dialog_data.h"
#include "toolkit/window.h"

namespace vx {

// The dialog palette's own entries, for the controls' palettes.
enum DialogColor : uint8_t {
    dcFramePassive = 1,
    dcFrameActive = 2,
    dcFrameIcon = 3,
    dcScrollBarPage = 4,
    dcScrollBarControls = 5,
    dcStaticText = 6,
    dcLabelNormal = 7,
    dcLabelSelected = 8,
    dcLabelShortcut = 9,
    dcButtonNormal = 10,
    dcButtonDefault = 11,
    dcButtonSelected = 12,
    dcButtonDisabled = 13,
    dcButtonShortcut = 14,
    dcButtonShadow = 15,
    dcClusterNormal = 16,
    dcClusterSelected = 17,
    dcClusterShortcut = 18,
    dcInputNormal = 19,
    dcInputSelected = 20,
    dcInputArrows = 21,
    dcHistoryArrow = 22,
    dcHistorySides = 23,
    dcHistoryBarPage = 24,
    dcHistoryBarControls = 25,
    dcListNormal = 26,
    dcListFocused = 27,
    dcListSelected = 28,
    dcListDivider = 29,
    dcInfoPane = 30,
    dcClusterDisabled = 31,
};

class Dialog : public Window {
  public:
    Dialog(const Rect& bounds, std::string title);

    // The interior in the frame's colour, then the controls.
    void draw() override;
    const Palette& getPalette() const override;
    void handleEvent(Event& event) override;
    // Running modally, it is moved back inside an owner that shrank.
    void calcBounds(Rect& bounds, Point delta) override;
    // cmCancel is always accepted; anything else asks every control.
    bool valid(uint16_t command) override;
    // Runs the modal loop; a run not ended by cmCancel then tells the
    // controls (cmRecordHistory) so that typed lines enter their history.
    uint16_t execute() override;

    // Loads the fields into the data controls, in insertion order; missing
    // fields leave the remaining controls as they are. Dialogs with a
    // record of their own override both.
    virtual void setData(const DialogRecord& record);
    virtual DialogRecord getData() const;

  protected:
    // The commands that end the modal run: cmOK, cmCancel, cmYes, cmNo.
    // Dialogs with buttons of their own add theirs.
    virtual bool endsModalRun(uint16_t command) const;
};

}  // namespace vx
