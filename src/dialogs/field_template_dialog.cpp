#include "dialogs/field_template_dialog.h"

#include <optional>
#include <variant>
#include <vector>

#include "catalogue/host_texts.h"
#include "catalogue/message_catalogue.h"
#include "catalogue/messages.h"
#include "dialogs/field_templates.h"
#include "dialogs/message_box.h"
#include "dialogs/run_data_dialog.h"
#include "toolkit/button.h"
#include "toolkit/dialog.h"
#include "toolkit/list_box.h"
#include "toolkit/scroll_bar.h"

namespace vx {
namespace {

// A double click (or Space) on a template chooses it, as OK does.
class FieldTemplateDialog : public Dialog {
  public:
    FieldTemplateDialog() : Dialog(Rect(0, 0, 24, 21), CatalogueText(Msg::FieldTypeTitle)) {
        options |= ofCentered;
        insert(new Button(Rect(1, 18, 12, 20), CatalogueText(Msg::Ok), cmOK, bfDefault));
        insert(new Button(Rect(12, 18, 23, 20), CatalogueText(Msg::Cancel), cmCancel, bfNormal));
        auto* bar = new ScrollBar(Rect(21, 1, 22, 17));
        insert(bar);
        // The list stops short of the bar's column, so that the bar shows.
        auto* list = new ListBox(Rect(2, 1, 21, 17), 1, bar);
        std::vector<std::string> texts;
        for (const FieldTemplate& field : FieldTemplates()) texts.emplace_back(field.text);
        list->newList(std::move(texts));
        insert(list);
        list->select();
    }

    void handleEvent(Event& event) override {
        Dialog::handleEvent(event);
        // The dialog ends with cmOK directly, so a choice in the list needs no button press.
        if (event.what == evBroadcast && event.message.command == cmListItemSelected) {
            endModal(cmOK);
            clearEvent(event);
        }
    }
};

// Asks until a count is accepted; nullopt when cancelled.
std::optional<int> AskCount(int label, int least) {
    // Declared outside the loop so that a refused entry comes back for correction instead of an
    // empty line.
    std::string typed;
    for (;;) {
        if (AskLine("", CatalogueText(label), typed, kFieldCountDigits, false) == cmCancel)
            return std::nullopt;
        if (const std::optional<int> count = ParseFieldCount(typed, least)) return count;
        ShowAlert(HostTextString(HostText::FieldCountRefused), {typed, least}, afError | afOK);
    }
}

}  // namespace

uint16_t PickFieldTemplate(std::string& result) {
    // Emptied at once and filled only at the end, so a cancel at any point leaves it empty.
    result.clear();
    // One integer, the list position; the box starts on the first template.
    DialogRecord record{0};
    if (RunDataDialog(new FieldTemplateDialog, &record) != cmOK) return cmCancel;
    const int* chosen = record.empty() ? nullptr : std::get_if<int>(&record.front());
    const std::span<const FieldTemplate> templates = FieldTemplates();
    // Checked before the cast value is used, as templates[index] has no range check of its own.
    if (!chosen || *chosen < 0 || size_t(*chosen) >= templates.size()) return cmCancel;
    const size_t index = size_t(*chosen);

    // Stays 0 for templates without sizing, where SizedFieldTemplate ignores it.
    int size = 0;
    int decimals = 0;
    if (templates[index].sizing != FieldSizing::None) {
        const std::optional<int> asked = AskCount(324, kMinFieldSize);
        if (!asked) return cmCancel;
        size = *asked;
    }
    // Comes after the size question, which such a template has already passed above.
    if (templates[index].sizing == FieldSizing::SizeAndDecimals) {
        const std::optional<int> asked = AskCount(325, kMinFieldDecimals);
        if (!asked) return cmCancel;
        decimals = *asked;
    }
    result = SizedFieldTemplate(index, size, decimals);
    return cmOK;
}

}  // namespace vx
