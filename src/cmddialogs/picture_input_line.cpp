/*
 * Passes typed and pasted characters through CheckPicture before they reach the line's data.
 * handleEvent first asks sizeAfterDeletion whether there is room, then typeCharacter tries the
 * change on a copy and keeps it when the picture allows it; other events go to InputLine. On
 * closing, valid runs the same check and holds back a text that is not complete.
 */
#include "cmddialogs/picture_input_line.h"

#include "common/string_utils.h"
#include "dialogs/message_box.h"
#include "platform/keys.h"
#include "toolkit/commands.h"

namespace vx {

PictureInputLine::PictureInputLine(const Rect& bounds, PictureDefinition definition)
    : InputLine(bounds, definition.maxLength), picture_(std::move(definition.picture)) {}

int PictureInputLine::sizeAfterDeletion() const {
    const int size = int(data.size());
    if (overwrite()) return curPos < size ? size - 1 : size;
    return size - (selEnd - selStart);
}

bool PictureInputLine::typeCharacter(char c) {
    // CheckPicture may alter its text even when it refuses it, so data stays untouched until the
    // check has passed.
    std::string copy = data;
    int at = curPos;
    if (overwrite()) {
        if (at < int(copy.size())) copy.erase(std::size_t(at), 1);
    } else if (selStart < selEnd) {
        copy.erase(std::size_t(selStart), std::size_t(selEnd - selStart));
        at = selStart;
    }
    if (int(copy.size()) >= maxLen) return false;
    const bool atEnd = at == int(copy.size());
    copy.insert(std::size_t(at), 1, c);
    int matched = 0;
    selStart = selEnd = 0;
    if (CheckPicture(copy, picture_, matched) == PictureCheck::Invalid) {
        Beep();
        return false;
    }
    // With "###-####", typing 3 after "12" stores "123-" and puts the cursor at 4.
    data = std::move(copy);
    // Literals filled in after the end are passed over; typed in the
    // middle, the cursor stays behind the new character.
    curPos = atEnd ? matched : at + 1;
    return true;
}

void PictureInputLine::handleEvent(Event& event) {
    if ((state & sfSelected) != 0 && event.what == evPaste) {
        // A refused character ends the paste; those accepted before it stay.
        for (const char c : PastedLine(event.paste))
            if (sizeAfterDeletion() >= maxLen || !typeCharacter(c)) break;
        makeCursorVisible();
        drawView();
        clearEvent(event);
        return;
    }
    if ((state & sfSelected) != 0 && event.what == evKeyDown) {
        const uint8_t c = event.keyDown.charCode();
        if (c >= ' ' && event.keyDown.keyCode != kb::CtrlBack && sizeAfterDeletion() < maxLen) {
            // The event is cleared even after a refusal, or InputLine would receive the character
            // unchecked.
            typeCharacter(char(c));
            makeCursorVisible();
            drawView();
            clearEvent(event);
            return;
        }
    }
    InputLine::handleEvent(event);
}

bool PictureInputLine::valid(uint16_t command) {
    if (command == cmCancel || command == cmValid || command == cmReleasedFocus) return true;
    // Checked on a copy, so that closing adds no literals to the line. An empty text passes when
    // the whole picture is optional, as with "<#", but not with "<Y".
    std::string text = data;
    int matched = 0;
    if (CheckPicture(text, picture_, matched) == PictureCheck::Complete) return true;
    ShowAlert("You must complete input line", afError | afOK);
    selectAll(true);
    drawView();
    return false;
}

std::unique_ptr<PictureInputLine> CreatePictureInputLine(const Rect& bounds,
                                                         std::string_view written) {
    std::optional<PictureDefinition> picture = ReadPicture(written);
    if (!picture) return nullptr;
    return std::make_unique<PictureInputLine>(bounds, std::move(*picture));
}

}  // namespace vx
