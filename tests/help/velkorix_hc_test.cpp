// The real velkorix-hc, and the help files the build makes with it.
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/shell_commands.h"
#include "harness/temp_dir.h"
#include "help/help_document.h"
#include "help/help_page.h"
#include "help/help_source_text.h"
#include "menulang/menu_test_support.h"

namespace vx {
namespace {

using testing::ReadWholeFile;
using testing::TempDir;

// A status of -1 is outside the 0 to 255 that a program can return, so a run that did not exit
// normally matches no expected status.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Arguments are paths of the scratch directory and fixed words: no quoting needed.
ProgramRun RunCompiler(const TempDir& dir, const std::string& arguments) {
    // The shell splits the arguments at their blanks, which is how one string can carry several.
    // Both outputs go to files of the scratch directory that the next run overwrites, so their
    // text is read back into the result before returning.
    const std::string command = std::string(VX_BINARY_DIR "/velkorix-hc ") + arguments + " >" +
                                (dir / "out") + " 2>" + (dir / "err");
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWholeFile(dir / "out"),
            ReadWholeFile(dir / "err")};
}

// The expected order is 2, 5, 3: the undefined link is told after the later command line, so
// messages do not simply follow the line numbers. The same character is a warning in shown text
// and an error in a command. The link's name comes back in capitals.
TEST(VelkorixHc, ReportsErrorsAsFileLineAndFails) {
    TempDir dir;
    const std::string source = dir.Write(
        "aide.htx", ".topic A\nPrix : 5 €\nVoir {ailleurs:Nulle}.\n.command C\necho 5 €\n");
    const ProgramRun run = RunCompiler(dir, source + " " + (dir / "aide.hlp"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(
        run.err,
        source + ":2: warning: U+20AC is not in code page 437: the help shows a near form of it\n" +
            source +
            ":5: error: the command line holds U+20AC, a character code page 437 "
            "lacks: it is used as written, so it cannot be changed to a near form\n" +
            source + ":3: error: link to an undefined topic: NULLE\n");
    struct stat info;
    // A failing stat means that no file of that name exists, even a partial one.
    EXPECT_NE(stat((dir / "aide.hlp").c_str(), &info), 0) << "nothing is written";
}

TEST(VelkorixHc, ReportsFilesItCannotRead) {
    TempDir dir;
    dir.MakeDir("dossier");
    // Opening a pipe that has no writer blocks a plain read, so the compiler must refuse it by its
    // type or the test would hang.
    ASSERT_EQ(mkfifo((dir / "tube").c_str(), 0600), 0);
    // The whole table is built before the first run, and its entries share files: the case after
    // the one that writes a.htx names it again without writing it. AIDE.HLP is given as a source
    // with no output name, so the name derived from it is its own.
    const struct {
        std::string arguments;
        std::string message;
    } cases[] = {
        {dir / "absent.htx",
         "velkorix-hc: cannot read " + (dir / "absent.htx") + ": No such file or directory\n"},
        {dir / "tube", "velkorix-hc: cannot read " + (dir / "tube") + ": not a regular file\n"},
        {"--menu " + (dir / "absent.mnu") + " " + dir.Write("a.htx", ".topic A\n"),
         "velkorix-hc: cannot read the menu file " + (dir / "absent.mnu") +
             ": No such file or directory\n"},
        {"--menu " + (dir / "tube") + " " + (dir / "a.htx"),
         "velkorix-hc: cannot read the menu file " + (dir / "tube") + ": not a regular file\n"},
        {dir.Write("b.htx", ".topic A\n") + " " + (dir / "dossier"),
         "velkorix-hc: cannot write " + (dir / "dossier") + ": is a directory\n"},
        {dir.Write("AIDE.HLP", ".topic A\n"), "velkorix-hc: the help file " + (dir / "AIDE.HLP") +
                                                  " would replace its source: name another one\n"},
        {"--dump " + (dir / "tube"),
         "velkorix-hc: cannot open " + (dir / "tube") + ": not a regular file\n"},
        {"--dump " + (dir / "dossier"),
         "velkorix-hc: cannot open " + (dir / "dossier") + ": is a directory\n"},
        {"--dump " + dir.Write("c.hlp", "pas une aide"),
         "velkorix-hc: " + (dir / "c.hlp") + ": the file is damaged\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunCompiler(dir, c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments;
        EXPECT_EQ(run.err, c.message) << c.arguments;
    }
    // A wrong option gives 2, distinct from the 1 of a file that fails.
    EXPECT_EQ(RunCompiler(dir, "--frobnicate x").status, 2);
}

TEST(VelkorixHc, NamesMenuItemsByIdentifierAndDumps) {
    TempDir dir;
    const std::string menu =
        dir.Write("M.MNU",
                  "IDA BEGIN\nls\nEND\n"
                  "Barre MENU\nBEGIN\n  POPUP \"&P\"\n  BEGIN\n"
                  "    MENUITEM \"&Un\", IDA\n    MENUITEM \"&Deux\", IDB\n"
                  "    MENUITEM \"&Trois\", IDA\n    MENUITEM \"&Calc\", IDCALC\n"
                  "  END\nEND\nIDC MENU\nEND\n");
    const std::string source =
        dir.Write("M.HTX", ".topic 0\n{Un:ida}\n.item IDA\nUn.\n.item IDB\nDeux.\n");
    const ProgramRun run = RunCompiler(dir, "--menu " + menu + " " + source);
    // The dump below reads the file this run makes, so going on after a failure would only add
    // noise.
    ASSERT_EQ(run.status, 0) << run.err;
    // The menu's error is told; its items keep the shell's numbers.
    EXPECT_EQ(run.err.rfind(menu + ":15: warning: MENU \"IDC\" has no BEGIN", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("(the items are numbered as the shell numbers them)\n"),
              std::string::npos);
    const ProgramRun dump = RunCompiler(dir, "--dump " + (dir / "M.HLP"));
    EXPECT_EQ(dump.status, 0) << dump.err;
    // The positions follow from the sizes: a topic takes its text plus nine bytes here, and a link
    // five more. The first is 3 + 9 + 5 = 17 bytes, from 12 to 29; the second 4 + 9 = 13, up to
    // 42; the third 6 + 9 = 15, up to the index at 57.
    EXPECT_EQ(dump.out,
              "help file: variant 0x46, index at 57\n"
              "topic at 12: contexts 0\n"
              "  wrap \"Un\\r\"\n"
              "  link 2000 at 1 length 2: \"Un\"\n"
              "topic at 29: contexts 2000 2002\n"
              "  wrap \"Un.\\r\"\n"
              "topic at 42: contexts 2001\n"
              "  wrap \"Deux.\\r\"\n");
}

// The French texts of the project's help sources need no near forms.
TEST(VelkorixHc, TheProjectsHelpSourcesHoldOnlyCp437Characters) {
    for (const char* name :
         {VX_SOURCE_DIR "/data/help/ORK_HELP.HTX", VX_SOURCE_DIR "/examples/DEMO.HTX"}) {
        const std::string text = ReadWholeFile(name);
        // An unreadable or empty source would skip the loop and pass unnoticed.
        ASSERT_FALSE(text.empty()) << name;
        std::size_t start = 0;
        for (int line = 1; start < text.size(); ++line) {
            // A last line without a newline makes find return npos, which min cuts to the size of
            // the text; start then passes the end and the loop stops.
            const std::size_t end = std::min(text.find('\n', start), text.size());
            const HelpTextLine converted =
                ConvertHelpSourceLine(std::string_view(text).substr(start, end - start),
                                      TextEncoding::Utf8, HelpTextUse::Shown);
            EXPECT_FALSE(converted.firstLacking) << name << ":" << line;
            start = end + 1;
        }
    }
}

// Every help context of the built-in commands, and the editor's, has its own topic.
TEST(VelkorixHc, TheBuiltInHelpHasATopicPerContext) {
    std::optional<HelpDocument> document =
        HelpDocument::OpenFile(HostPath(VX_BINARY_DIR "/ORK_HELP.HLP"));
    ASSERT_TRUE(document);
    ASSERT_TRUE(document->IsHelpFile());
    // The bound is included, so a context numbered above hcEditorKeys would go unchecked.
    for (uint16_t context = 1000; context <= hcEditorKeys; ++context) {
        const int32_t position = document->Index().Lookup(context);
        // The first topic lies at 12, as in the dump above, so the strict comparison also rejects
        // a context that merely leads to the first topic.
        EXPECT_GT(position, 12) << context;
        HelpPage page = LoadPage(*document, context);
        // The line count depends on the wrapping, so the width is set first; 76 is the text width
        // of a window 80 columns wide.
        SetPageWidth(page, 76);
        EXPECT_GE(PageLineCount(page), 3) << context;
    }
    EXPECT_FALSE(document->StreamError());
}

// Every item of the demo menu has its own topic in the demo's help file.
TEST(VelkorixHc, TheDemoHelpHasATopicPerItem) {
    testing::RecordingHost host;
    testing::RecordingReporter reporter;
    MenuTables tables;
    CompileMenuText(ReadWholeFile(VX_SOURCE_DIR "/examples/DEMO.MNU"), host, reporter, tables);
    // Without this, a menu that compiled to nothing would leave the loop below empty and the test
    // green.
    ASSERT_GT(tables.commands.Size(), 10u);
    std::optional<HelpDocument> document =
        HelpDocument::OpenFile(HostPath(VX_BINARY_DIR "/examples/DEMO.HLP"));
    ASSERT_TRUE(document);
    // Command k of the compiled table has context 2000 + k, the numbering that the compiler
    // applies with --menu.
    for (std::size_t k = 0; k < tables.commands.Size(); ++k) {
        EXPECT_GT(document->Index().Lookup(uint16_t(2000 + k)), 12) << tables.commands[k].Name();
    }
    // The demo shows each kind of reserved link.
    for (const uint16_t context : {10000, 12000, 14000}) {
        EXPECT_GT(document->Index().Lookup(context), 12) << context;
    }
}

}  // namespace
}  // namespace vx
