// The text viewer window at 80 x 25: scrolling with the keys the bars take
// and with the mouse, a file past the bars' old 16-bit range reaching its
// end, the window count, Esc, printing and the files it refuses.
#include "tools/text_viewer_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "common/shell_commands.h"
#include "harness/built_catalogue.h"
#include "harness/screen_console.h"
#include "harness/temp_dir.h"
#include "platform/keys.h"
#include "toolkit/application.h"
#include "toolkit/desktop.h"
#include "toolkit/scroll_bar.h"

namespace vx {
namespace {

using test::Cells;

// The window over the desktop: its inside is rows 2-22, columns 1-78; the
// vertical bar is column 79, the horizontal bar row 23.
constexpr int kTop = 2, kRows = 21, kWidth = 78;

struct RecordingPrinter final : PrintService {
    void print(const PrintableLines& lines, PrintOrder how) override {
        order = how;
        printed.clear();
        for (uint64_t i = 0; i < lines.lineCount(); ++i) printed.push_back(lines.lineAt(i));
    }
    std::vector<std::string> printed;
    std::optional<PrintOrder> order;
};

std::string NumberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "ligne " + std::to_string(i) + "\r\n";
    return text;
}

class TextViewerScreen : public test::BuiltCatalogueTest {
  protected:
    TextViewerScreen() : app(console) {
        app.setTimeSource(console.clock());
        app.initialize();
    }

    // Builds the window as the shell does; inserted when it could read.
    TextViewerWindow* open(const std::string& path, ViewerSearchHost* search = nullptr) {
        auto* window = new TextViewerWindow(app.desktop()->getExtent(), path, HostPath(path),
                                            {printer, count, search});
        if (!app.validView(window)) return nullptr;
        app.desktop()->insert(window);
        return window;
    }
    TextViewerWindow* openText(const std::string& bytes) {
        return open(dir.Write("notes.txt", bytes));
    }
    std::string row(int r) const { return Cells(console.row(kTop + r), 1, 1 + kWidth); }
    std::string trimmedRow(int r) const {
        std::string text = row(r);
        return text.erase(text.find_last_not_of(' ') + 1);
    }
    void run() { app.run(); }
    // A read after which the news of the followed file at `path` has come:
    // from its watch where the host can make one, else from the timer.
    void news(const std::string& path) {
        std::optional<FileWatch> watch = FileWatch::Open();
        if (watch && watch->watch(path)) {
            console.pause();
        } else {
            console.timeout();
        }
    }

