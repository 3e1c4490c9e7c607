#include "cmddialogs/password.h"

#include <gtest/gtest.h>

#include <deque>

#include "catalogue/message_catalogue.h"
#include "harness/built_catalogue.h"

namespace vx {
namespace {

TEST(ScramblePassword, TypedCodesNeverBecomeLineEndsOrEndOfFile) {
    for (uint8_t entry : kDefaultScrambleTable) EXPECT_TRUE(entry >= 1 && entry <= 9);
    for (std::size_t position = 0; position < 8; ++position) {
        for (int code = 32; code <= 255; ++code) {
            // The code under test is the last character, after `position` fillers, so each code is
            // tried at each of the first 8 positions.
            std::string text(position + 1, 'A');
            text[position] = char(code);
            const uint8_t out =
                uint8_t(ScramblePassword(text, ScrambleDirection::Scramble)[position]);
            EXPECT_TRUE(out != '\r' && out != '\n' && out != 0x1A && out != 0) << code;
        }
    }
}

TEST(ScramblePassword, RoundTripsCodesUpTo254) {
    std::string text;
    // The text is far longer than the table's 8 entries, so the round trip also covers the
    // positions beyond them.
    for (int code = 1; code <= 254; ++code) text += char(code);
    const std::string stored = ScramblePassword(text, ScrambleDirection::Scramble);
    EXPECT_EQ(stored.size(), text.size());
    EXPECT_NE(stored, text);
    EXPECT_EQ(ScramblePassword(stored, ScrambleDirection::Unscramble), text);
    EXPECT_EQ(ScramblePassword("\xFF", ScrambleDirection::Unscramble,
                               ScrambleTable{0, 0, 0, 0, 0, 0, 0, 0}),
              "\xFF");
}

class ScriptedDialogs : public PasswordDialogs {
  public:
    std::optional<std::string> AskMasked(std::string_view, std::string_view label,
                                         std::string_view initial, std::size_t max) override {
        labels.emplace_back(label);
        initials.emplace_back(initial);
        EXPECT_EQ(max, kPasswordMax);
        // An exhausted queue acts like a cancelled box, as does a queued nullopt, so a dialog that
        // asks once too often ends instead of hanging.
        if (answers.empty()) return std::nullopt;
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }
    uint16_t Alert(std::string_view text, uint16_t flags) override {
        alerts.emplace_back(text);
        alertFlags.push_back(flags);
        return confirm;
    }
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> labels, initials, alerts;
    std::vector<uint16_t> alertFlags;
    // The answer with which ChangePassword goes on to store; 11 makes it keep the old password.
    uint16_t confirm = 10;
};

class PasswordDialogsTest : public test::BuiltCatalogueTest {
  protected:
    PasswordStore Store() { return PasswordStore{&stored, &kDefaultScrambleTable}; }

    std::string stored;
    ScriptedDialogs dialogs;
};

TEST_F(PasswordDialogsTest, NoPasswordRefusesWithoutAsking) {
    EXPECT_FALSE(CheckPassword(dialogs, Store()));
    EXPECT_TRUE(dialogs.labels.empty());
}

TEST_F(PasswordDialogsTest, CaseDoesNotMatterAndThreeWrongAnswersRefuse) {
    stored = ScramblePassword("S\x90SAME", ScrambleDirection::Scramble);  // SÉSAME
    dialogs.answers = {"s\x82same"};                                      // sésame
    EXPECT_TRUE(CheckPassword(dialogs, Store()));

    // The cancelled box uses up one of the three attempts and raises an alert like a wrong answer.
    // It leaves the starting text alone, so the third attempt still begins with "wrong".
    dialogs.answers = {"wrong", std::nullopt, "again"};
    EXPECT_FALSE(CheckPassword(dialogs, Store()));
    EXPECT_EQ(dialogs.alerts.size(), 3u);
    EXPECT_EQ(dialogs.alerts[0], CatalogueText(111));
    EXPECT_EQ(dialogs.alertFlags[0], 0x0400);
    // Each attempt starts with the text of the one before.
    EXPECT_EQ(dialogs.initials, (std::vector<std::string>{"", "", "wrong", "wrong"}));
}

TEST_F(PasswordDialogsTest, ChangeAsksForTheOldOneThenStoresTheNewScrambled) {
    // The queue is empty, so the box for the new password is cancelled at once and nothing is
    // stored.
    ChangePassword(dialogs, Store());  // no old password: straight to the new one
    EXPECT_EQ(dialogs.labels, std::vector<std::string>{CatalogueText(113)});

    dialogs.labels.clear();
    dialogs.answers = {"abc"};
    ChangePassword(dialogs, Store());
    // The password is put in capitals before it is scrambled, which is why the check can ignore
    // case.
    EXPECT_EQ(ScramblePassword(stored, ScrambleDirection::Unscramble), "ABC");
    EXPECT_NE(dialogs.alerts.back().find("\xAE***\xAF"), std::string::npos);

    dialogs.answers = {std::nullopt};  // cancelling the old-password box ends it
    ChangePassword(dialogs, Store());
    EXPECT_EQ(ScramblePassword(stored, ScrambleDirection::Unscramble), "ABC");

    // The right old password followed by an empty new one removes the password.
    dialogs.answers = {"abc", ""};
    ChangePassword(dialogs, Store());
    EXPECT_TRUE(stored.empty());
}

TEST_F(PasswordDialogsTest, CancelledConfirmationKeepsTheOldPassword) {
    dialogs.answers = {"new"};
    dialogs.confirm = 11;
    ChangePassword(dialogs, Store());
    EXPECT_TRUE(stored.empty());
}

}  // namespace
}  // namespace vx
