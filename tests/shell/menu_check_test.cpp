// velkorix --check on files holding each trap, on the examples, and on
// files it cannot read.
#include "shell/menu_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/shell_config.h"
#include "harness/host_overrides.h"
#include "harness/temp_dir.h"
#include "menulang/menu_test_support.h"
#include "platform/readonly_file.h"

namespace vx {
namespace {

const std::string kFixtures = VX_SOURCE_DIR "/tests/shell/fixtures";

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Without(std::string text, const std::string& part) {
    for (std::size_t at; (at = text.find(part)) != std::string::npos;) text.erase(at, part.size());
    return text;
}

struct CheckRun {
    int status = -1;
    std::string out, errors;
};

CheckRun Check(const std::vector<std::string>& files) {
    std::ostringstream out, errors;
    CheckRun run;
    run.status = RunMenuCheck(files, out, errors);
    run.out = out.str();
    run.errors = errors.str();
    return run;
}

class MenuCheck : public ::testing::Test {
  protected:
    testing::ScopedCatalogue catalogue_;
    testing::TempDir dir_;
};

// One fixture holds every trap of a menu file and of its .CMD file; the
// expected lines name where each one stands.
TEST_F(MenuCheck, PrintsEveryProblemWhereItsTokenStands) {
    for (const char* name : {"PIEGES.MNU", "PIEGES.CMD"})
        std::filesystem::copy_file(kFixtures + "/" + name, dir_ / name);
    const CheckRun run = Check({dir_ / "PIEGES.MNU"});
    EXPECT_EQ(run.status, kCheckErrors);
    EXPECT_EQ(Without(run.out, dir_.path() + "/"), ReadText(kFixtures + "/PIEGES.check"));
    EXPECT_EQ(run.errors, "");
}

TEST_F(MenuCheck, EveryExampleIsClean) {
    for (const auto& entry : std::filesystem::directory_iterator(VX_SOURCE_DIR "/examples")) {
        if (entry.path().extension() != ".MNU") continue;
        const CheckRun run = Check({entry.path().string()});
        EXPECT_EQ(run.status, kCheckClean) << run.out;
        EXPECT_EQ(run.out, "1 file checked: 0 errors, 0 warnings\n") << entry.path();
    }
}

TEST_F(MenuCheck, WarningsAloneLeaveTheStatusClean) {
    const std::string menu =
        dir_.Write("A.MNU", "Main MENU\nBEGIN\n  MENUITEM \"&Rien\", IDRIEN\nEND\n");
    const CheckRun run = Check({menu});
    EXPECT_EQ(run.status, kCheckClean);
    EXPECT_EQ(Without(run.out, dir_.path() + "/"),
              "A.MNU:3:21: warning: \"IDRIEN\" names no command block, menu or built-in "
              "identifier: the item does nothing\n"
              "1 file checked: 0 errors, 1 warning\n");
}

TEST_F(MenuCheck, AFileThatCannotBeReadSaysWhyAndTheOthersAreStillChecked) {
    const std::string good = dir_.Write("BON.MNU", "Main MENU\nBEGIN\nEND\n");
    const std::string directory = dir_.MakeDir("REP.MNU");
    const CheckRun run = Check({dir_ / "ABSENT.MNU", directory, good});
    EXPECT_EQ(run.status, kCheckUnreadable);
    EXPECT_NE(run.errors.find(dir_ / "ABSENT.MNU" + ": cannot read: "), std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find(directory + ": cannot read: "), std::string::npos) << run.errors;
    EXPECT_EQ(run.out, "3 files checked: 0 errors, 0 warnings, 2 not readable\n");
    EXPECT_EQ(Check({}).status, kCheckUnreadable);
}

// "velkorix demo" starts DEMO.MNU: the check takes the menu by the same names.
TEST_F(MenuCheck, TakesAMenuByTheNamesTheShellStartsItWith) {
    dir_.Write("DEMO.MNU", "Main MENU\nBEGIN\nEND\n");
    for (const std::string& name : {dir_ / "demo", dir_ / "DEMO", dir_ / "demo.mnu"}) {
        const CheckRun run = Check({name});
        EXPECT_EQ(run.errors, "") << name;
        EXPECT_EQ(run.out, "1 file checked: 0 errors, 0 warnings\n") << name;
    }
}

// The two limits need files too long to keep as fixtures: popups nested 33
// deep, and one item more than the user command numbers hold.
TEST_F(MenuCheck, NamesThePopupPastTheNestingLimitAndTheItemPastTheLast) {
    std::string text = "X BEGIN\nEND\nMain MENU\nBEGIN\n";
    for (int level = 0; level < 33; ++level) text += "POPUP \"p\" BEGIN\n";
    for (int level = 0; level < 33; ++level) text += "END\n";
    for (int item = 0; item < 7000; ++item) text += "MENUITEM \"x\", X\n";
    text += "END\n";
    const CheckRun run = Check({dir_.Write("L.MNU", text)});
    EXPECT_EQ(run.status, kCheckClean);
    const std::string out = Without(run.out, dir_.path() + "/");
    EXPECT_NE(out.find("L.MNU:37:7: warning: POPUP nested more than 32 deep is left out with what "
                       "it holds\n"),
              std::string::npos);
    EXPECT_NE(out.find("L.MNU:7070:15: warning: more than 6999 user items: MENUITEM \"x\" is left "
                       "out\n"),
              std::string::npos);
    // The third: a bar of 6999 titles is wider than the screen.
    EXPECT_NE(out.find("0 errors, 3 warnings"), std::string::npos) << out.substr(0, 2000);
}

TEST_F(MenuCheck, ANameTheShellRefusesIsSaidAndDerivesNoOtherName) {
    testing::ScopedHostCharset utf8(HostCharset::Utf8);
    const std::string menu = dir_.Write("\xE2\x82\xAC.MNU", "Main MENU\nBEGIN\nEND\n");
    dir_.Write("?.CMD", "bogus\n");  // what a '?' for the euro sign would name
    const CheckRun run = Check({menu});
    EXPECT_EQ(run.status, kCheckClean);
    EXPECT_EQ(run.out, menu +
                           ": warning: the shell refuses this name (it holds characters code page "
                           "437 lacks): checked without its .CFG and .CMD\n"
                           "1 file checked: 0 errors, 1 warning\n");
}

// What the file holds reaches the report, but never as a control code.
TEST_F(MenuCheck, ControlCodesOfTheFileAreShownNotSentToTheTerminal) {
    const std::string menu =
        dir_.Write("C.MNU",
                   "X BEGIN\nEND\nMain MENU\nBEGIN\n  MENUITEM \"\x1b]0;titre\a et une suite bien "
                   "trop longue\", X\nEND\n");
    const CheckRun run = Check({menu});
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(run.out.find('\a'), std::string::npos);
    EXPECT_NE(run.out.find("^[]0;titre^G"), std::string::npos) << run.out;
}

// A file name reaches the report with its control bytes as \xNN, in the
// problems and in what cannot be read alike.
TEST_F(MenuCheck, ControlBytesOfFileNamesAreShownAsHexEscapes) {
    const std::string shown = dir_.path() + "/A\\x1B]0;x\\x07\\xC2\\x9B.MNU";
    const std::string menu = dir_.Write("A\x1b]0;x\a\xc2\x9b.MNU", "Main MENU\nBEGIN\n");
    const CheckRun run = Check({menu, dir_ / "\x1b[2J.MNU"});
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << run.out;
    EXPECT_EQ(run.out.rfind(shown + ":", 0), 0u) << run.out;
    EXPECT_EQ(run.errors,
              dir_.path() + "/\\x1B[2J.MNU: cannot read: " + FileErrorDescription(ENOENT) + "\n");
}

// A POPUP without END takes the menu's: the string table after it is an
// error naming where the menu opened, not a stray word, and its hints stay.
TEST_F(MenuCheck, AnUnclosedPopupIsAnErrorWithTheLineWhereItsMenuOpened) {
    const std::string menu =
        dir_.Write("U.MNU",
                   "X BEGIN\nEND\nMain MENU\nBEGIN\n  POPUP \"&Fichiers\"\n  BEGIN\n"
                   "    MENUITEM \"&Liste\", X\nEND\nSTRINGTABLE\nBEGIN\n  X \"Liste\"\nEND\n");
    const CheckRun run = Check({menu});
    EXPECT_EQ(run.status, kCheckErrors);
    EXPECT_EQ(Without(run.out, dir_.path() + "/"),
              "U.MNU:3:6: error: MENU \"Main\" opened here has no END before \"STRINGTABLE\" on "
              "line 9 (a POPUP without END takes the END after it) [Ligne 9END attendu]\n"
              "1 file checked: 1 error, 0 warnings\n");
}

// A FIFO in a file's place is refused at once (no writer will ever come), a
// huge file without being loaded.
TEST_F(MenuCheck, NeitherAFifoNorAHugeFileHoldsTheCheckUp) {
    const std::string fifo = dir_ / "FIFO.MNU";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = dir_.Write("HUGE.MNU", "");
    std::filesystem::resize_file(huge, (uint64_t(64) << 20) + 1);  // sparse
    const CheckRun run = Check({fifo, huge});
    EXPECT_EQ(run.status, kCheckUnreadable);
    EXPECT_EQ(run.errors, fifo + ": cannot read: not a regular file\n" + huge +
                              ": cannot read: too large (more than 64 MiB)\n");

    const std::string menu = dir_.Write("M.MNU", "Main MENU\nBEGIN\nEND\n");
    ASSERT_EQ(mkfifo((dir_ / "M.CMD").c_str(), 0600), 0);
    const CheckRun withFifo = Check({menu});
    EXPECT_EQ(withFifo.status, kCheckClean);
    EXPECT_EQ(Without(withFifo.out, dir_.path() + "/"),
              "M.CMD: warning: cannot be read (not a regular file): the shell ignores it\n"
              "1 file checked: 0 errors, 1 warning\n");
}

// Right-hand texts show the global strings of the .CFG that start-up reads;
// a corrupt one is named.
TEST_F(MenuCheck, ReadsTheConfigurationTheShellWouldRead) {
    ShellConfigFile file;
    file.globals[1] = std::string(40, 'g');
    dir_.Write("G.CFG", FormatShellConfig(file));
    const std::string menu =
        dir_.Write("G.MNU", "X BEGIN\nEND\nMain MENU\nBEGIN\n  MENUITEM \"&Global^G1\", X\nEND\n");
    const CheckRun run = Check({menu});
    EXPECT_NE(run.out.find("G.MNU:5:12: warning: right-hand text of \"&Global^G1\" is cut at 31"),
              std::string::npos)
        << run.out;

    dir_.Write("G.CFG", "too short\r\n");
    EXPECT_NE(Check({menu}).out.find("G.CFG: warning: corrupt or from an earlier version"),
              std::string::npos);
}

}  // namespace
}  // namespace vx
