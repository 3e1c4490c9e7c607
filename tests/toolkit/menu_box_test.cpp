// A menu box taller than the screen: it scrolls with the highlight, marks
// the frame where more items lie, and keys, wheel and mouse reach every item.
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "toolkit/menu_box.h"

namespace vx {
namespace {

using namespace test;

constexpr uint16_t cmFirstItem = 3000;
constexpr int kItems = 40;
constexpr int kSeparatorAt = 21;
// Between the bar and the status line at 80 x 25: 23 rows, 21 inside the frame.
constexpr int kRows = 21;
constexpr int kLastRow = 23;  // the bottom frame
constexpr int kBoxX = 1;

// "Article 07"; from 30 on the last digit is the hot key: "Article 3~5~".
std::string Caption(int i) {
    std::string number = std::to_string(i);
    if (number.size() < 2) number.insert(0, "0");
    if (i >= 30 && i < 40) number.insert(1, "~").append("~");
    return "Article " + number;
}
std::string Shown(int i) {
    std::string caption = Caption(i);
    std::erase(caption, '~');
    return caption;
}

// One title on the bar; its box holds 40 items, a separator at 21.
Menu TallMenu(int items = kItems) {
    Menu box;
    box.items.reserve(size_t(items));
    for (int i = 0; i < items; ++i) {
        if (i == kSeparatorAt) {
            box.items.push_back(MakeSeparator());
        } else {
            box.items.push_back(MakeCommandItem(Caption(i), uint16_t(cmFirstItem + i % 1000)));
        }
    }
    Menu bar;
    bar.items.push_back(MakeSubMenuItem("~L~iste", std::move(box)));
    return bar;
}

struct TallBox : ::testing::Test, MenuFixture {
    explicit TallBox(int items = kItems) {
        bar = new MenuBar(Rect(0, 0, 80, 1), TallMenu(items));
        app.setMenuBar(bar);
    }
    Menu& box() { return *bar->menu()->items[0].subMenu; }
    // The caption on row y of the box.
    std::string rowCaption(int y) { return text(kBoxX + 3, y, int(Shown(0).size())); }
    // The marks stand in the column of the submenu marks.
    int markX() { return kBoxX + MenuBoxSize(box()).x - 4; }
    std::string topMark() { return text(markX(), 1, 1); }
    std::string bottomMark() { return text(markX(), kLastRow, 1); }
};

struct ScrollCase {
    const char* name;
    std::vector<uint16_t> keys;
    int current;
    int top;  // the item in the box's first row
};

void PrintTo(const ScrollCase& c, std::ostream* out) {
    *out << c.name;
}

class TallBoxKeys : public TallBox, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(TallBoxKeys, KeepTheHighlightInViewAndMarkTheFrame) {
    const ScrollCase c = GetParam();
    console.key(kb::AltLetter('L'));
    for (const uint16_t key : c.keys) console.key(key);
    console.then([&] {
        EXPECT_EQ(box().current, c.current);
        EXPECT_EQ(rowCaption(2), Shown(c.top));
        // The highlighted item shows, in the highlight colour.
        const int y = 2 + c.current - c.top;
        EXPECT_EQ(rowCaption(y), Shown(c.current));
        EXPECT_EQ(attr(kBoxX + 5, y), 0x20);
        EXPECT_EQ(topMark(), c.top == 0 ? "─" : "▲");
        EXPECT_EQ(bottomMark(), c.top == kItems - kRows ? "─" : "▼");
    });
    console.key(kb::Enter);
    app.run();
    EXPECT_TRUE(app.received(uint16_t(cmFirstItem + c.current)));
}

INSTANTIATE_TEST_SUITE_P(
    Menus, TallBoxKeys,
    ::testing::Values(ScrollCase{"Opened", {}, 0, 0}, ScrollCase{"End", {kb::End}, 39, 19},
                      ScrollCase{"EndThenHome", {kb::End, kb::Home}, 0, 0},
                      ScrollCase{"UpWrapsToTheLast", {kb::Up}, 39, 19},
                      // A page lands on the separator: the next item is taken.
                      ScrollCase{"PgDn", {kb::PgDn}, 22, 2},
                      ScrollCase{"PgDnTwiceStopsAtTheLast", {kb::PgDn, kb::PgDn}, 39, 19},
                      ScrollCase{"PgDnPgUp", {kb::PgDn, kb::PgUp}, 1, 1},
                      ScrollCase{"PgUpAtTheTopStays", {kb::PgUp}, 0, 0},
                      ScrollCase{"DownPastTheBottomRow", std::vector<uint16_t>(21, kb::Down), 22,
                                 2},
                      ScrollCase{"DownWrapsToTheFirst", {kb::End, kb::Down}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TallBox, TheHotKeyOfAnItemBelowTheBottomRowChoosesIt) {
    console.key(kb::AltLetter('L')).type("7");
    app.run();
    EXPECT_TRUE(app.received(cmFirstItem + 37));
}

TEST_F(TallBox, TheWheelWalksTheItemsWithoutWrapping) {
    console.key(kb::AltLetter('L'));
    for (int i = 0; i < 25; ++i) console.wheel(8, 10, false);
    console
        .then([&] {
            EXPECT_EQ(box().current, 26);  // 25 steps, over the separator
            EXPECT_EQ(rowCaption(kLastRow - 1), Shown(26));
        })
        .wheel(8, 10, true)
        .wheel(8, 10, true)
        .wheel(8, 10, true)
        .wheel(8, 10, true)
        .wheel(8, 10, true)
        .then([&] {
            EXPECT_EQ(box().current, 20);  // back over the separator
            EXPECT_EQ(rowCaption(2), Shown(6));
        });
    for (int i = 0; i < 30; ++i) console.wheel(8, 10, false);
    console.then([&] { EXPECT_EQ(box().current, 39); }).key(kb::Enter);
    app.run();
    EXPECT_TRUE(app.received(cmFirstItem + 39));
}

// A press held on the bottom frame walks down, one item per report (the
// auto-repeat of a held button included); a click on a row chooses what
// that row shows.
TEST_F(TallBox, APressOnTheFrameMarksScrollsAndAClickChoosesTheShownItem) {
    console.key(kb::AltLetter('L')).mouseDown(8, kLastRow);
    for (int i = 0; i < 24; ++i) console.pause();
    console
        .then([&] {
            EXPECT_EQ(box().current, 26);
            EXPECT_EQ(rowCaption(2), Shown(6));
        })
        .mouseUp(8, kLastRow)
        .then([&] { EXPECT_FALSE(app.received(cmFirstItem + 26)); })
        .mouseDown(8, 1)
        .pause()
        .mouseUp(8, 1)
        .then([&] {
            EXPECT_EQ(box().current, 24);
            EXPECT_EQ(rowCaption(2), Shown(6));
        })
        .click(8, 5);
    app.run();
    EXPECT_TRUE(app.received(cmFirstItem + 9));  // row 5 shows the fourth item from 6
}

TEST_F(TallBox, AnyMixOfKeysWheelAndClicksLeavesTheMenusConsistent) {
    const uint16_t keys[] = {kb::AltLetter('L'), kb::Up,  kb::Down,  kb::PgUp, kb::PgDn,
                             kb::Home,           kb::End, kb::Enter, kb::Esc,  uint16_t('5')};
    uint32_t seed = 4321;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    View::disableCommand(cmQuit);  // the status line's item: the whole script is played
    for (int i = 0; i < 3000; ++i) {
        const int x = int(next(20)), y = int(next(25));
        switch (next(6)) {
            case 0:
                console.mouseDown(x, y);
                break;
            case 1:
                console.mouseMove(x, y);
                break;
            case 2:
                console.mouseUp(x, y);
                break;
            case 3:
                console.wheel(x, y, next(2) == 0);
                break;
            case 4:
                console.pause();
                break;
            default:
                console.key(keys[next(sizeof keys / sizeof keys[0])]);
                break;
        }
    }
    app.run();
    EXPECT_TRUE(console.scriptDone());
    EXPECT_FALSE(bar->isSelected());
    EXPECT_GT(app.commands.size(), 10u);
    EXPECT_EQ(app.views().size(), 3u);  // desktop, bar, status line: every box is gone
}

// A million items: each key moves the highlight without a walk of the list.
struct HugeBox : TallBox {
    HugeBox() : TallBox(1000000) {}
};

TEST_F(HugeBox, EveryItemIsReachable) {
    console.key(kb::AltLetter('L'))
        .key(kb::End)
        .then([&] {
            EXPECT_EQ(box().current, 999999);
            EXPECT_EQ(bottomMark(), "─");
            EXPECT_EQ(topMark(), "▲");
        })
        .key(kb::Up)
        .key(kb::PgUp)
        .then([&] { EXPECT_EQ(box().current, 999999 - 1 - kRows); })
        .key(kb::Enter);
    app.run();
    EXPECT_TRUE(app.received(uint16_t(cmFirstItem + (999999 - 1 - kRows) % 1000)));
}

}  // namespace
}  // namespace vx
