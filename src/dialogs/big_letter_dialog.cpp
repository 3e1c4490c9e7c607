#include "dialogs/big_letter_dialog.h"

#include <variant>

#include "catalogue/host_texts.h"
#include "catalogue/message_catalogue.h"
#include "catalogue/messages.h"
#include "dialogs/message_box.h"
#include "dialogs/run_data_dialog.h"
#include "toolkit/button.h"
#include "toolkit/dialog.h"
#include "toolkit/input_line.h"
#include "toolkit/label.h"
#include "toolkit/radio_buttons.h"

namespace vx {
namespace {

constexpr int kWidth = 44;

// Fields: the font (radio buttons), then the text.
Dialog* MakeBigLetterDialog() {
    auto* dialog = new Dialog(Rect(0, 0, kWidth, 9), CatalogueText(Msg::BigLettersTitle));
    dialog->options |= ofCentered;
    dialog->insert(new RadioButtons(Rect(2, 4, 42, 5), {CatalogueText(Msg::BigLettersLarge),
                                                        CatalogueText(Msg::BigLettersMedium)}));
    dialog->insert(new Button(Rect(6, 6, 16, 8), CatalogueText(Msg::Ok), cmOK, bfDefault));
    dialog->insert(new Button(Rect(kWidth / 2 + 6, 6, kWidth / 2 + 16, 8),
                              CatalogueText(Msg::Cancel), cmCancel, bfNormal));
    auto* text = new InputLine(Rect(30, 2, 42, 3), kBigLetterMaxText);
    dialog->insert(text);
    dialog->insert(new Label(Rect(1, 2, 30, 3), CatalogueText(Msg::BigLettersPrompt), text));
    text->select();
    return dialog;
}

}  // namespace

uint16_t BigLetters::ShowBigLetters(std::string& area) {
    if (!glyphs_) {
        ShowAlert(HostTextString(HostText::BigLettersNoFont), afError | afOK);
        return cmCancel;
    }
    DialogRecord record{int(bigLetterFont), std::string()};
    if (RunDataDialog(MakeBigLetterDialog(), &record) != cmOK) return cmCancel;
    // A record of another size, or with other types in it, gives null pointers and ends as a
    // cancel, before the font is changed.
    const int* font = record.size() == 2 ? std::get_if<int>(&record[0]) : nullptr;
    const std::string* text = record.size() == 2 ? std::get_if<std::string>(&record[1]) : nullptr;
    if (!font || !text) return cmCancel;
    // A value other than Medium counts as Large, so bigLetterFont holds one of the two known
    // sizes.
    bigLetterFont =
        *font == int(BigLetterSize::Medium) ? BigLetterSize::Medium : BigLetterSize::Large;
    DrawBigLetters(area, *text, bigLetterFont, *glyphs_);
    return cmOK;
}

}  // namespace vx
