/*
 * Builds the dialog and joins its controls through broadcasts. Focusing an element in the list
 * runs elementFocused, which sends cmColourElement; handleEvent answers by pointing the sample at
 * that element's byte in record_. The sample then announces the byte's value, and a choice in the
 * swatches or buttons goes back to it as a foreground or background broadcast that changes the
 * byte. Edits therefore land in the dialog's own copy of the record, which setPalette must load
 * first.
 */
#include "tools/field_colour_dialog.h"

#include <array>
#include <functional>

#include "catalogue/message_catalogue.h"
#include "catalogue/messages.h"
#include "toolkit/button.h"
#include "toolkit/label.h"
#include "toolkit/list_box.h"
#include "toolkit/radio_buttons.h"
#include "toolkit/scroll_bar.h"
#include "tools/colour_broadcasts.h"
#include "tools/colour_sample.h"
#include "tools/colour_swatches.h"

namespace vx {
namespace {

constexpr int kWidth = 55;
constexpr int kHeight = 12;
constexpr char kSampleText[] = " Velkorix 6 ";

// The attributes a monochrome screen shows, in the order of the buttons.
constexpr std::array<uint8_t, 4> kMonochromeAttributes = {0x07, 0x0F, 0x01, 0x70};

class ElementList : public ListBox {
  public:
    using ListBox::ListBox;
    std::function<void(int item)> onFocus;

    // The base class moves the focus first, so the callback gets the position the list settled on,
    // not the requested one. An empty list reports nothing.
    void focusItem(int item) override {
        ListBox::focusItem(item);
        if (onFocus && range > 0) onFocus(focused);
    }
};

// Shows the button of the edited attribute (none when it is not one of
// the four), and a press chooses that attribute's two colours.
class AttributeButtons : public RadioButtons {
  public:
    explicit AttributeButtons(const Rect& bounds)
        : RadioButtons(
              bounds,
              {CatalogueText(Msg::AttributeNormal), CatalogueText(Msg::AttributeBright),
               CatalogueText(Msg::AttributeUnderline), CatalogueText(Msg::AttributeInverse)}) {
        // The attribute is copied before the broadcasts, because handleEvent rewrites value when a
        // cmColourValue arrives. The byte travels as two halves: 0x70 sends foreground 0, then
        // background 7.
        onChange = [this](int) {
            if (value >= kMonochromeAttributes.size()) return;
            const uint8_t attribute = kMonochromeAttributes[value];
            BroadcastColour(*this, cmColourForeground, attribute & 0x0F);
            BroadcastColour(*this, cmColourBackground, attribute >> 4);
        };
    }

    void handleEvent(Event& event) override {
        RadioButtons::handleEvent(event);
        if (event.what != evBroadcast || event.message.command != cmColourValue) return;
        // One past the last button means no button is marked, and onChange ignores that value. An
        // edited 0x1E stays at 4, while 0x0F becomes 1.
        value = uint16_t(kMonochromeAttributes.size());
        for (std::size_t i = 0; i < kMonochromeAttributes.size(); ++i)
            if (kMonochromeAttributes[i] == event.message.infoInt) value = uint16_t(i);
        drawView();
    }
};

void SetShown(View* view, bool shown) {
    if (shown) {
        view->show();
    } else {
        view->hide();
    }
}

}  // namespace

std::vector<ColourElement> FieldColourElements() {
    return {
        {CatalogueText(Msg::ColourText), PaletteEntryOf(kTextColourAt)},
        {CatalogueText(Msg::ColourInputField), PaletteEntryOf(kEntryColourAt)},
        {CatalogueText(Msg::ColourSearchField), PaletteEntryOf(kSearchColourAt)},
        {CatalogueText(Msg::ColourBackground), PaletteEntryOf(kBackgroundAt), true},
    };
}

FieldColourDialog::FieldColourDialog(FieldColourForm form, std::vector<ColourElement> elements)
    : Dialog(Rect(0, 0, kWidth, kHeight), CatalogueText(Msg::FieldColoursTitle)),
      form_(form),
      elements_(std::move(elements)) {
    options |= ofCentered;
    helpCtx = kFieldColourHelpContext;

    auto* bar = new ScrollBar(Rect(22, 2, 23, 6));
    insert(bar);
    auto* list = new ElementList(Rect(2, 2, 22, 6), 1, bar);
    list_ = list;
    insert(list_);
    insert(new Label(Rect(2, 1, 11, 2), CatalogueText(Msg::FieldColoursItem), list_));

    foreground_ = new ColourSwatches(Rect(25, 2, 37, 6), SwatchLayer::Foreground);
    auto* background = new ColourSwatches(Rect(40, 2, 52, 4), SwatchLayer::Background);
    // Wide enough for "Surbrillance" and "Attributs", which the swatches'
    // columns would cut: the two never show together.
    auto* attributes = new AttributeButtons(Rect(25, 2, 42, 6));
    const bool colour = form_ == FieldColourForm::Colour;
    // Both sets of controls are created whatever the form, and the unused one is hidden, since
    // they occupy the same columns.
    const auto place = [this](View* control, const Rect& labelBounds, uint16_t label, bool shown) {
        insert(control);
        auto* caption = new Label(labelBounds, CatalogueText(label), control);
        insert(caption);
        SetShown(control, shown);
        SetShown(caption, shown);
    };
    place(foreground_, Rect(25, 1, 37, 2), 261, colour);
    place(background, Rect(40, 1, 52, 2), 262, colour);
    sample_ = new ColourSample(Rect(2, 7, 53, 8), kSampleText);
    insert(sample_);
    place(attributes, Rect(24, 1, 35, 2), 263, !colour);

    insert(new Button(Rect(12, kHeight - 3, 22, kHeight - 1), CatalogueText(Msg::Ok), cmOK,
                      bfDefault));
    insert(
        new Button(Rect(32, kHeight - 3, 42, kHeight - 1), CatalogueText(Msg::Cancel), cmCancel));

    std::vector<std::string> names;
    // Read from the member, as the constructor's parameter has been moved from.
    for (const ColourElement& element : elements_) names.push_back(element.name);
    list->newList(std::move(names));
    // Connected last: elementFocused uses foreground_ and sample_, which must exist by then.
    list->onFocus = [this](int item) { elementFocused(item); };
}

void FieldColourDialog::setPalette(const SharedConfigPalette& palette) {
    // Loaded before the focus moves, so that the values announced for the first element come from
    // the new record.
    record_ = palette;
    list_->focusItem(0);
    list_->focus();
}

void FieldColourDialog::elementFocused(int item) {
    if (item < 0 || std::size_t(item) >= elements_.size()) return;
    const ColourElement& element = elements_[std::size_t(item)];
    // Without the test of the form, the monochrome dialog would bring up the swatches over its
    // buttons.
    if (form_ == FieldColourForm::Colour) SetShown(foreground_, !element.backgroundOnly);
    // Only the background shows for the screen background.
    sample_->setText(element.backgroundOnly ? " " : kSampleText);
    BroadcastColour(*list_, cmColourElement, element.paletteEntry);
}

void FieldColourDialog::handleEvent(Event& event) {
    Dialog::handleEvent(event);
    if (event.what != evBroadcast || event.message.command != cmColourElement) return;
    // Entries count from 1, so entry 1 is record_[0]. An entry outside the record leaves the
    // sample on its former byte, and the event is consumed all the same.
    const int entry = event.message.infoInt;
    if (entry >= 1 && entry <= int(record_.size()))
        sample_->pointAt(record_[std::size_t(entry - 1)]);
    clearEvent(event);
}

}  // namespace vx
