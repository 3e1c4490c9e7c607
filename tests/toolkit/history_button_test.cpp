/*
 * Types into a dialog holding an input line, its history button and a default OK button, and
 * checks what is remembered and how the list is opened and left. Each run() plays the keys queued
 * before it, and the histories live outside the dialog under a number, here 100.
 */
#include "toolkit/history_button.h"

#include <gtest/gtest.h>

#include "control_screen.h"
#include "platform/keys.h"
#include "toolkit/button.h"
#include "toolkit/history_list.h"
#include "toolkit/input_line.h"

namespace vx {
namespace {

using testing::Cells;
using testing::ControlScreen;

class HistoryScreen : public ControlScreen {
  protected:
    HistoryScreen() {
        // Histories outlast a fixture, so entries of an earlier test would show up here. The line
        // is then selected because the OK button, inserted last, holds the focus.
        HistoryClearAll();
        line->select();
    }
    InputLine* line = add(new InputLine(Rect(2, 2, 20, 3), 30));
    HistoryButton* button = add(new HistoryButton(Rect(20, 2, 23, 3), line, 100));
    Button* ok = add(new Button(Rect(2, 5, 12, 7), "~O~K", cmOK, bfDefault));
};

TEST_F(HistoryScreen, ClosingWithDataRecordsAndTheListIsShared) {
    console.type("premier").key(kb::Enter);
    run();
    console.type("second").key(kb::Esc);  // cancelled: not recorded
    run();
    console.type("second").key(kb::Enter);
    run();
    EXPECT_EQ(HistoryEntries(100), (std::vector<std::string>{"second", "premier"}));
    HistoryAdd(100, "premier");  // entered again: to the front, once
    EXPECT_EQ(HistoryEntries(100), (std::vector<std::string>{"premier", "second"}));
    EXPECT_TRUE(HistoryEntries(101).empty());
}

TEST_F(HistoryScreen, DownOpensTheListAndAChoiceFillsTheLine) {
    HistoryAdd(100, "ancien");
    HistoryAdd(100, "recent");
    std::vector<std::string> open;
    line->setText("");
    console.key(kb::Down);
    capture(open);
    // The list opens on the newest entry, "recent"; one Down moves to "ancien" and Enter takes it.
    console.key(kb::Down).key(kb::Enter);  // second entry
    console.key(kb::Esc);
    run();
    EXPECT_EQ(line->data, "ancien");
    // The list opens over the line, one column wider on each side.
    EXPECT_EQ(Cells(open[3], 2, 10), " recent ");
    EXPECT_EQ(Cells(open[4], 2, 10), " ancien ");
}

TEST_F(HistoryScreen, ClickOnTheButtonOpensItAndEscLeavesTheLine) {
    HistoryAdd(100, "valeur");
    line->setText("garde");
    // The first Esc closes the list, the second the dialog.
    console.click(21, 3).key(kb::Esc).key(kb::Esc);
    run();
    EXPECT_EQ(line->data, "garde");
}

}  // namespace
}  // namespace vx
