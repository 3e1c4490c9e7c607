// Help windows on an 80 x 25 screen: a topic with its links, following them
// with the keys and the mouse, the history, a pop-up note, the indicator
// bar's buttons, the colour schemes, the topic list and the bookmark file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "harness/case_names.h"
#include "harness/temp_dir.h"
#include "help/help_file_writer.h"
#include "help/help_viewer_host.h"
#include "help_screen.h"
#include "platform/keys.h"

namespace vx {

// Cases named by the kind of screen.
void PrintTo(ScreenKind kind, std::ostream* os) {
    *os << (kind == ScreenKind::Color ? "Color" : kind == ScreenKind::BlackWhite ? "Bw" : "Mono");
}

namespace {

using testing::HelpScreen;

// Window at desktop (0, 0)-(80, 23): the view from screen (2, 2), a blank
// column inside each side of the frame, the bar on row 23.
constexpr int kTextX = 2;
// Window at desktop (0, 0)-(80, 23): the view from screen (1, 2), the bar on row 23.
constexpr int kBarRow = 23;
// The third line of the topic: "Titre" is on row 2 and the empty line on row 3.
constexpr int kLinksRow = 4;  // "Voir la suite et la note."
// Scheme 0 in colour: text, link, selected link, emphasis.
constexpr uint8_t kText = 0x30, kLink = 0x3E, kSelected = 0x1E, kEmphasis = 0x3F;
// The bar draws a button dim when the file it depends on is absent, and bright when it is there.
constexpr uint8_t kBarDim = 0x13, kBarBright = 0x1E;

// Looks within single rows, so a text broken over two rows is not found. It serves for boxes whose
// position the tests do not fix.
bool ShownAnywhere(const std::vector<std::string>& rows, const std::string& text) {
    for (const std::string& row : rows)
        if (row.find(text) != std::string::npos) return true;
    return false;
}

TEST_F(HelpScreen, ATopicShowsItsLinksEmphasisAndTheBar) {
    HypertextWindow* window = open(writeHelp());
    ASSERT_NE(window, nullptr);
    run();
    EXPECT_EQ(console.text(1, 2, 6), " Titre");
    EXPECT_EQ(console.attrAt(kTextX, 2), kEmphasis);
    EXPECT_EQ(console.text(kTextX, kLinksRow, 25), "Voir la suite et la note.");
    EXPECT_EQ(console.attrAt(kTextX, kLinksRow), kText);
    for (int x = kTextX + 5; x < kTextX + 13; ++x)
        EXPECT_EQ(console.attrAt(x, kLinksRow), kSelected) << x;
    // The note's link is a reserved context: colour 5, 0x3A, drawn as 0x3E.
    for (int x = kTextX + 17; x < kTextX + 24; ++x)
        EXPECT_EQ(console.attrAt(x, kLinksRow), kLink) << x;
    EXPECT_EQ(console.attrAt(kTextX + 13, kLinksRow), kText);
    // The text keeps a blank column off the frame (its scroll bar).
    EXPECT_EQ(console.text(kTextX + 76, kLinksRow, 2), " ▒");
    EXPECT_EQ(console.text(1, kBarRow, 37), "▌ ! │ ? │ ◄| │ ◄  │  ► │ |► *  1/  1▐");
    EXPECT_NE(console.row(1).find("TEST.HLP"), std::string::npos) << console.row(1);
}

TEST_F(HelpScreen, TabAndReturnFollowALinkAndTheHistoryGoesBackAndForth) {
    HypertextWindow* window = open(writeHelp());
    ASSERT_NE(window, nullptr);
    std::vector<std::string> onNote, onSuite, back, forward;
    console.key(kb::Tab).then([&] { onNote = console.rows(); });
    console.key(kb::ShiftTab).key(kb::Enter).then([&] { onSuite = console.rows(); });
    console.key(kb::CtrlLeft).then([&] { back = console.rows(); });
    console.key(kb::CtrlRight).then([&] { forward = console.rows(); });
    run();
    ASSERT_FALSE(onNote.empty());
    EXPECT_EQ(test::Cells(onSuite[2], kTextX, kTextX + 24), "Page suivante, Sommaire.");
    EXPECT_EQ(test::Cells(onSuite[kBarRow], 30, 37), "  2/  2");
    EXPECT_EQ(test::Cells(back[2], kTextX, kTextX + 5), "Titre");
    EXPECT_EQ(test::Cells(back[kBarRow], 30, 37), "  1/  2");
    EXPECT_EQ(test::Cells(forward[2], kTextX, kTextX + 13), "Page suivante");
    EXPECT_EQ(window->viewer->currentContext(), 10);
    EXPECT_EQ(HelpHost().LastHelpContext(), 10);
}

TEST_F(HelpScreen, DownAndUpMoveBetweenLinksAndWrapRound) {
    HypertextWindow* window = open(writeHelp());
    ASSERT_NE(window, nullptr);
    std::vector<int> seen;
    const auto note = [&] { seen.push_back(window->viewer->selected()); };
    console.key(kb::Down).then(note).key(kb::Down).then(note).key(kb::Down).then(note);
    console.key(kb::Up).then(note);
    run();
    // Links are numbered from 1 and the topic has three. From link 1, Down gives 2 and 3, then
    // wraps to 1, and Up from there wraps to 3.
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 1, 3}));
}

