/*
 * Builder calls queue steps, and readInput() plays them back against a simulated clock, so
 * scripted waits take no real time. A call or a wait is consumed on the way through a read, while
 * an input, a pause or a timeout ends it. present() copies the screen, and the row, text and
 * attribute dumps read that copy, so they show the last frame presented and nothing drawn since.
 */
#include "harness/screen_console.h"

#include <poll.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "toolkit/view.h"

namespace vx::test {

// The frame starts at the console's size, so the dumps have cells to read before the first
// present().
ScreenConsole::ScreenConsole(int width, int height)
    : width_(width), height_(height), frame_(width, height) {}

bool ScreenConsole::readInput(int timeoutMs, std::vector<InputEvent>& out) {
    lastTimeoutMs_ = timeoutMs;
    while (!script_.empty()) {
        // The step leaves the queue before it runs, so a call may add steps itself: they go to the
        // end, and this loop still finds them when the call was the last one.
        Step step = std::move(script_.front());
        script_.pop_front();
        switch (step.kind) {
            case Step::Kind::Call:
                step.call();
                break;
            case Step::Kind::Wait:
                // Waits add up before the next event: wait(50), wait(20) and a key deliver the key
                // with the clock 70 ms on.
                clock_ += uint64_t(step.ms);
                break;
            case Step::Kind::Pause:
                reportReadable(out);
                return true;
            case Step::Kind::Timeout:
                // A negative timeout must not reach the clock: cast to unsigned, -1 would wrap and
                // set it back by 1 ms. The failure is recorded and the script goes on.
                if (timeoutMs < 0)
                    ADD_FAILURE() << "the program waits for input with no timeout";
                else
                    clock_ += uint64_t(timeoutMs);
                reportReadable(out);
                return true;
            case Step::Kind::Input:
                // The size changes only as the event is handed over, so width() and height() match
                // it when the program handles it. The frame keeps its old size until the next
                // present().
                if (step.input.type == InputEvent::Type::Resize) {
                    width_ = step.input.width;
                    height_ = step.input.height;
                }
                out.push_back(std::move(step.input));
                return true;
        }
    }
    return false;
}

void ScreenConsole::reportReadable(std::vector<InputEvent>& out) const {
    for (const int descriptor : watched_) {
        pollfd ready{descriptor, POLLIN, 0};
        // The zero timeout only looks and reads nothing, so a descriptor is reported again at each
        // pause until the program drains it. A hang-up also makes poll() return 1 and counts as
        // readable.
        if (::poll(&ready, 1, 0) != 1) continue;
        InputEvent news;
        news.type = InputEvent::Type::Readable;
        news.descriptor = descriptor;
        out.push_back(std::move(news));
    }
}

void ScreenConsole::present(const ScreenBuffer& screen) {
    frame_ = screen;
    ++frames_;
}

ScreenConsole& ScreenConsole::push(Step step) {
    // More script means more input: a program may run again.
    SetInputEnded(false);
    script_.push_back(std::move(step));
    return *this;
}

ScreenConsole& ScreenConsole::pushInput(InputEvent input) {
    Step step;
    // A new Step is of kind Input already, so only the event needs filling in.
    step.input = std::move(input);
    return push(std::move(step));
}

ScreenConsole& ScreenConsole::key(uint16_t keyCode, uint8_t shiftState) {
    InputEvent input;
    input.type = InputEvent::Type::Key;
    input.key = {keyCode, shiftState};
    return pushInput(input);
}

ScreenConsole& ScreenConsole::type(std::string_view text) {
    // The cast matters for bytes above 0x7F: isupper() is undefined for a negative char. Only
    // capitals carry a shift state; a shifted sign such as '!' goes without.
    for (char c : text) key(KeyForChar(c), std::isupper(uint8_t(c)) ? kShiftLeft : 0);
    return *this;
}

ScreenConsole& ScreenConsole::mouse(MouseInput::Kind kind, int x, int y, uint8_t buttons) {
    InputEvent input;
    input.type = InputEvent::Type::Mouse;
    input.mouse.kind = kind;
    input.mouse.x = x;
    input.mouse.y = y;
    input.mouse.buttons = buttons;
    return pushInput(input);
}

ScreenConsole& ScreenConsole::mouseDown(int x, int y, uint8_t buttons) {
    return mouse(MouseInput::Kind::Down, x, y, buttons);
}
ScreenConsole& ScreenConsole::mouseMove(int x, int y, uint8_t buttons) {
    return mouse(MouseInput::Kind::Move, x, y, buttons);
}
ScreenConsole& ScreenConsole::mouseUp(int x, int y) {
    return mouse(MouseInput::Kind::Up, x, y, 0);
}

ScreenConsole& ScreenConsole::click(int x, int y, uint8_t buttons) {
    return mouseDown(x, y, buttons).mouseUp(x, y);
}

ScreenConsole& ScreenConsole::doubleClick(int x, int y, uint8_t buttons) {
    return click(x, y, buttons).wait(50).click(x, y, buttons);
}

ScreenConsole& ScreenConsole::wheel(int x, int y, bool up) {
    return mouse(up ? MouseInput::Kind::WheelUp : MouseInput::Kind::WheelDown, x, y, 0);
}

ScreenConsole& ScreenConsole::paste(std::string cp437) {
    InputEvent input;
    input.type = InputEvent::Type::Paste;
    input.paste = std::move(cp437);
    return pushInput(input);
}

ScreenConsole& ScreenConsole::resize(int width, int height) {
    InputEvent input;
    input.type = InputEvent::Type::Resize;
    input.width = width;
    input.height = height;
    return pushInput(input);
}

ScreenConsole& ScreenConsole::pause() {
    Step step;
    step.kind = Step::Kind::Pause;
    return push(std::move(step));
}

ScreenConsole& ScreenConsole::timeout() {
    Step step;
    step.kind = Step::Kind::Timeout;
    return push(std::move(step));
}

ScreenConsole& ScreenConsole::wait(int ms) {
    Step step;
    step.kind = Step::Kind::Wait;
    step.ms = ms;
    return push(std::move(step));
}

// Whatever `f` captures by reference must live until a read reaches this step.
ScreenConsole& ScreenConsole::then(std::function<void()> f) {
    Step step;
    step.kind = Step::Kind::Call;
    step.call = std::move(f);
    return push(std::move(step));
}

std::string ScreenConsole::row(int y) const {
    return RowText(frame_, y);
}

std::vector<std::string> ScreenConsole::rows() const {
    std::vector<std::string> all;
    for (int y = 0; y < frame_.height(); ++y) all.push_back(row(y));
    return all;
}

std::string BoxText(const std::vector<std::string>& rows) {
    const std::string side = "\u2551";
    std::string text;
    for (const std::string& row : rows) {
        const std::size_t left = row.find(side), right = row.rfind(side);
        // Equal positions mean no side at all (both npos) or a single one, so the row holds no box
        // line.
        if (left == right) continue;
        // Positions are in bytes and the side takes three: for "║ Oui ║" left is 0 and right 8,
        // which leaves the five bytes " Oui ", added as "Oui ". Boxes side by side count as one,
        // from the outermost sides.
        const std::string inner = row.substr(left + side.size(), right - left - side.size());
        const std::size_t first = inner.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        text += inner.substr(first, inner.find_last_not_of(' ') + 1 - first) + " ";
    }
    return text;
}

std::string ScreenConsole::text(int x, int y, int width) const {
    std::string out;
    for (int i = x; i < x + width; ++i) AppendUtf8(out, Cp437Glyph(frame_.at(i, y).ch));
    return out;
}

std::string ScreenConsole::attrRow(int y) const {
    return AttrRow(frame_, y);
}

// Each cell gives one glyph, which may take several bytes, so a byte offset in the result is not a
// column; Cells() cuts by column.
std::string RowText(const ScreenBuffer& screen, int y) {
    std::string text;
    for (int x = 0; x < screen.width(); ++x) AppendUtf8(text, Cp437Glyph(screen.at(x, y).ch));
    return text;
}

std::string Cells(const std::string& utf8Row, int x0, int x1) {
    std::string out;
    std::string_view rest = utf8Row;
    for (int cell = 0; !rest.empty(); ++cell) {
        char32_t glyph = 0;
        size_t length = DecodeUtf8(rest, glyph);
        // Bytes that do not decode count as one cell up to the end of the row; a length of 0 would
        // keep the loop from ending.
        if (length == 0) length = rest.size();
        if (cell >= x0 && cell < x1) out.append(rest.substr(0, length));
        rest.remove_prefix(length);
    }
    return out;
}

// Column x stands at offset 2 * x: an attribute of 0x1F in column 3 gives characters 6 and 7.
std::string AttrRow(const ScreenBuffer& screen, int y) {
    std::string text;
    char hex[3];
    for (int x = 0; x < screen.width(); ++x) {
        std::snprintf(hex, sizeof hex, "%02X", screen.at(x, y).attr);
        text += hex;
    }
    return text;
}

// The scan code goes in the high byte and the character in the low one. '3' gives 0x0433, while
// 'a' and 'A' share a scan code and differ in the low byte.
uint16_t KeyForChar(char c) {
    const uint8_t code = uint8_t(c);
    const int upper = std::toupper(code);
    if (upper >= 'A' && upper <= 'Z') return uint16_t(kb::kLetterScan[upper - 'A'] << 8 | code);
    if (c >= '1' && c <= '9') return uint16_t((0x02 + (c - '1')) << 8 | code);
    if (c == '0') return uint16_t(0x0B << 8 | code);
    if (c == ' ') return kb::Space;
    if (c == '\r') return kb::Enter;
    if (c == '\t') return kb::Tab;
    // Other characters have a scan code of 0: '-' gives 0x002D.
    return code;
}

}  // namespace vx::test
