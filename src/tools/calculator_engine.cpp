#include "tools/calculator_engine.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "catalogue/message_catalogue.h"
#include "platform/cp437.h"

namespace vx {
namespace {

constexpr uint16_t kErrorText = 295;  // "Erreur"
// Ten decimals and the point: a text this long has 16 integer digits or more.
constexpr size_t kTooLongForDisplay = 27;

bool IsOperator(uint8_t c) {
    return c == '+' || c == '-' || c == '*' || c == '/' || c == '=' || c == '%' || c == '\r';
}

}  // namespace

void CalculatorEngine::ResetDisplay() {
    state = State::StartsNumber;
    digits = "0";
    sign = ' ';
    pendingOp = '=';
}

void CalculatorEngine::ShowError() {
    state = State::Error;
    digits = CatalogueText(kErrorText).substr(0, kCalcDigitsMax);
    sign = ' ';
}

void CalculatorEngine::StartEntry() {
    // After a result the old number and its sign are dropped, so a backspace then clears to 0
    // rather than shortening the result.
    if (state != State::StartsNumber) return;
    state = State::Typing;
    digits = "0";
    sign = ' ';
}

void CalculatorEngine::Show(double value) {
    if (!std::isfinite(value)) {
        ShowError();
        return;
    }
    // The largest double has 309 integer digits; with sign, point, ten decimals and the terminator
    // it needs 322 characters.
    char text[400];
    std::snprintf(text, sizeof text, "%.10f", value);
    std::string shown = text;
    sign = ' ';
    if (!shown.empty() && shown.front() == '-') {
        shown.erase(0, 1);
        sign = '-';
    }
    // Measured without the sign and before the zeros go, so the length depends on the integer
    // digits: 10^15 has 16 of them, 27 characters in all, and is an error.
    if (shown.size() >= kTooLongForDisplay) {
        ShowError();
        return;
    }
    while (!shown.empty() && shown.back() == '0') shown.pop_back();
    if (!shown.empty() && shown.back() == '.') shown.pop_back();
    // A negative value too small for ten decimals shows as 0, not -0.
    if (shown.empty() || shown == "0") {
        shown = "0";
        sign = ' ';
    }
    // Cut, not rounded. A cut just after the point leaves it at the end, where displayValue drops
    // it.
    digits = shown.substr(0, kCalcDigitsMax);
}

double CalculatorEngine::displayValue() const {
    std::string_view text = digits;
    if (!text.empty() && text.back() == '.') text.remove_suffix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return sign == '-' ? -value : value;
}

void CalculatorEngine::TypeDigit(char digit) {
    StartEntry();
    // A lone 0 gives way to the digit: 0 then 7 reads "7". After "0." digits are added.
    if (digits == "0") digits.clear();
    if (digits.size() < kCalcDigitsMax) digits += digit;
}

void CalculatorEngine::TypePoint() {
    StartEntry();
    if (digits.find('.') == std::string::npos && digits.size() < kCalcDigitsMax) digits += '.';
}

void CalculatorEngine::Backspace() {
    StartEntry();
    if (digits.size() <= 1) {
        digits = "0";
    } else {
        digits.pop_back();
    }
}

// The root replaces the number shown and leaves the pending operation and
// its operand alone: 5 + 9 √ = gives 8, as on a pocket calculator. √0 is 0.
void CalculatorEngine::SquareRoot() {
    // Set before the calculation so that ShowError can still replace it. Typing makes the root
    // count as an entry, which Operator requires.
    state = State::Typing;
    const double r = displayValue();
    if (r < 0) {
        ShowError();
        return;
    }
    Show(std::sqrt(r));
}

void CalculatorEngine::Operator(char op) {
    // A second operator in a row does not replace the first.
    if (state != State::Typing) return;
    state = State::StartsNumber;
    double r = displayValue();
    if (op == '%') {
        // 200 + 10 % turns 10 into 200 * 10 / 100 = 20 and shows 220; 50 * 10 % turns it into 0.1
        // and shows 5.
        if (pendingOp == '+' || pendingOp == '-') r = operand * r / 100;
        if (pendingOp == '*' || pendingOp == '/') r = r / 100;
    }
    switch (pendingOp) {
        case '+':
            Show(operand + r);
            break;
        case '-':
            Show(operand - r);
            break;
        case '*':
            Show(operand * r);
            break;
        case '/':
            if (r == 0) {
                ShowError();
            } else {
                Show(operand / r);
            }
            break;
        // After =, % or Return nothing is pending: the number shown just becomes the operand.
        default:
            break;
    }
    pendingOp = op;
    // Read back from the display, so chains go on with the cut value: 1 / 3 shows 0.3333333333,
    // and * 3 = then shows 0.9999999999.
    operand = displayValue();
}

void CalculatorEngine::PressKey(uint8_t key) {
    const uint8_t c = Cp437UpperCase(key);
    if (state == State::Error && c != 'C') return;
    if (c >= '0' && c <= '9') {
        TypeDigit(char(c));
    } else if (c == '.') {
        TypePoint();
    } else if (c == '\b' || c == kCalcBackspaceKey) {
        Backspace();
    } else if (c == '_' || c == kCalcSignKey) {
        sign = sign == '-' ? ' ' : '-';
    } else if (c == 'S' || c == kCalcRootKey) {
        SquareRoot();
    } else if (IsOperator(c)) {
        Operator(char(c));
    } else if (c == 'C') {
        ResetDisplay();
    }
}

}  // namespace vx