    testing::TempDir dir;
    test::ScreenConsole console;
    Application app;
    RecordingPrinter printer;
    int count = 0;
};

TEST_F(TextViewerScreen, TheBarsKeysScrollByLinePageAndToTheEnds) {
    TextViewerWindow* window = openText(NumberedLines(100));
    ASSERT_NE(window, nullptr);
    run();
    EXPECT_EQ(trimmedRow(0), "ligne 1");
    EXPECT_EQ(trimmedRow(kRows - 1), "ligne 21");
    EXPECT_NE(console.row(1).find("notes.txt"), std::string::npos) << console.row(1);

    struct Step {
        uint16_t key;
        const char* top;
    };
    // A page is 20 lines, one less than the 21 rows, so PgDn goes from 2 to 22. The last possible
    // top line is 100 - 21 + 1 = 80, where Down stays; PgUp then gives 60.
    const Step steps[] = {
        {kb::Down, "ligne 2"},      {kb::PgDn, "ligne 22"}, {kb::Up, "ligne 21"},
        {kb::CtrlPgDn, "ligne 80"}, {kb::Down, "ligne 80"}, {kb::PgUp, "ligne 60"},
        {kb::CtrlPgUp, "ligne 1"},  {kb::Up, "ligne 1"},
    };
    for (const Step& step : steps) {
        console.key(step.key);
        run();
        EXPECT_EQ(trimmedRow(0), step.top) << std::hex << step.key;
    }
    console.key(kb::CtrlPgDn);
    run();
    EXPECT_EQ(trimmedRow(kRows - 1), "ligne 100");
    // The down arrow takes row 22, so the indicator's lowest place is row 21.
    EXPECT_EQ(Cells(console.row(kTop + kRows - 2), 79, 80), "■");  // the indicator at the end
}

TEST_F(TextViewerScreen, LongLinesScrollSidewaysWholePastTheOld255Cut) {
    std::string wide;
    for (int i = 0; i < 300; ++i) wide += char('0' + i % 10);
    // The digits repeat every ten columns; the Z marks the true last one.
    wide.back() = 'Z';
    ASSERT_NE(openText("court\r\n" + wide + "\r\n"), nullptr);
    run();
    EXPECT_EQ(row(1), wide.substr(0, kWidth));

    struct Step {
        uint16_t key;
        size_t left;
    };
    // Each offset follows from the one before: 1, then 77 more is 78, one back is 77, and End is
    // 300 - 78 = 222.
    const Step steps[] = {
        {kb::Right, 1},         {kb::CtrlRight, 1 + kWidth - 1},
        {kb::Left, kWidth - 1}, {kb::End, 300 - kWidth},
        {kb::Home, 0},
    };
    for (const Step& step : steps) {
        console.key(step.key);
        run();
        EXPECT_EQ(row(1), wide.substr(step.left, kWidth)) << std::hex << step.key;
    }
    console.key(kb::End);
    run();
    EXPECT_EQ(row(1).back(), 'Z');
    EXPECT_EQ(trimmedRow(0), "");  // "court" ends left of the view
}

// A TAB shows as 8 blanks where it stands: after "abc" the text starts at
// column 11.
TEST_F(TextViewerScreen, ATabShowsAsEightBlanks) {
    // A tab's width does not depend on its column: 3 + 8 = 11, where stops at every eighth column
    // would give 8.
    ASSERT_NE(openText("abc\tsuite\n"), nullptr);
    run();
    EXPECT_EQ(trimmedRow(0), "abc        suite");
}

TEST_F(TextViewerScreen, MoreThanSeventyThousandLinesReachTheirEndWithKeysAndMouse) {
    TextViewerWindow* window = openText(NumberedLines(70001));
    ASSERT_NE(window, nullptr);
    window->viewer->finishIndex();
    EXPECT_EQ(window->viewer->limit().y, 70001u);
    console.key(kb::CtrlPgDn);
    run();
    EXPECT_EQ(trimmedRow(kRows - 1), "ligne 70001");
    EXPECT_EQ(window->viewer->delta().y, 70001u - kRows);

    console.wheel(40, 10, true).click(79, 2);  // three lines up, then the up arrow
    run();
    EXPECT_EQ(trimmedRow(kRows - 1), "ligne 69997");
    console.click(79, 22);  // the down arrow
    run();
    EXPECT_EQ(trimmedRow(kRows - 1), "ligne 69998");
    console.click(79, 3);  // the page area above the indicator
    run();
    EXPECT_EQ(trimmedRow(kRows - 1), "ligne 69978");
}

// A file larger than the first part indexed shows its first lines at once
// and is indexed whole in idle steps without a key; a move past the lines
// indexed waits in a box until they are, and Esc there gives the move up.
TEST_F(TextViewerScreen, AFileIndexedAfterItsFirstScreenWaitsOnlyForMovesPastTheIndex) {
    const std::string text = NumberedLines(150001);  // about 2 MB
    for (const bool giveUp : {false, true}) {
        SCOPED_TRACE(giveUp ? "Esc in the box" : "waiting");
        TextViewerWindow* window = openText(text);
        ASSERT_NE(window, nullptr);
        const ViewedText& viewed = *window->viewer->text();
        ASSERT_FALSE(viewed.indexed());
        std::string box;
        console.key(kb::CtrlPgDn).then([&] { box = console.row(12); });
        if (giveUp)
            console.key(kb::Esc);
        else
            for (int pass = 0; pass < 4; ++pass) console.pause();
        run();
        EXPECT_NE(box.find("Lecture de"), std::string::npos) << box;
        if (giveUp) {
            EXPECT_EQ(trimmedRow(0), "ligne 1");
            for (int pass = 0; pass < 4; ++pass) console.pause();
            run();
        } else {
            EXPECT_EQ(trimmedRow(kRows - 1), "ligne 150001");
        }
        EXPECT_TRUE(viewed.indexed());
        EXPECT_EQ(window->viewer->limit().y, 150001u);
        window->close();
    }
}

// F follows the file: lines written later show at the bottom, the program
// sleeping on the file's news with no timeout meanwhile; a key stops it
// (and does nothing else), and later lines wait for a move.
TEST_F(TextViewerScreen, FollowShowsLinesWrittenLaterAndAKeyStopsIt) {
    const std::string path = dir.Write("journal.txt", NumberedLines(30));
    ASSERT_NE(open(path), nullptr);
    const auto append = [&](const std::string& text) {
        console.then([path, text] { std::ofstream(path, std::ios::app) << text; });
        news(path);
    };
    std::optional<FileWatch> watch = FileWatch::Open();
    const bool canWatch = watch && watch->watch(path);
    std::vector<int> watched;
    int timeout = 0;
    // Written after the file was read, before F.
    console.then([path] { std::ofstream(path, std::ios::app) << "ligne 30 bis\r\n"; });
    std::string beforeNews;
    console.type("F").pause().then([&] { beforeNews = trimmedRow(kRows - 1); });
    console.pause().then([&] {
        watched = console.watched();
        timeout = console.lastTimeoutMs();
    });
    append("ligne 31\r\n");
    std::string afterOne;
    console.then([&] { afterOne = trimmedRow(kRows - 1); });
    append("ligne 32\r\nligne 33 sans fin");
    std::string afterTwo;
    console.then([&] { afterTwo = trimmedRow(kRows - 1); });
    append(" de ligne\r\n");
    std::string lineEnded;
    console.then([&] { lineEnded = trimmedRow(kRows - 1); });
    console.key(kb::Up).pause();  // a key the bars take, and only stops following
    console.then([path] { std::ofstream(path, std::ios::app) << "ligne 34\r\n"; }).pause();
    std::vector<std::string> stopped;
    bool watchedWhileStopped = true;
    console.then([&] {
        stopped = {trimmedRow(kRows - 2), trimmedRow(kRows - 1)};
        watchedWhileStopped = !console.watched().empty();
    });
    // F again: what came meanwhile, then what comes next.
    console.type("F").pause();
    std::string caughtUp;
    console.then([&] { caughtUp = trimmedRow(kRows - 1); });
    append("ligne 35\r\n");
    run();

    EXPECT_EQ(beforeNews, "ligne 30 bis");
    EXPECT_EQ(watched.size(), canWatch ? 1u : 0u);
    EXPECT_EQ(timeout, canWatch ? -1 : 500);  // asleep until the file or a key
    EXPECT_EQ(afterOne, "ligne 31");
    EXPECT_EQ(afterTwo, "ligne 33 sans fin");
    EXPECT_EQ(lineEnded, "ligne 33 sans fin de ligne");
    EXPECT_EQ(stopped, (std::vector<std::string>{"ligne 32", "ligne 33 sans fin de ligne"}));
    EXPECT_FALSE(watchedWhileStopped);
    EXPECT_EQ(caughtUp, "ligne 34");
    EXPECT_EQ(trimmedRow(kRows - 1), "ligne 35");
}

// Cut in place, or replaced by another file of its name: read again from
// the start under a notice of its own row, and followed on; a key ends
// both.
TEST_F(TextViewerScreen, AFollowedFileCutOrReplacedIsReadAgainFromItsStart) {
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "cut");
        const std::string path = dir.Write("journal.txt", NumberedLines(40));
        TextViewerWindow* window = open(path);
        ASSERT_NE(window, nullptr);
        console.type("F").pause().then([&] {
            if (replaced) {
                std::filesystem::rename(dir.Write("neuf.txt", "neuf 1\nneuf 2\n"), path);
            } else {
                std::ofstream(path, std::ios::trunc) << "neuf 1\nneuf 2\n";
            }
        });
        news(path);
        std::vector<std::string> shown;
        console.then([&] {
            for (int r = -1; r < 3; ++r) shown.push_back(trimmedRow(r + 1));
        });
        console.then([path] { std::ofstream(path, std::ios::app) << "neuf 3\n"; });
        news(path);
        std::string third;
        console.then([&] { third = trimmedRow(3); });
        console.key(kb::Esc).pause();  // stops following, leaves the window open
        run();
        ASSERT_EQ(shown.size(), 4u);
        EXPECT_EQ(shown[0], path + " a été tronqué ou remplacé : relu depuis le début.");
        EXPECT_EQ(shown[1], "neuf 1");
        EXPECT_EQ(shown[2], "neuf 2");
        EXPECT_EQ(shown[3], "");
        EXPECT_EQ(third, "neuf 3");
        EXPECT_FALSE(window->viewer->following());
        EXPECT_EQ(trimmedRow(0), "neuf 1");  // the notice gone with the key
        window->close();
    }
}