TEST_F(HelpScreen, TheMouseSelectsALinkAndADoubleClickFollowsIt) {
    HypertextWindow* window = open(writeHelp());
    ASSERT_NE(window, nullptr);
    std::vector<std::string> selected;
    // Column 20 lies inside "la note" (18 to 24) and column 8 inside "la suite" (6 to 13).
    console.click(20, kLinksRow).then([&] { selected = console.rows(); });
    console.doubleClick(8, kLinksRow);
    run();
    EXPECT_EQ(window->viewer->currentContext(), 10);
    ASSERT_FALSE(selected.empty());
    // The opening topic and Suite: only the double click added an entry.
    EXPECT_EQ(window->viewer->historyCount(), 2);
}

TEST_F(HelpScreen, ALinkAfterEmphasisIsHitWhereItIsDrawn) {
    // The '~' marks take no cell: the link sits three cells left of its
    // place in the raw line, and a click there must find it.
    HypertextWindow* window =
        open(writeHelp(".topic A = 5000\n~ab~ ~cd~ {lien:B}\n\n.topic B = 7\nB\n"));
    ASSERT_NE(window, nullptr);
    console.doubleClick(kTextX + 6, 2);
    run();
    EXPECT_EQ(window->viewer->currentContext(), 7);
}

TEST_F(HelpScreen, APopupNoteShowsItsTextAndAnyKeyClosesIt) {
    HypertextWindow* window = open(writeHelp());
    ASSERT_NE(window, nullptr);
    std::vector<std::string> withNote, after;
    console.key(kb::Tab).key(kb::Enter).pause().then([&] { withNote = console.rows(); });
    console.key(kb::Esc).pause().then([&] { after = console.rows(); });
    run();
    EXPECT_TRUE(ShownAnywhere(withNote, "Ceci est une note.")) << test::Cells(withNote[5], 0, 80);
    // From the row below its link, which stays in sight.
    EXPECT_EQ(test::Cells(withNote[kLinksRow], kTextX, kTextX + 25), "Voir la suite et la note.");
    EXPECT_NE(withNote[kLinksRow + 1].find("╔═"), std::string::npos) << withNote[kLinksRow + 1];
    EXPECT_FALSE(ShownAnywhere(after, "Ceci est une note."));
    // The note is no topic: nothing entered the history.
    EXPECT_EQ(window->viewer->historyCount(), 1);
    EXPECT_EQ(window->viewer->currentContext(), 5000);
}

