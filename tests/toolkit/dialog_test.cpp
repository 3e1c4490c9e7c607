// The dialog's modal run, Return and the default button, and the data record.
#include "toolkit/dialog.h"

#include <gtest/gtest.h>

#include "control_screen.h"
#include "platform/keys.h"
#include "toolkit/button.h"
#include "toolkit/check_boxes.h"
#include "toolkit/input_line.h"
#include "toolkit/radio_buttons.h"

namespace vx {
namespace {

using testing::ControlScreen;

class RefusingLine : public InputLine {
  public:
    using InputLine::InputLine;
    bool valid(uint16_t command) override {
        ++asked;
        return command == cmCancel || data == "ok";
    }
    int asked = 0;
};

TEST_F(ControlScreen, EscAndTheAnswerCommandsEndTheRun) {
    struct Case {
        uint16_t key;
        uint16_t result;
    };
    add(new Button(Rect(2, 2, 12, 4), "~O~ui", cmYes));
    add(new Button(Rect(14, 2, 24, 4), "~N~on", cmNo));
    dialog->selectNext(true);  // Oui, the first inserted
    const Case cases[] = {{kb::Esc, cmCancel}, {kb::AltLetter('N'), cmNo}, {kb::Enter, cmYes}};
    for (const Case& c : cases) {
        console.key(c.key);
        EXPECT_EQ(run(), c.result);
    }
    // The close icon of the frame cancels.
    console.click(3, 1);
    EXPECT_EQ(run(), cmCancel);
}

TEST_F(ControlScreen, RunEndsOnlyWhenValidHolds) {
    auto* line = add(new RefusingLine(Rect(2, 2, 20, 3), 10));
    add(new Button(Rect(2, 4, 12, 6), "~O~K", cmOK, bfDefault));
    dialog->selectNext(true);
    console.type("no").key(kb::Enter).key(kb::Back).key(kb::Back).type("ok").key(kb::Enter);
    EXPECT_EQ(run(), cmOK);
    EXPECT_EQ(line->asked, 2);
    EXPECT_EQ(line->data, "ok");
    // Cancel is never refused.
    console.key(kb::Esc);
    line->setText("refused");
    EXPECT_EQ(run(), cmCancel);
}

TEST_F(ControlScreen, DefaultButtonFollowsTheFocus) {
    add(new InputLine(Rect(2, 2, 20, 3), 10));
    auto* ok = add(new Button(Rect(2, 4, 12, 6), "~O~K", cmOK, bfDefault));
    auto* other = add(new Button(Rect(14, 4, 24, 6), "~C~hRep", 804));
    dialog->selectNext(true);
    // From the line, Return presses OK; on the other button, that one.
    console.key(kb::Enter);
    EXPECT_EQ(run(), cmOK);
    uint16_t pressed = 0;
    console.key(kb::Tab).key(kb::Tab).key(kb::Enter);
    console.key(kb::Esc);
    struct Spy : View {
        explicit Spy(uint16_t& seen) : View(Rect(0, 0, 0, 0)), seen(seen) {
            options |= ofPostProcess;
        }
        void handleEvent(Event& e) override {
            if (e.what == evCommand && e.message.command == 804) seen = 804;
        }
        uint16_t& seen;
    };
    add(new Spy(pressed));
    run();
    EXPECT_EQ(pressed, 804);
    EXPECT_TRUE(ok->amDefault);  // back once the other button lost the focus
    EXPECT_FALSE(other->amDefault);
    // A dialog can hand the default to a button while another view has the focus.
    other->makeDefault(true);
    EXPECT_FALSE(ok->amDefault);
    console.key(kb::Enter).key(kb::Esc);
    pressed = 0;
    run();
    EXPECT_EQ(pressed, 804);
}

TEST_F(ControlScreen, DataRecordInInsertionOrderKeepsUnknownBits) {
    auto* name = add(new InputLine(Rect(2, 2, 20, 3), 10));
    auto* boxes = add(new CheckBoxes(Rect(2, 4, 20, 6), {"~U~n", "~D~eux"}));
    auto* radio = add(new RadioButtons(Rect(22, 4, 40, 7), {"~A~", "~B~", "~C~"}));
    dialog->setData({std::string("abc"), uint16_t(0x8001), 2});
    EXPECT_EQ(name->data, "abc");
    EXPECT_EQ(radio->value, 2);
    // Alt+D ticks the second box; the bit no item shows stays set.
    console.key(kb::AltLetter('D')).key(kb::AltLetter('B')).key(kb::Esc);
    run();
    EXPECT_EQ(boxes->value, 0x8003);
    const DialogRecord record = dialog->getData();
    ASSERT_EQ(record.size(), 3u);
    EXPECT_EQ(std::get<std::string>(record[0]), "abc");
    EXPECT_EQ(std::get<uint16_t>(record[1]), 0x8003);
    EXPECT_EQ(std::get<int>(record[2]), 1);
}

// A dialog that runs while the terminal shrinks comes back inside it; one
// that is not running keeps its place.
TEST(DialogResize, AModalDialogMovesBackInsideAShrunkScreen) {
    test::ScreenConsole console(120, 40);
    Application app(console);
    app.setTimeSource(console.clock());
    app.initialize();
    Dialog resting(Rect(70, 20, 110, 30), "Repos");
    app.desktop()->insert(&resting);
    Dialog dialog(Rect(70, 20, 110, 30), "Essai");
    std::string corners;
    Rect during;
    console.resize(80, 24).pause().then([&] {
        during = dialog.getBounds();
        corners = console.text(40, 13, 1) + console.text(79, 22, 1);
    });
    console.key(kb::Esc);
    app.desktop()->execView(&dialog);
    app.desktop()->remove(&resting);
    EXPECT_EQ(during, Rect(40, 12, 80, 22));  // the desktop is 80 x 22
    EXPECT_EQ(corners, "╔╝");
    EXPECT_EQ(resting.getBounds(), Rect(70, 20, 110, 30));
}

}  // namespace
}  // namespace vx
