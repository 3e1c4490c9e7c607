#include "tools/calculator_engine.h"

#include <gtest/gtest.h>

#include <string>

#include "harness/built_catalogue.h"

namespace vx {
namespace {

using CalculatorEngineTest = test::BuiltCatalogueTest;

// Keys by character; "R" stands for √, "B" for the ← button, "~" for ±.
std::string Press(std::string_view keys) {
    CalculatorEngine engine;
    for (char k : keys) {
        uint8_t c = uint8_t(k);
        if (k == 'R') c = kCalcRootKey;
        if (k == 'B') c = kCalcBackspaceKey;
        if (k == '~') c = kCalcSignKey;
        engine.PressKey(c);
    }
    return engine.shownText();
}

struct KeysCase {
    std::string_view keys;
    std::string_view shown;
};

TEST_F(CalculatorEngineTest, KeySequences) {
    const KeysCase cases[] = {
        {"", " 0"},
        {"12+7*2=", " 38"},  // left to right, no precedence
        {"200+10%", " 220"},
        {"200*10%", " 20"},
        {"200+10%5=", " 5"},  // the pending % computes nothing
        {"1/3=", " 0.3333333333"},
        {"2/3=", " 0.6666666667"},
        {"2/0=", " Erreur"},
        {"2/0=5+1=", " Erreur"},  // only C leaves the error
        {"2/0=C", " 0"},
        {"2/0=c7", " 7"},
        {"2~R", " Erreur"},  // root of a negative
        {"0R", " 0"},        // the root of 0 is 0
        {"9R", " 3"},
        {"2R", " 1.4142135624"},
        {"5+9R=", " 8"},  // the root leaves the pending operand alone
        {"9R+1=", " 4"},
        {"9R5", " 35"},                            // the root is a number being typed
        {"1234567890123456", " 123456789012345"},  // a 16th digit is dropped
        {"1.2.3", " 1.23"},
        {"999999999999999*10=", " Erreur"},  // 16 integer digits
        {"99999999999999*10=", " 999999999999990"},
        {"100000/3=", " 33333.333333333"},  // cut to 15 characters
        {"12+7=B", " 0"},                   // backspace right after a result
        {"123B", " 12"},
        {"1\b", " 0"},
        {"5~", "-5"},
        {"2.5~*1=", "-2.5"},
        {"1-3=", "-2"},
        {"0.1+0.2=", " 0.3"},
        {"3++4=", " 7"},  // a second operator does not replace the first
        {"3+*4=", " 7"},
        {"3+4\r", " 7"},  // Return is '='
        {"s", " 0"},
        {"0.0000000001/10=", " 0"},
        {"0.0000000001~/10=", " 0"},  // no "-0"
        {"7x?", " 7"},
    };
    for (const KeysCase& c : cases) EXPECT_EQ(Press(c.keys), c.shown) << c.keys;
}

TEST_F(CalculatorEngineTest, StateAfterTheKeys) {
    CalculatorEngine engine;
    for (char k : std::string_view("12+7")) engine.PressKey(uint8_t(k));
    EXPECT_EQ(engine.state, CalculatorEngine::State::Typing);
    EXPECT_EQ(engine.pendingOp, '+');
    EXPECT_EQ(engine.operand, 12);
    engine.PressKey('*');
    EXPECT_EQ(engine.state, CalculatorEngine::State::StartsNumber);
    EXPECT_EQ(engine.operand, 19);
    EXPECT_EQ(engine.displayValue(), 19);
}

}  // namespace
}  // namespace vx
