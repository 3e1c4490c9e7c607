// The field-definition box at 80 x 25: the list, the sizing questions, a
// refused size asked again, and cancelling at each step.
#include "dialogs/field_template_dialog.h"

#include <gtest/gtest.h>

#include "dialog_screen.h"
#include "platform/keys.h"

namespace vx {
namespace {

using testing::Cells;
using testing::DialogScreen;

// The 24 x 21 box, centred in the desktop of rows 1-23.
constexpr int kLeft = 28;
// Centring 21 rows in the 23 desktop rows that begin at row 1 gives 1 + (23 - 21) / 2 = 2; the
// column is (80 - 24) / 2 = 28.
constexpr int kTop = 2;

// Cuts the box out of a full-screen capture. The columns go through Cells because the rows are
// UTF-8, where a frame character takes several bytes and a byte offset is not a column. The
// capture must have been filled, as its rows are indexed directly.
std::vector<std::string> BoxRows(const std::vector<std::string>& screen) {
    std::vector<std::string> rows;
    for (int y = kTop; y < kTop + 21; ++y)
        rows.push_back(Cells(screen[size_t(y)], kLeft, kLeft + 24));
    return rows;
}

TEST_F(DialogScreen, FieldTemplateListAsDrawn) {
    std::vector<std::string> screen;
    capture(screen);
    console.key(kb::Esc);
    // Starts with a text so that the check below can show that cancelling empties the result.
    std::string result = "old";
    EXPECT_EQ(PickFieldTemplate(result), cmCancel);
    EXPECT_EQ(result, "");
    const std::vector<std::string> expected = {
        "╔═[■]═ Type de champs ═╗", "║  _____             ▲ ║", "║  <A    >           ■ ║",
        "║  <Y>               ▒ ║", "║  ###.#             ▒ ║", "║  #####             ▒ ║",
        "║  <mm/dd/yy>        ▒ ║", "║  <mm/dd>           ▒ ║", "║  <dd/mm/yy>        ▒ ║",
        "║  <dd/mm>           ▒ ║", "║  <Phonenum>        ▒ ║", "║  <Long distance>   ▒ ║",
        "║  <Today>           ▒ ║", "║  <Today/yy>        ▒ ║", "║  <Today/yyyy>      ▒ ║",
        "║  <Idnum>           ▒ ║", "║  <Id   >           ▼ ║", "║                      ║",
        "║    OK    ▄  Annule  ▄║", "║ ▀▀▀▀▀▀▀▀▀▀ ▀▀▀▀▀▀▀▀▀▀║", "╚══════════════════════╝",
    };
    EXPECT_EQ(BoxRows(screen), expected);
}

TEST_F(DialogScreen, FieldTemplatesSizedRefusedAndCancelled) {
    struct Case {
        const char* name;
        std::vector<uint16_t> downs;  // arrows to the template
        // Each typed into a box, then Return; after a refusal "" closes the
        // message box.
        std::vector<std::string> answers;
        uint16_t result;
        std::string text;
    };
    // The size counts the characters between the angle brackets: 1 turns the <A> template into <A>
    // without blanks, and 4 turns the <Id> one into Id and two blanks. For the number template, 3
    // and 2 are the digits before and after the point.
    const Case cases[] = {
        {"no sizing", {kb::Down, kb::Down}, {}, cmOK, "<Y>"},
        {"size and decimals", {kb::Down, kb::Down, kb::Down}, {"3", "2"}, cmOK, "###.##"},
        {"underscores", {}, {"12"}, cmOK, std::string(12, '_')},
        {"blanks of <A>", {kb::Down}, {"1"}, cmOK, "<A>"},
        {"zero and a sign refused, then 4", {kb::End}, {"0", "", "-1", "", "4"}, cmOK, "<Id  >"},
        {"cancelled size", {kb::Down}, {"\x1b"}, cmCancel, ""},
        {"cancelled decimals", {kb::Down, kb::Down, kb::Down}, {"3", "\x1b"}, cmCancel, ""},
    };
    for (const Case& c : cases) {
        for (const uint16_t key : c.downs) console.key(key);
        console.key(kb::Enter);
        for (const std::string& answer : c.answers) {
            // The escape character in the table stands for the Esc key, which ends the questions
            // without typing anything.
            if (answer == "\x1b") {
                console.key(kb::Esc);
                continue;
            }
            // The box keeps what was refused: clear it first.
            console.key(kb::Home).key(kb::CtrlY).type(answer).key(kb::Enter);
        }
        std::string result;
        EXPECT_EQ(PickFieldTemplate(result), c.result) << c.name;
        EXPECT_EQ(result, c.text) << c.name;
        // One console serves all the cases, so keys left over from a box that closed too early
        // would be played into the next case.
        EXPECT_TRUE(console.scriptDone()) << c.name;
    }
    // A double click on a template chooses it.
    console.doubleClick(kLeft + 4, kTop + 3);
    std::string result;
    EXPECT_EQ(PickFieldTemplate(result), cmOK);
    EXPECT_EQ(result, "<Y>");
}

TEST_F(DialogScreen, ARefusedSizeIsToldAndAskedAgain) {
    std::vector<std::string> sizeBox, refusal;
    // The first template, the underscores, is already selected, so Return opens the size question
    // at once.
    console.key(kb::Enter);
    capture(sizeBox);
    console.type("-1").key(kb::Enter);
    capture(refusal);
    // Return closes the message and brings the size question back; Esc then cancels that question,
    // and with it the whole choice.
    console.key(kb::Enter).key(kb::Esc);
    std::string result;
    EXPECT_EQ(PickFieldTemplate(result), cmCancel);
    ASSERT_FALSE(sizeBox.empty());
    ASSERT_FALSE(refusal.empty());
    std::string all;
    for (const std::string& row : sizeBox) all += row + "\n";
    EXPECT_NE(all.find("Entrez la taille"), std::string::npos) << all;
    all.clear();
    for (const std::string& row : refusal) all += row + "\n";
    EXPECT_NE(all.find("Erreur"), std::string::npos) << all;
    EXPECT_NE(all.find("« -1 » ne convient pas"), std::string::npos) << all;
}

}  // namespace
}  // namespace vx