// Much written at once, or a large file in the place of the followed one:
// the end shows once indexed, the wait in a box (between events, like any
// other) whose Esc stops following.
TEST_F(TextViewerScreen, ALargeWriteWhileFollowingWaitsForItsIndex) {
    for (const bool giveUp : {false, true}) {
        SCOPED_TRACE(giveUp ? "Esc in the box" : "waiting");
        const std::string path = dir.Write("journal.txt", NumberedLines(40));
        TextViewerWindow* window = open(path);
        ASSERT_NE(window, nullptr);
        console.type("F").pause().then(
            [path] { std::ofstream(path, std::ios::app) << NumberedLines(150000); });
        news(path);
        std::string box;
        console.then([&] { box = console.row(12); });
        if (giveUp) {
            console.key(kb::Esc);
        } else {
            for (int pass = 0; pass < 4; ++pass) console.pause();
        }
        run();
        EXPECT_NE(box.find("Lecture de"), std::string::npos) << box;
        EXPECT_EQ(window->viewer->following(), !giveUp);
        if (!giveUp) {
            EXPECT_EQ(trimmedRow(kRows - 1), "ligne 150000");
        }
        window->close();
    }
}

struct FixedSearch final : ViewerSearchHost {
    std::optional<ViewedText::Sought> askFind() override { return sought; }
    ViewedText::Sought lastFind() override { return sought; }
    void reportNotFound(const std::string& text) override { notFound.push_back(text); }
    ViewedText::Sought sought;
    std::vector<std::string> notFound;
};

