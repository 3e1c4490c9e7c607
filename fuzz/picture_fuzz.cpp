// Pictures come from menu files and texts from the keyboard: any picture and
// any keys must check, type and paste without a crash or a hang. Input: one
// byte for the picture's length, the picture, then the keys.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cmddialogs/picture.h"
#include "cmddialogs/picture_input_line.h"
#include "platform/keys.h"
#include "toolkit/event.h"

namespace {

// Editing keys besides characters, chosen by the low bits of a byte below 32.
constexpr uint16_t kEditingKeys[] = {vx::kb::Left, vx::kb::Right, vx::kb::Home, vx::kb::End,
                                     vx::kb::Back, vx::kb::Del,   vx::kb::Ins,  vx::kb::CtrlY};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::size_t pictureLength = std::min<std::size_t>(data[0], size - 1);
    const std::string_view written(reinterpret_cast<const char*>(data + 1), pictureLength);
    const std::string_view keys(reinterpret_cast<const char*>(data + 1 + pictureLength),
                                size - 1 - pictureLength);

    std::string text(keys);
    int cursor = 0;
    const vx::PictureCheck check = vx::CheckPicture(text, written, cursor);
    if (check != vx::PictureCheck::Invalid && (cursor < 0 || std::size_t(cursor) > text.size()))
        std::abort();

    std::unique_ptr<vx::PictureInputLine> line =
        vx::CreatePictureInputLine(vx::Rect(0, 0, 20, 1), written);
    if (!line) return 0;
    line->setState(vx::sfSelected, true);
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const uint8_t byte = uint8_t(keys[k]);
        vx::Event event;
        if (byte == 0x1F && k + 1 < keys.size()) {
            // A paste of the next few bytes.
            const std::size_t length =
                std::min<std::size_t>(uint8_t(keys[k + 1]) % 16, keys.size() - k - 2);
            event.what = vx::evPaste;
            event.paste = std::string(keys.substr(k + 2, length));
            k += 1 + length;
        } else if (byte < 32) {
            event = vx::Event::key(kEditingKeys[byte % 8]);
        } else {
            event = vx::Event::key(uint16_t(byte));
        }
        line->handleEvent(event);
        if (line->curPos < 0 || std::size_t(line->curPos) > line->data.size()) std::abort();
    }
    return 0;
}