TEST_F(HelpScreen, TheBookmarkButtonIsDimWithoutABookmarkFileAndSaysSo) {
    HypertextWindow* window = open(writeHelp());
    ASSERT_NE(window, nullptr);
    std::vector<std::string> box;
    uint8_t mark = 0;
    // The colour is read before the click, while no box can cover the bar.
    console.then([&] { mark = console.attrAt(3, kBarRow); });
    console.click(3, kBarRow).pause().then([&] { box = console.rows(); });
    console.key(kb::Enter);
    run();
    EXPECT_EQ(mark, kBarDim);
    EXPECT_TRUE(ShownAnywhere(box, "Pas de marque-page")) << test::Cells(box[12], 0, 80);
    // Enter was taken by the message box; had it reached the topic, it would have followed the
    // selected link to context 10.
    EXPECT_EQ(window->viewer->currentContext(), 5000);
}

TEST_F(HelpScreen, TheBookmarkButtonIsBrightAndGoesToTheBookmark) {
    // The bookmark file shares the help file's base name and must exist before the window opens.
    // This SIZE is the usual window, so kBarRow still holds.
    dir.Write("TEST.BMK", "BOOKMARK=10\r\nPALETTE=0\r\nSIZE=0 0 80 23\r\n");
    HypertextWindow* window = open(writeHelp());
    ASSERT_NE(window, nullptr);
    uint8_t mark = 0, list = 0;
    console.then([&] {
        mark = console.attrAt(3, kBarRow);
        list = console.attrAt(7, kBarRow);
    });
    console.click(3, kBarRow);
    run();
    EXPECT_EQ(mark, kBarBright);
    EXPECT_EQ(list, kBarDim);  // no .LST
    EXPECT_EQ(window->viewer->currentContext(), 10);
}

TEST_F(HelpScreen, SpaceAndTheStarCycleTheThreeSchemes) {
    HypertextWindow* window = open(writeHelp());
    ASSERT_NE(window, nullptr);
    std::vector<uint8_t> text;
    const auto note = [&] { text.push_back(console.attrAt(kTextX, kLinksRow)); };
    console.then(note).key(kb::Space).then(note).key(kb::Space).then(note);
    console.click(29, kBarRow).then(note);
    run();
    EXPECT_EQ(text, (std::vector<uint8_t>{0x30, 0x17, 0x70, 0x30}));
}

// Without colours every kind of link still stands out from the text: a
// note's, a file's and a command's as a topic's does.
class HelpScreenKinds : public HelpScreen, public ::testing::WithParamInterface<ScreenKind> {
  protected:
    HelpScreenKinds() : HelpScreen(80, 25, GetParam()) {}
};

TEST_P(HelpScreenKinds, EveryLinkStandsOutFromTheText) {
    HypertextWindow* window = open(writeHelp(
        ".topic A = 5000\nTexte {sujet:B} {note:N} {fichier:F} {commande:C}\n\n.topic B = 7\nB\n\n"
        ".popup N = 14000\nNote\n\n.file F\nNOTES.TXT\n\n.command C\nls\n"));
    ASSERT_NE(window, nullptr);
    run();
    const uint8_t text = console.attrAt(kTextX, 2);
    // Texte sujet note fichier commande: the first link is the selected one.
    for (const int x : {6, 12, 17, 25}) EXPECT_NE(console.attrAt(kTextX + x, 2), text) << x;
}

INSTANTIATE_TEST_SUITE_P(Kinds, HelpScreenKinds,
                         ::testing::Values(ScreenKind::Color, ScreenKind::BlackWhite,
                                           ScreenKind::Mono),
                         testing::PrintedName());