// A text with letters above 127 is looked for in the text's encoding, which
// the part indexed so far (all ASCII here) has not settled yet.
TEST_F(TextViewerScreen, AnAccentedTextIsFoundInAUtf8FileNotYetIndexedWhole) {
    std::string text = NumberedLines(30000);  // about 400 KB, more than the first part
    text += "un caf\xC3\xA9 noir\r\n";
    const std::string path = dir.Write("notes.txt", text);
    FixedSearch search;
    search.sought = {"caf\x82"};
    TextViewerWindow* window = open(path, &search);
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->viewer->text()->indexed());
    console.key(kb::CtrlLetter('L')).pause();
    for (int pass = 0; pass < 4; ++pass) console.pause();
    run();
    EXPECT_TRUE(search.notFound.empty());
    ASSERT_TRUE(window->viewer->match().has_value());
    EXPECT_EQ(window->viewer->match()->line, 30000u);
    EXPECT_EQ(window->viewer->match()->column, 3u);
    EXPECT_EQ(trimmedRow(kRows - 1), "un café noir");
}

// A match placed while the text looked UTF-8 moves with its cells when the
// rest of the text turns out to be bytes.
TEST_F(TextViewerScreen, AMatchKeepsItsPlaceWhenTheTextTurnsOutNotUtf8) {
    const std::string path = dir.Write(
        "notes.txt", "\xC3\xA9t\xC3\xA9 aiguille\r\n" + NumberedLines(150000) + "\xFF\r\n");
    FixedSearch search;
    search.sought = {"aiguille"};
    TextViewerWindow* window = open(path, &search);
    ASSERT_NE(window, nullptr);
    std::optional<ViewedText::Found> before;
    console.key(kb::CtrlLetter('L')).then([&] { before = window->viewer->match(); });
    for (int pass = 0; pass < 4; ++pass) console.pause();
    run();
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(before->column, 4u);
    ASSERT_TRUE(window->viewer->text()->indexed());
    EXPECT_FALSE(window->viewer->text()->index().utf8);
    EXPECT_EQ(window->viewer->match()->column, 6u);
    EXPECT_NE(console.attrAt(1 + 6, kTop), console.attrAt(1 + 5, kTop));
}

