// Printing through the application's print service: a file port gets the
// initialisation string and the CP437 text, a CUPS port a stand-in lp's
// standard input as UTF-8; every failure shows its message and reason.
#include "shell/shell_printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "catalogue/message_catalogue.h"
#include "harness/host_overrides.h"
#include "harness/screen_console.h"
#include "harness/temp_dir.h"
#include "menulang/menu_test_support.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "shell/shell_app.h"

namespace vx {
namespace {

using test::ScreenConsole;

// Opened as binary, so the CR LF pairs compared below arrive unchanged. A file that doesn't exist
// reads as an empty string.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Lines that look at the screen while the printer reads them.
struct WatchedLines : PrintableLines {
    std::vector<std::string> lines;
    // Called from lineAt() before the line is handed over, so a test can look at the screen in the
    // middle of a job. Left empty, it does nothing.
    std::function<void()> onRead;
    uint64_t lineCount() const override { return lines.size(); }
    std::string lineAt(uint64_t index) const override {
        if (onRead) onRead();
        return lines[index];
    }
};

// Each test starts with a built app and three lines to print. A test chooses the port through
// settings and the VELKORIX_ variables, then prints through the app's print service. Failures wait
// in a box, so those tests go through printShowingBox().
struct ShellPrinting : ::testing::Test {
    testing::ScopedCatalogue catalogue;
    testing::TempDir dir;
    // Uses dir, so it must stay declared after it. With only this directory on the PATH, lp and
    // lpstat are found only once program() has written them there.
    testing::ScopedEnvironment path{"PATH", dir / "bin"};
    testing::ScopedEnvironment lpt1{"VELKORIX_LPT1", std::nullopt};
    testing::ScopedEnvironment lpt2{"VELKORIX_LPT2", std::nullopt};
    ScreenConsole console;
    ShellSettings settings;
    std::unique_ptr<ShellApp> app;
    WatchedLines text;

