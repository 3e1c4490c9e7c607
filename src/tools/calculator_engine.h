// The pocket calculator's arithmetic: numbers typed key by key, operations
// done left to right as each operator key comes (no precedence), percent,
// sign, square root, backspace and clear. A double stands for the original's
// six-byte real; what shows is cut by the display rules, not by precision.
#pragma once

#include <cstdint>
#include <string>

namespace vx {

// The characters of the keys that are not on the keyboard as such.
inline constexpr uint8_t kCalcBackspaceKey = 27;  // the ← button
inline constexpr uint8_t kCalcSignKey = 241;      // ±
inline constexpr uint8_t kCalcRootKey = 251;      // √
// At most this many characters of a number show.
inline constexpr size_t kCalcDigitsMax = 15;

class CalculatorEngine {
  public:
    enum class State : uint8_t {
        StartsNumber = 0,  // the next digit starts a new number
        Typing = 1,        // a number is being typed (or was made by √)
        Error = 2,         // only C leaves it
    };

    CalculatorEngine() { ResetDisplay(); }

    // One key, by its character (any letter case): 0-9 . C, backspace (8
    // or 27), sign ('_' or 241), root ('S' or 251), operators + - * / % =
    // and Return (13). Any other character does nothing.
    void PressKey(uint8_t c);

    // The sign character (' ' or '-') followed by the digits: what is copied.
    std::string shownText() const { return std::string(1, sign) + digits; }
    // The value shown, as sign and digits read.
    double displayValue() const;

    State state = State::StartsNumber;
    std::string digits;  // at most kCalcDigitsMax characters, or the error text
    char sign = ' ';
    char pendingOp = '=';
    double operand = 0;

  private:
    void ResetDisplay();
    void ShowError();
    void StartEntry();
    void Show(double value);
    void TypeDigit(char digit);
    void TypePoint();
    void Backspace();
    void SquareRoot();
    void Operator(char op);
};

}  // namespace vx