TEST_F(HelpScreen, AFileThatFixesItsSchemeKeepsIt) {
    HypertextWindow* window = open(writeHelp(std::string(".scheme 1\n") + testing::kHelpSource));
    ASSERT_NE(window, nullptr);
    std::vector<uint8_t> text;
    const auto note = [&] { text.push_back(console.attrAt(kTextX, kLinksRow)); };
    console.then(note).key(kb::Space).then(note);
    run();
    EXPECT_EQ(text, (std::vector<uint8_t>{0x17, 0x17}));
    EXPECT_TRUE(window->fixedPalette);
}

TEST_F(HelpScreen, TheTopicListIsSortedAndTypeAheadChoosesATopic) {
    // The file lists suite before Sommaire, repeats Sommaire, and ends with 99999, which is above
    // the 65535 that a 16-bit context can hold, so that entry is left out of the list.
    dir.Write("TEST.LST",
              "Sujets\r\n------\r\nsuite de l'aide    10\r\nSommaire        5000\r\n"
              "Sommaire        5000\r\nTrop loin      99999\r\n");
    HypertextWindow* window = open(writeHelp());
    ASSERT_NE(window, nullptr);
    std::vector<std::string> list;
    console.click(7, kBarRow).pause().then([&] { list = console.rows(); });
    // Two letters are needed: "s" alone fits both topics, while "su" fits only the one with
    // context 10.
    console.type("su").key(kb::Enter);
    run();
    ASSERT_FALSE(list.empty());
    EXPECT_TRUE(ShownAnywhere(list, "Sommaire"));
    EXPECT_FALSE(ShownAnywhere(list, "Trop loin"));
    // The loop keeps the last matching row, so if Sommaire is shown twice it is the lower one that
    // must stand above suite. A missing suite leaves -1 and fails the comparison.
    int sommaire = -1, suite = -1;
    for (int y = 0; y < int(list.size()); ++y) {
        if (list[size_t(y)].find("Sommaire") != std::string::npos) sommaire = y;
        if (list[size_t(y)].find("suite de") != std::string::npos) suite = y;
    }
    EXPECT_LT(sommaire, suite);  // without regard to case
    EXPECT_EQ(window->viewer->currentContext(), 10);
    EXPECT_EQ(window->viewer->historyCount(), 2);
}

TEST_F(HelpScreen, ClosingWritesTheBookmarkFileToItsCaseVariant) {
    // Only the lower-case name exists, while the help file is TEST.HLP. The window has to find
    // this file and write back to it instead of creating a second one beside it.
    dir.Write("test.bmk", "BOOKMARK=0\r\n");
    HypertextWindow* window = open(writeHelp());
    ASSERT_NE(window, nullptr);
    // Enter moves to context 10, Space to scheme 1, and Esc closes the window; the file written at
    // closing holds both changes.
    console.key(kb::Enter).key(kb::Space).key(kb::Esc);
    run();
    EXPECT_EQ(app.desktop()->currentWindow(), nullptr);
    EXPECT_EQ(testing::ReadWholeFile(dir / "test.bmk"),
              "BOOKMARK=10\r\nPALETTE=1\r\nSIZE=0 0 80 23\r\n");
    EXPECT_NE(::access((dir / "TEST.BMK").c_str(), F_OK), 0);
}

TEST_F(HelpScreen, APlantedLinkIsNotFollowedWhenTheBookmarkIsWritten) {
    const std::string victim = dir.Write("victim.txt", "keep me");
    ASSERT_EQ(::symlink(victim.c_str(), (dir / "TEST.BMK").c_str()), 0);
    // The user's own links are followed: the neighbour's is the danger.
    if (::lchown((dir / "TEST.BMK").c_str(), 65534, 65534) != 0)
        GTEST_SKIP() << "only root can give a link to another user";
    HypertextWindow* window = open(writeHelp());
    ASSERT_NE(window, nullptr);
    std::string box;
    console.key(kb::Esc).pause().then([&] {
        for (const std::string& row : console.rows()) box += row + "\n";
    });
    console.key(kb::Enter);
    run();
    EXPECT_EQ(testing::ReadWholeFile(victim), "keep me");
    EXPECT_NE(box.find("Le signet n'est pas"), std::string::npos) << box;
    EXPECT_NE(box.find("lien symbolique d'un autre"), std::string::npos) << box;
}