    ShellPrinting() {
        // The temporary stream closes at the end of this statement, so the menu file is complete
        // before the app is given its path.
        std::ofstream(dir / "TEST.MNU") << "Main MENU BEGIN END\n";
        app = std::make_unique<ShellApp>(console, ScreenKind::Color,
                                         ShellPaths{dir / "TEST.MNU", dir.path() + "/", "TEST"},
                                         settings);
        app->setTimeSource(console.clock());
        // The CP437 bytes 0x82 and 0x8A are é and è. The empty last line checks that a blank line
        // still gets its CR LF.
        text.lines = {"Bonjour",
                      "caf\x82 cr\x8a"
                      "me",
                      ""};
        // The number after the backslash is decimal: 027 gives byte 27, the 0x1B expected in the
        // file, where octal would give 23.
        settings.config.printerInit = "\\027E";
    }
    void program(const std::string& name, const std::string& body) {
        dir.Write("bin/" + name, "#!/bin/sh\n" + body);
        chmod((dir / ("bin/" + name)).c_str(), 0755);
    }
    // A CUPS queue that is idle, and an lp that records what it was given.
    void cups(const std::string& lpEnd = "") {
        // Echoes its second argument, so the answer names whichever printer was asked about.
        program("lpstat", "echo \"printer $2 is idle.  enabled since Tue\"\n");
        // Arguments go to "args" one per line, standard input to "input". cat needs its full path
        // because the PATH holds only the test's bin. lpEnd comes last, so an lp made to fail has
        // already read the whole job.
        program("lp", "printf '%s\\n' \"$@\" >\"" + dir / "args" + "\"\n/bin/cat >\"" +
                          dir / "input" + "\"\necho 'request id is office-1 (1 file(s))'\n" +
                          lpEnd);
    }
    // The error box's text, closed with Return.
    std::string printShowingBox(PrintOrder order = PrintOrder::statusFirst) {
        std::string shown;
        // The script is queued before print(), which returns only after the box is closed. The
        // screen is copied first, then Return closes the box.
        console.pause().then([&] {
            for (const std::string& row : console.rows()) shown += row + "\n";
        });
        console.key(kb::Enter);
        app->printService().print(text, order);
        return shown;
    }
};

TEST_F(ShellPrinting, AFilePortGetsTheInitialisationStringThenTheLinesWithCrLf) {
    const std::string file = dir / "printed.prn";
    ::setenv("VELKORIX_LPT2", file.c_str(), 1);
    settings.config.printerPort = 1;
    settings.config.printerDevice = "LPT2";
    std::string box;
    // Runs for each line of both jobs, so box gathers every screen seen while printing.
    text.onRead = [&] {
        for (const std::string& row : console.rows()) box += row + "\n";
    };
    // For a file port both orders must put the same bytes in the file.
    for (PrintOrder order : {PrintOrder::statusFirst, PrintOrder::initialisationFirst}) {
        app->printService().print(text, order);
    }
    // The literal is split after \x1b because E and B are hex digits and would be taken into the
    // escape.
    const std::string job =
        "\x1b"
        "EBonjour\r\ncaf\x82 cr\x8a"
        "me\r\n\r\n";
    EXPECT_EQ(Contents(file), job + job);  // appended
    // The box 30 x 5 in the middle of the desktop, with the whole status.
    EXPECT_NE(box.find("Impression en cours sur LPT2"), std::string::npos) << box;
    // A box of 5 rows centred on 25 covers rows 10 to 14, so row 11 would still show the status if
    // the box had stayed.
    EXPECT_EQ(console.row(11).find("Impression"), std::string::npos);  // gone afterwards
    EXPECT_TRUE(console.scriptDone());
}

TEST_F(ShellPrinting, ACupsPortGetsUtf8ThroughLpWithoutTheInitialisationString) {
    ::setenv("VELKORIX_LPT1", "office", 1);
    cups();
    app->printService().print(text, PrintOrder::statusFirst);
    // Exactly two arguments: the option and the queue name taken from the variable.
    EXPECT_EQ(Contents(dir / "args"), "-d\noffice\n");
    EXPECT_EQ(Contents(dir / "input"), "Bonjour\r\ncafé crème\r\n\r\n");
    EXPECT_TRUE(console.scriptDone());  // no box: lp's words were not shown
}

TEST_F(ShellPrinting, FailuresShowTheirMessageAndWhy) {
    // The rows are: no setting, an lp that fails, a file in a directory that doesn't exist, and a
    // directory given as the file. The reasons are fragments, looked for anywhere in the box.
    const struct {
        std::string lpt1;  // empty: no setting
        std::string lpEnd;
        std::string message;
        std::string reason;
    } cases[] = {
        {"", "", "Imprimante non disponible sur LPT1!", "VELKORIX_LPT1"},
        {"office", "echo 'lp: Error - The printer or class does not exist.' >&2; exit 1",
         "Problème lors de l'impression sur LPT1", "does not exist"},
        {dir / "missing/printed.prn", "", "Imprimante non prête sur LPT1!", "existe pas"},
        {dir / "bin", "", "Imprimante non prête sur LPT1!", "pertoire"},
    };
    for (const auto& c : cases) {
        if (c.lpt1.empty()) {
            ::unsetenv("VELKORIX_LPT1");
        } else {
            ::setenv("VELKORIX_LPT1", c.lpt1.c_str(), 1);
        }
        // Also creates bin, which the last row needs as an existing directory.
        cups(c.lpEnd);
        const std::string shown = printShowingBox();
        // Catalogue texts are CP437 while the console's rows are UTF-8, hence the conversion.
        EXPECT_NE(shown.find(Cp437ToUtf8(CatalogueText(295))), std::string::npos)
            << shown;  // Erreur
        EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
        EXPECT_NE(shown.find(c.reason), std::string::npos) << shown;
        EXPECT_TRUE(console.scriptDone());
    }
}

TEST_F(ShellPrinting, LpMissingIsNotAvailableAndLptTwoWithoutSettingToo) {
    ::setenv("VELKORIX_LPT1", "office", 1);
    // Must come before cups(): the port has its setting, but there is no lp to run yet.
    EXPECT_NE(printShowingBox().find("Imprimante non disponible sur LPT1!"), std::string::npos);
    cups();
    settings.config.printerPort = 1;
    settings.config.printerDevice = "LPT2";
    const std::string shown = printShowingBox();
    EXPECT_NE(shown.find("Imprimante non disponible sur LPT2!"), std::string::npos) << shown;
    EXPECT_FALSE(std::ifstream(dir / "input").good());  // lp never ran
}

TEST(PrinterChoice, TheDeviceNameChoosesThePortElseTheIndex) {
    // A known name wins over the index, in either case: "lpt3" with index 0 gives port 2. "PRN" is
    // no port name, so index 1 gives LPT2. With "LPT4" and 7, or an empty name and -1, neither is
    // usable and port 0 is taken.
    const struct {
        std::string device;
        int16_t index;
        int port;
        std::string name;
    } cases[] = {
        {"LPT1", 2, 0, "LPT1"}, {"lpt3", 0, 2, "LPT3"}, {"PRN", 1, 1, "LPT2"},
        {"LPT4", 7, 0, "LPT1"}, {"", -1, 0, "LPT1"},
    };
    for (const auto& c : cases) {
        ShellConfig config;
        config.printerDevice = c.device;
        config.printerPort = c.index;
        const PrinterChoice choice = ChoosePrinter(config);
        EXPECT_EQ(choice.port, c.port) << c.device;
        EXPECT_EQ(choice.device, c.name) << c.device;
    }
}

}  // namespace
}  // namespace vx