// A search that takes long goes on between events in a box (here a clock
// that moves on at each look makes it long): the match shows at its end;
// Esc gives the search up, the view where it was and no "not found".
TEST_F(TextViewerScreen, ALongSearchGoesOnInABoxThatEscStops) {
    std::string text(24000000, 'x');  // 240,000 lines of 99
    for (size_t at = 99; at < text.size(); at += 100) text[at] = '\n';
    text += "aiguille\n";
    const std::string path = dir.Write("grand.txt", text);
    uint64_t now = 0;
    app.setTimeSource([&now] { return now += 40; });
    for (const bool giveUp : {false, true}) {
        SCOPED_TRACE(giveUp ? "Esc" : "to the end");
        FixedSearch search;
        search.sought = {"aiguille"};
        TextViewerWindow* window = open(path, &search);
        ASSERT_NE(window, nullptr);
        std::string box;
        console.key(kb::CtrlLetter('L')).then([&] { box = console.row(12); });
        if (giveUp) {
            console.key(kb::Esc);
        } else {
            for (int pass = 0; pass < 40; ++pass) console.pause();
        }
        run();
        EXPECT_NE(box.find("Recherche de \"aiguille\""), std::string::npos) << box;
        EXPECT_TRUE(search.notFound.empty());
        if (giveUp) {
            EXPECT_FALSE(window->viewer->match().has_value());
            EXPECT_EQ(trimmedRow(0), std::string(78, 'x'));
        } else {
            ASSERT_TRUE(window->viewer->match().has_value());
            EXPECT_EQ(window->viewer->match()->line, text.size() / 100);
            EXPECT_EQ(trimmedRow(kRows - 1), "aiguille");
        }
        window->close();
    }
}

