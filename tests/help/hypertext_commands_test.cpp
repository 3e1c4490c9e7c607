// What a help window does with a command topic, with the copy command and
// with the print command, seen through a host that records what reaches
// the application.
#include <gtest/gtest.h>

#include "common/print_service.h"
#include "common/shell_commands.h"
#include "help/help_file_writer.h"
#include "help/help_viewer_host.h"
#include "help_screen.h"
#include "platform/keys.h"

namespace vx {
namespace {

using testing::HelpScreen;

struct RecordingPrinter : PrintService {
    void print(const PrintableLines& lines, PrintOrder how) override {
        order = how;
        for (uint64_t i = 0; i < lines.lineCount(); ++i) printed.push_back(lines.lineAt(i));
    }
    std::vector<std::string> printed;
    std::optional<PrintOrder> order;
};

class RecordingHost : public HelpViewerHost {
  public:
    RecordingHost() { SetHelpHost(this); }
    ~RecordingHost() override { SetHelpHost(nullptr); }
    void OpenFileForEditing(const std::string&) override {}
    void ShowFileNotice() override {}
    std::string ExpandFileMacros(std::string_view pattern) override { return std::string(pattern); }
    std::string SearchOnPath(std::string_view file) override { return std::string(file); }
    uint16_t LastHelpContext() const override { return last; }
    void SetLastHelpContext(uint16_t context) override { last = context; }
    bool RunTopicCommands(const std::vector<TopicLine>& lines) override {
        runs.push_back(lines);
        return !cancel;
    }
    void PutOnClipboard(std::string_view text) override { clipboard = std::string(text); }
    PrintService* Printer() override { return &printer; }