TEST_F(HelpScreen, TheBookmarkFileGivesTheBoundsAndScheme) {
    dir.Write("TEST.BMK", "PALETTE=2\r\nSIZE=70 2 75 10\r\n");
    HypertextWindow* window = open(writeHelp());
    ASSERT_NE(window, nullptr);
    // SIZE gives left, top, right and bottom. The width of 5 is raised to the minimum of 43, and
    // since 70 + 43 would pass the right edge, the window moves left to 80 - 43 = 37. The height
    // of 8 is kept.
    EXPECT_EQ(window->getBounds(), Rect(37, 2, 80, 10));
    EXPECT_EQ(window->paletteNo, 2);
}

// A directory, or a directory and a wildcard, opens the file dialog in that
// directory with the wildcard.
TEST_F(HelpScreen, ADirectoryAndAWildcardOpenTheFileDialogThere) {
    struct Case {
        std::string pattern;
        std::string mask;
        bool listsBase;
    };
    dir.Write("sub/AIDE.HLP", "x");
    dir.Write("sub/BASE.HLP", "x");
    dir.Write("sub/NOTES.TXT", "x");
    const Case cases[] = {{dir / "sub", "*.HLP", true}, {dir / "sub/A*.HLP", "A*.HLP", false}};
    for (const Case& c : cases) {
        std::string shown;
        console.pause().then([&] {
            for (const std::string& row : console.rows()) shown += row + "\n";
        });
        console.key(kb::Esc);
        OpenHelpWindow(c.pattern, 5000);
        EXPECT_NE(shown.find("AIDE.HLP"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("BASE.HLP") != std::string::npos, c.listsBase) << shown;
        EXPECT_EQ(shown.find("NOTES.TXT"), std::string::npos) << shown;
        EXPECT_NE(shown.find(" " + (dir / "sub/") + c.mask), std::string::npos) << shown;
    }
}

TEST_F(HelpScreen, ANonHelpFileIsRefusedWithItsMessage) {
    const std::string file = dir.Write("FAUX.HLP", "XXXXXXXXXXXX");
    std::vector<std::string> box;
    // The script is queued before the call because the message box runs inside OpenHelpWindow;
    // there is no later run() to play the Enter that closes it.
    console.pause().then([&] { box = console.rows(); });
    console.key(kb::Enter);
    OpenHelpWindow(file, 5000);
    EXPECT_TRUE(ShownAnywhere(box, "hypertext")) << test::Cells(box[11], 0, 80);
    EXPECT_EQ(app.desktop()->currentWindow(), nullptr);
}

TEST_F(HelpScreen, TwoWindowsOfOneFileLinkFindTheOpenOne) {
    // A file link to the file already open goes to that window.
    const std::string other = writeHelp(".topic O = 5000\nAutre\n", "AUTRE.HLP");
    // The .file block names the target by its full path and context, so the link leads to the very
    // file the first window shows.
    const std::string source = ".topic A = 5000\n{Vers l'autre:F}\n\n.file F\n" + other + ",5000\n";
    HypertextWindow* first = open(other);
    HypertextWindow* second = open(writeHelp(source));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    // The second window, opened last, is the current one, and its only link is already selected.
    console.key(kb::Enter);
    run();
    EXPECT_EQ(app.desktop()->currentWindow(), first);
    // The count stays at 2: the link brought the first window forward and opened no third.
    EXPECT_EQ(HelpWindowCount(), 2);
}

// A file link to the window that shows it, or a ring of two such links,
// brings that window up once; it does not follow itself until the stack
// runs out.
TEST_F(HelpScreen, AFileLinkLeadingBackToItsOwnWindowEndsThere) {
    const std::string self = dir / "SELF.HLP";
    const struct {
        const char* label;
        std::string links;
    } cases[] = {
        {"to itself", ".file F = 10000\n" + self + ",10000\n"},
        {"a ring", ".file F = 10000\n" + self + ",10001\n\n.file G = 10001\n" + self + ",10000\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        HypertextWindow* window =
            open(writeHelp(".topic A = 5000\n{Boucle:F}\n\n" + c.links, "SELF.HLP"));
        ASSERT_NE(window, nullptr);
        std::vector<std::string> rows;
        console.key(kb::Enter);
        capture(rows);
        run();
        EXPECT_EQ(app.desktop()->currentWindow(), window);
        EXPECT_EQ(HelpWindowCount(), 1);
        EXPECT_TRUE(ShownAnywhere(rows, "Boucle")) << test::Cells(rows[2], 0, 80);
        app.desktop()->destroy(window);
    }
}

struct HelpScreen24 : HelpScreen {
    HelpScreen24() : HelpScreen(80, 24) {}
};

TEST_F(HelpScreen24, OnA24RowScreenTheWindowFillsTheDesktop) {
    HypertextWindow* window = open(writeHelp());
    ASSERT_NE(window, nullptr);
    console.key(kb::Enter);
    run();
    EXPECT_EQ(window->getBounds(), Rect(0, 0, 80, 22));
    EXPECT_EQ(console.text(1, 22, 37), "▌ ! │ ? │ ◄| │ ◄  │  ► │ |► *  2/  2▐");
    EXPECT_EQ(console.text(kTextX, 2, 13), "Page suivante");
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// Links out of order, past the text, longer than their line; '~' runs,
// TABs, emphasis bytes, a line of 255 characters: drawn at every scroll
// position, walked with Tab, clicked everywhere, and nothing goes wrong.
TEST_F(HelpScreen, AHostileTopicIsDrawnAndAnsweredWithoutFault) {
    HelpTopicImage topic;
    topic.contexts = {0, 5000};
    // The literal is split after \xA9 because a hex escape takes every hex digit that follows, and
    // the 'b' would become part of it.
    topic.paragraphs = {{false, std::string(255, 'x') + "\r~\t~~a~\xA9"
                                                        "b\xAA\r\r"},
                        {true, std::string(600, '~') + " \t\t" + std::string(300, 'w')}};
    // Each link is context, position, length. The two paragraphs hold 267 + 903 = 1170 characters,
    // so positions 30000 and 1200 are past the end, while two links share position 1 and one of
    // them has length 0.
    topic.links = {{5000, 30000, 255}, {14000, 2, 255}, {1998, 1, 0}, {7, 260, 200},
                   {10000, 1200, 9},   {12000, 258, 3}, {1999, 1, 1}};
    HelpFileImage image;
    image.topics.push_back(topic);
    const std::string file = dir.Write("HOSTILE.HLP", WriteHelpFile(image).bytes);
    HypertextWindow* window = open(file);
    ASSERT_NE(window, nullptr);
    // Nine Tabs are more than the seven links, so the walk also passes the wrap from last to
    // first.
    for (int i = 0; i < 9; ++i) console.key(kb::Tab);
    for (int i = 0; i < 4; ++i) console.key(kb::ShiftTab);
    for (uint16_t key : {kb::End, kb::CtrlPgDn, kb::Right, kb::PgDn, kb::Home, kb::CtrlPgUp})
        console.key(key);
    // The grid covers every second row of the view and starts at column 0, so it hits the window's
    // frame as well as the text.
    for (int y = 2; y < 23; y += 2)
        for (int x = 0; x < 80; x += 3) console.click(x, y);
    console.key(kb::CtrlHome);
    run();
    EXPECT_EQ(HelpWindowCount(), 1);
}

}  // namespace
}  // namespace vx