TEST_F(TextViewerScreen, EscClosesTheWindowAndTheCountFollowsTheWindows) {
    TextViewerWindow* first = openText("un\n");
    TextViewerWindow* second = open(dir.Write("autre.txt", "deux\n"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->number, 1);
    EXPECT_EQ(second->number, 2);
    EXPECT_EQ(count, 2);
    // The second window was inserted last and is on top, so Esc closes that one and the first
    // shows again.
    console.key(kb::Esc);
    run();
    EXPECT_EQ(app.desktop()->currentWindow(), first);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(trimmedRow(0), "un");
}

// Run modally (a VIEW before a return to the menu), Esc and F10's command
// end the run.
TEST_F(TextViewerScreen, AModalRunEndsOnEscOrCloseOrQuit) {
    const std::string path = dir.Write("notes.txt", "un\n");
    const std::pair<Event, uint16_t> endings[] = {
        {Event::key(kb::Esc), cmCancel},
        {Event::command(evCommand, cmCloseOrQuit, nullptr), cmClose},
    };
    for (const auto& [ending, result] : endings) {
        auto* window = new TextViewerWindow(app.desktop()->getExtent(), path, HostPath(path),
                                            {printer, count});
        // Queued before execView, which returns once the event has ended the run. The init capture
        // copies ending because C++17 lambdas cannot capture a structured binding directly.
        console.then([&, ending = ending] { app.putEvent(ending); }).pause();
        EXPECT_EQ(app.desktop()->execView(window), result);
        // execView leaves the window to its caller. The count must be back at 0 before the next
        // round builds another.
        delete window;
        EXPECT_EQ(count, 0);
    }
}

TEST_F(TextViewerScreen, PrintingHandsTheLinesOverStatusFirst) {
    TextViewerWindow* window = openText("un\r\n\tdeux\ntrois");
    ASSERT_NE(window, nullptr);
    Event print = Event::command(evCommand, cmPrintWindow, nullptr);
    window->handleEvent(print);
    // CRLF and LF are both cut off, the last line needs no line end, and the tab is handed over as
    // a byte, not as the blanks shown on screen.
    EXPECT_EQ(printer.printed, (std::vector<std::string>{"un", "\tdeux", "trois"}));
    EXPECT_EQ(printer.order, PrintOrder::statusFirst);
}

// The words of a message box on show, its lines joined by one blank.
std::string BoxWords(const std::vector<std::string>& rows) {
    std::string words;
    for (const std::string& row : rows) {
        const size_t left = row.find("║"), right = row.rfind("║");
        if (left == std::string::npos || right == left) continue;
        // The bar takes three bytes in UTF-8: left + 3 steps over the left one, and the length
        // stops just before the right one.
        std::string inside = row.substr(left + 3, right - left - 3);
        inside.erase(0, inside.find_first_not_of(' '));
        inside.erase(inside.find_last_not_of(' ') + 1);
        if (!inside.empty()) words += (words.empty() ? "" : " ") + inside;
    }
    return words;
}

TEST_F(TextViewerScreen, AFileThatCannotBeReadSaysWhyAndGivesNoWindow) {
    const std::string fifo = dir / "tube";
    // Opening a FIFO for reading normally blocks until a writer comes, so a viewer that simply
    // opened it would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The full stop in "absent.txt." ends the message's sentence and is not part of the file name;
    // it is joined to the path because / binds tighter than +.
    const std::pair<std::string, std::string> cases[] = {
        {dir / "absent.txt",
         "Cannot open file " + dir / "absent.txt." + " Raison : il n'existe pas."},
        {fifo, fifo + " ne peut pas être affiché : ce n'est pas un fichier ordinaire."},
        {dir.path(), dir.path() + " ne peut pas être affiché : c'est un répertoire."},
    };
    for (const auto& [path, message] : cases) {
        std::vector<std::string> rows;
        // The box runs inside open(), so the copy of the screen and the Enter that closes the box
        // have to be queued first.
        console.then([&] { rows = console.rows(); }).key(kb::Enter);
        EXPECT_EQ(open(path), nullptr) << path;
        EXPECT_NE(rows.at(8).find("═ Erreur ═"), std::string::npos) << rows.at(8);
        // The box may wrap the message, so its lines are joined before comparing. The 3 extra
        // characters are a blank and the button's "OK".
        EXPECT_EQ(BoxWords(rows).substr(0, message.size() + 3), message + " OK");
        EXPECT_EQ(count, 0);
    }
}

TEST_F(TextViewerScreen, AnEmptyFileOpensAnEmptyViewer) {
    TextViewerWindow* window = openText("");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->viewer->limit(), (TextPoint{0, 0}));
    // With no lines and no columns both ends are position 0; taking the 21 rows from 0 unsigned
    // would wrap to a huge offset.
    console.key(kb::CtrlPgDn).key(kb::End);
    run();
    EXPECT_EQ(trimmedRow(0), "");
}

TEST(BarScale, MapsAnyPositionOntoTheBarsRangeWithTheEndsKept) {
    const uint64_t huge = uint64_t(1) << 40;
    const struct {
        uint64_t maxPosition;
        // -1 leaves the exact value unchecked: for 2^40 it has only to stay within kBarRange.
        int barMax;
    } cases[] = {{0, 0}, {1, 1}, {70000, 70000}, {kBarRange - 1, kBarRange - 1}, {huge, -1}};
    for (const auto& c : cases) {
        const BarScale scale{c.maxPosition};
        if (c.barMax >= 0) {
            EXPECT_EQ(scale.barMax(), c.barMax) << c.maxPosition;
        }
        EXPECT_LE(scale.barMax(), kBarRange);
        EXPECT_EQ(scale.valueOf(c.maxPosition), scale.barMax());
        EXPECT_EQ(scale.positionOf(scale.barMax()), c.maxPosition);
        EXPECT_EQ(scale.positionOf(0), 0u);
        // A middle position may lose precision on a long text, but the round trip must not land
        // past where it started.
        EXPECT_LE(scale.positionOf(scale.valueOf(c.maxPosition / 2)), c.maxPosition / 2);
    }
}

}  // namespace
}  // namespace vx