    uint16_t last = 0;
    bool cancel = false;
    std::vector<std::vector<TopicLine>> runs;
    std::string clipboard;
    RecordingPrinter printer;
};

struct HelpCommands : HelpScreen {
    RecordingHost host;
    void command(uint16_t number) {
        console.then([this, number] {
            Event event = Event::command(evCommand, number);
            app.handleEvent(event);
        });
    }
};

// Eight lines, then the link to the command topic on line 9.
std::string TopicWithCommandLink(const std::string& commandLines) {
    std::string source = ".topic Sommaire = 5000\n";
    for (int i = 1; i <= 8; ++i) source += " Ligne " + std::to_string(i) + "\n";
    source += " {Lancer:Cmd}\n\n.command Cmd = 12000\n" + commandLines;
    return source;
}

// A window of the smallest size (a view of 41 x 4): every line of the
// topic is read whole all the same, and the viewer comes back scrolled as
// it was, at the same topic.
TEST_F(HelpCommands, ACommandTopicRunsWholeAndTheTopicStaysWhereItWas) {
    const std::string longLine =
        "printf '<%%s>\\n' %1 > \"resultat du sujet.txt\" # " + std::string(60, 'x');
    std::string lines = "DIALOG \"Valeur\"\n" + longLine + "\n";
    for (int i = 3; i <= 10; ++i) lines += "echo " + std::to_string(i) + "\n";
    dir.Write("TEST.BMK", "BOOKMARK=0\r\nPALETTE=0\r\nSIZE=0 0 43 6\r\n");
    HypertextWindow* window = open(writeHelp(TopicWithCommandLink(lines)));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->size, Point(43, 6));
    Point before, after;
    std::string rowBefore, rowAfter;
    console.key(kb::Tab).then([&] {
        before = window->viewer->delta;
        rowBefore = console.row(4);
    });
    console.key(kb::Enter).then([&] {
        after = window->viewer->delta;
        rowAfter = console.row(4);
    });
    run();
    ASSERT_EQ(host.runs.size(), 1u);
    const std::vector<TopicLine>& run = host.runs[0];
    ASSERT_EQ(run.size(), 10u);
    EXPECT_EQ(run[0], (TopicLine{TopicLineKind::Dialog, "DIALOG \"Valeur\""}));
    EXPECT_EQ(run[1], (TopicLine{TopicLineKind::Command, longLine}));
    EXPECT_EQ(run[9].text, "echo 10");
    EXPECT_EQ(before, Point(0, 5));
    EXPECT_EQ(after, before);
    EXPECT_EQ(rowAfter, rowBefore);
    EXPECT_EQ(window->viewer->currentContext(), 5000);
    EXPECT_EQ(HelpWindowCount(), 1);
}

TEST_F(HelpCommands, CloseAndIndexFollowUnlessADialogWasCancelled) {
    dir.Write("TEST.LST", "Sujets\r\n\r\nSommaire     5000\r\nAutre        5000\r\n");
    const struct {
        const char* lines;
        bool cancel;
        bool closed;
        bool index;
        std::size_t runs;  // follow-ups alone run nothing
    } cases[] = {
        {"QUIT\n", false, true, false, 0},        {"CLOSE\n", false, true, false, 0},
        {"INDEX\nQUIT\n", false, true, false, 0}, {"INDEX\n", false, false, true, 0},
        {"Quit\n", false, false, false, 1},       {"DIALOG\nQUIT\n", true, false, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        host.runs.clear();
        host.cancel = c.cancel;
        open(writeHelp(TopicWithCommandLink(c.lines)));
        bool listShown = false;
        console.key(kb::Tab).key(kb::Enter).pause().then([&] {
            // The title of the topic list, cut to its narrow box.
            for (const std::string& row : console.rows())
                if (row.find("═ Sélection ═") != std::string::npos) listShown = true;
        });
        if (c.index) console.key(kb::Esc);
        run();
        EXPECT_EQ(host.runs.size(), c.runs);
        EXPECT_EQ(HelpWindowCount(), c.closed ? 0 : 1);
        EXPECT_EQ(listShown, c.index);
        while (app.desktop()->currentWindow())
            app.desktop()->destroy(app.desktop()->currentWindow());
    }
}

// A reserved context the file lacks would show its first topic, whose lines
// would run as commands or name a file: such a link, and a bookmark naming
// a command or file context, run and open nothing and say so.
TEST_F(HelpCommands, NoLinkOrBookmarkRunsTheFirstTopicInPlaceOfAMissingOne) {
    // Written as an image: the compiler refuses links to contexts it lacks.
    HelpFileImage image;
    image.topics.push_back({{5000},
                            {{false, "touch PREMIER\rFichier\rCommandes\rNote\r"}},
                            {{10001, 15, 7}, {12001, 23, 9}, {14001, 33, 4}}});
    image.topics.push_back({{12000}, {{false, "touch LANCE\r"}}, {}});
    image.topics.push_back({{10000}, {{false, "AUTRE.TXT\r"}}, {}});
    const HelpFileBytes bytes = WriteHelpFile(image);
    ASSERT_EQ(bytes.error, "");
    const std::string help = dir.Write("TEST.HLP", bytes.bytes);
    const struct {
        const char* name;
        int link;              // followed (the first is selected); 0: the bookmark key
        const char* bookmark;  // the .BMK's BOOKMARK= line
        const char* shown;
    } cases[] = {
        {"file link", 1, "0", "Le contexte 10001 n'existe pas"},
        {"command link", 2, "0", "Le contexte 12001 n'existe pas"},
        {"note link", 3, "0", "Le contexte 14001 n'existe pas"},
        {"bookmark on a command topic", 0, "12000", "contexte 12000, qui lance des commandes"},
        {"bookmark on a file link", 0, "10000", "contexte 10000, qui lance des commandes"},
        {"bookmark on a missing command", 0, "12001", "contexte 12001, qui lance des commandes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.runs.clear();
        dir.Write("TEST.BMK", std::string("BOOKMARK=") + c.bookmark + "\r\nPALETTE=0\r\n");
        HypertextWindow* window = open(help);
        ASSERT_NE(window, nullptr);
        for (int i = 1; i < c.link; ++i) console.key(kb::Tab);
        if (c.link > 0)
            console.key(kb::Enter);
        else
            command(cmClearDesktop);
        std::string screen;
        console.pause().then([&] { screen = test::BoxText(console.rows()); });
        console.key(kb::Enter);
        run();
        EXPECT_NE(screen.find(c.shown), std::string::npos) << screen;
        EXPECT_TRUE(host.runs.empty());
        EXPECT_EQ(HelpWindowCount(), 1);
        EXPECT_EQ(window->viewer->currentContext(), 5000);
        while (app.desktop()->currentWindow())
            app.desktop()->destroy(app.desktop()->currentWindow());
    }
}

// The copy takes every display line at the window's width in its plain
// form; the print sends them with TABs as eight blanks, initialisation first.
TEST_F(HelpCommands, CopyAndPrintGiveThePlainTopic) {
    open(writeHelp(".topic A = 5000\n~Titre~\n\n Ligne fixe\n  deux blancs\n"));
    command(cmEdCopy);
    command(cmPrintWindow);
    run();
    EXPECT_EQ(host.clipboard, "Titre\r\n\r\nLigne fixe\r\n  deux blancs\r\n");
    EXPECT_EQ(host.printer.printed,
              (std::vector<std::string>{"Titre", "", "Ligne fixe", "  deux blancs"}));
    EXPECT_EQ(host.printer.order, PrintOrder::initialisationFirst);
}

}  // namespace
}  // namespace vx
