// Menus larger than the terminal: a popup taller than the screen and a bar
// wider than it still reach every item.
#include "exec_session.h"
#include "typed_keys.h"

namespace vx {
namespace {

using e2e::kF10;
using e2e::kRight;

using e2e::ExecShell;

constexpr char kEnd[] = "\x1b[F";

struct MenuScroll : e2e::ExecTest {
    // A bar of `titles` popups; the first holds `items` items, the last of
    // which runs a block that leaves a file.
    void writeTallMenu(int titles, int items) {
        std::string text = "IDDERNIER BEGIN\ntouch dernier.txt\nEND\nPrincipal MENU\nBEGIN\n";
        for (int t = 0; t < titles; ++t) {
            text += "  POPUP \"&Programmes " + std::to_string(t) + "\"\n  BEGIN\n";
            for (int i = 1; i < items; ++i)
                text += "    MENUITEM \"Article " + std::to_string(i) + "\", IDRIEN\n";
            text += "    MENUITEM \"Dernier article\", IDDERNIER\n  END\n";
        }
        text += "END\n";
        dir.Write(e2e::kMenuName, text);
    }
};

TEST_F(MenuScroll, ATallPopupReachesItsLastItem) {
    writeTallMenu(1, 60);
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell->type("\r");
    ASSERT_TRUE(shell->waitForText("Article 1 ")) << shell->screenText();
    EXPECT_NE(shell->screenText().find("\u25bc"), std::string::npos);  // ▼: more below
    EXPECT_EQ(shell->screenText().find("Dernier article"), std::string::npos);
    shell->type(kEnd);
    ASSERT_TRUE(shell->waitForText("Dernier article")) << shell->screenText();
    EXPECT_NE(shell->screenText().find("\u25b2"), std::string::npos);  // ▲: more above
    shell->type("\r");
    ASSERT_TRUE(shell.WaitRunEnded([&] { return e2e::Exists(dir / "dernier.txt"); }))
        << shell->screenText();
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell->type(kF10);
    EXPECT_TRUE(shell->waitExit(5000).has_value()) << shell->screenText();
}

// Six titles of 15 columns: the sixth lies past the right edge of 80.
TEST_F(MenuScroll, ATitlePastTheRightEdgeIsShownAndOpens) {
    writeTallMenu(6, 3);
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    EXPECT_EQ(shell->row(0).find("Programmes 5"), std::string::npos) << shell->row(0);
    for (int i = 0; i < 5; ++i) shell->type(kRight);
    ASSERT_TRUE(shell->waitUntil(
        [&] { return shell->row(0).find("Programmes 5") != std::string::npos; }, 5000))
        << shell->row(0);
    EXPECT_EQ(shell->row(0).rfind("\u25c4", 0), 0u) << shell->row(0);  // ◄ at column 0
    shell->type("\r");
    ASSERT_TRUE(shell->waitForText("Dernier article")) << shell->screenText();
    shell->type(kEnd);
    shell->type("\r");
    ASSERT_TRUE(shell.WaitRunEnded([&] { return e2e::Exists(dir / "dernier.txt"); }))
        << shell->screenText();
    shell->type(kF10);
    EXPECT_TRUE(shell->waitExit(5000).has_value()) << shell->screenText();
}

}  // namespace
}  // namespace vx
