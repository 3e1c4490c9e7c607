/*
 * Writes configuration files of 34 lines, reads them back into one shared settings object and
 * checks what each line became. Most tests start from DefaultLines, change a few lines and go
 * through ReadText, which writes the file and reads it with a prepared newline as the keyboard.
 * Others fill the settings directly, write them and read them again. Because the settings object
 * outlives each test, the fixture resets it afterwards by reading an empty path. The last tests
 * cover the notice for a corrupt file and the way a menu's path gives the configuration path.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/global_tables.h"
#include "common/shell_config.h"
#include "config_test_files.h"

namespace vx {
namespace {

using testing::ReadFileBytes;
using testing::ScratchDir;
using testing::WriteFileBytes;

// The first-run file, written out by hand rather than by the formatter.
std::vector<std::string> DefaultLines() {
    std::vector<std::string> lines = {"", "0", "LPT1"};
    for (int i = 0; i < 9; ++i) lines.insert(lines.end(), {"", "?", "?"});
    lines.insert(lines.end(),
                 {"0", "0[Autoindent: 1=ON, 0=OFF]", "0[Tiling: 1=Vertical, 0=Horizontal]", ""});
    return lines;
}

// The line end follows the last line too, so a test that wants it missing has to cut it off.
std::string Join(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

// The settings the tests read into and write from.
ShellConfigFile& Settings() {
    // One object for the whole program, so a value set by one test stays until something resets
    // it.
    static ShellConfigFile settings;
    return settings;
}

// Reads a file into Settings(), with no one at the keyboard.
ConfigReadStatus ReadQuietly(const HostPath& path, std::string* notice = nullptr) {
    std::ostringstream out;
    // The corrupt-file notice waits for a line of input; this newline lets it return at once.
    std::istringstream in("\n");
    const ConfigReadStatus status = ReadShellConfig(path, Settings(), out, in).status;
    if (notice) *notice = out.str();
    return status;
}

class ShellConfigFileTest : public ::testing::Test {
  protected:
    void TearDown() override { ReadQuietly(HostPath()); }  // leave the defaults to other tests

    // Each call replaces the same MENU.CFG, so a loop can call it repeatedly without leftovers
    // from the previous text.
    ConfigReadStatus ReadText(const std::string& text, std::string* notice = nullptr) {
        WriteFileBytes(dir / "MENU.CFG", text);
        return ReadQuietly(dir / "MENU.CFG", notice);
    }

    ScratchDir dir;
};

TEST_F(ShellConfigFileTest, FirstRunWritesTheDefaultsBesideTheMenu) {
    EXPECT_EQ(ReadQuietly(HostPath()), ConfigReadStatus::NoFile);
    // With an empty configuration path, the menu's path decides where the file goes: DEMO.MNU
    // gives DEMO.CFG in the same directory.
    ASSERT_TRUE(WriteShellConfig(HostPath(), dir / "DEMO.MNU", Settings()).Ok());
    const std::string text = ReadFileBytes(dir / "DEMO.CFG");
    EXPECT_EQ(text, Join(DefaultLines()));
    // The mask keeps the group and other permission bits, which must all be clear.
    EXPECT_EQ(testing::ModeOf(dir / "DEMO.CFG") & 0077, 0u) << "holds the password";
}

TEST_F(ShellConfigFileTest, ReadsEachLineByItsRule) {
    using Getter = std::function<std::string()>;
    // A reference, so the getters below see what the latest read stored and not a copy from before
    // it.
    const ShellConfig& config = Settings().config;
    const Getter port = [&] {
        return std::to_string(config.printerPort) + " " + config.printerDevice;
    };
    const Getter init = [&] { return config.printerInit; };
    const Getter label1 = [] { return Settings().params[1].label; };
    const Getter value1 = [] { return Settings().params[1].value; };
    const Getter value2 = [] { return Settings().params[2].value; };
    const Getter global1 = [] { return Settings().globals[1]; };
    const Getter global9 = [] { return Settings().globals[9]; };
    const Getter help = [&] { return std::to_string(config.lastHelpContext); };
    const Getter indent = [&] { return std::to_string(config.autoIndent); };
    const Getter tiling = [&] { return std::to_string(config.tiling); };
    const Getter password = [&] { return config.menuPassword; };
    struct Case {
        std::vector<std::pair<int, std::string>> lines;  // 1-based line numbers
        Getter get;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{{2, "1"}, {3, "LPT3"}}, port, "1 LPT2"},
        {{{2, "2"}, {3, "PRN"}}, port, "2 LPT3"},
        {{{2, "3"}, {3, "/dev/usb/lp0"}}, port, "3 /dev/usb/lp0"},
        {{{2, "x"}, {3, "PRN"}}, port, "0 LPT1"},
        {{{2, "70000"}}, port, "0 LPT1"},           // not a 16-bit number
        {{{1, " \x1B(s3B "}}, init, " \x1B(s3B "},  // kept whole, blanks too
        {{{4, " \t Nom du fichier \t"}}, label1, "Nom du fichier"},
        {{{5, "   "}}, value1, "?"},
        {{{8, "\t"}}, value2, "?"},
        {{{6, ""}}, global1, "?"},
        {{{30, "  C:\\DATA  "}}, global9, "C:\\DATA"},
        {{{31, "1029"}}, help, "1029"},
        {{{31, "x"}}, help, "0"},
        {{{32, " 1 [Autoindent: 1=ON, 0=OFF]"}}, indent, "1"},
        {{{32, "1 2["}}, indent, "12"},
        {{{32, "[Autoindent]"}}, indent, "0"},
        {{{33, "1"}}, tiling, "1"},
        {{{34, " \xAA\x07 "}}, password, " \xAA\x07 "},
    };
    for (const Case& c : cases) {
        // Starting again from the defaults keeps each case to the lines it names.
        std::vector<std::string> lines = DefaultLines();
        for (const auto& [number, text] : c.lines) lines[size_t(number - 1)] = text;
        ASSERT_EQ(ReadText(Join(lines)), ConfigReadStatus::Read);
        EXPECT_EQ(c.get(), c.expected)
            << "line " << c.lines.front().first << " '" << c.lines.front().second << "'";
    }
}

TEST_F(ShellConfigFileTest, LongSettingsSurviveAWriteAndARead) {
    // Bytes above 0x7F and control bytes are used on purpose: they must come back unchanged, with
    // no conversion of the character set.
    const std::string global(255, '\xE9');
    const std::string label = std::string(78, 'L') + "\x82";
    const std::string value = "\x82" + std::string(78, 'V');
    Settings().globals[5] = global;
    Settings().params[9] = {label, value};
    Settings().config.printerInit = std::string(300, '\x1B');
    Settings().config.menuPassword = "\x01\xFE pw";
    Settings().config.tiling = 1;
    // A copy is needed because the reads below overwrite the settings in place.
    const ShellConfigFile before = Settings();

    ASSERT_TRUE(WriteShellConfig(dir / "LONG.CFG", HostPath(), Settings()).Ok());
    ReadQuietly(HostPath());  // back to the defaults, so the read has to bring everything back
    ASSERT_EQ(ReadQuietly(dir / "LONG.CFG"), ConfigReadStatus::Read);
    EXPECT_EQ(Settings().config, before.config);
    EXPECT_EQ(Settings().globals[5], global);
    EXPECT_EQ(Settings().params[9].label, label);
    EXPECT_EQ(Settings().params[9].value, value);
}

// Labels are display texts, cut at 255; values and global strings may be
// paths and come back whole.
TEST_F(ShellConfigFileTest, OnlyLabelsAreCutOnReading) {
    // The 300-letter label comes back as 255 letters. The path loses the two blanks on each side
    // but keeps the one inside "data file.rec".
    std::vector<std::string> lines = DefaultLines();
    const std::string path = "/srv/" + std::string(300, 'p') + "/data file.rec";
    lines[3] = std::string(300, 'a');
    lines[4] = "  " + path + "  ";
    lines[5] = std::string(5000, 'c');
    ASSERT_EQ(ReadText(Join(lines)), ConfigReadStatus::Read);
    EXPECT_EQ(Settings().params[1].label, std::string(255, 'a'));
    EXPECT_EQ(Settings().params[1].value, path);
    EXPECT_EQ(Settings().globals[1], std::string(5000, 'c'));
}

TEST_F(ShellConfigFileTest, LineEndsOtherThanCrLfAreAccepted) {
    std::vector<std::string> lines = DefaultLines();
    lines[3] = "Label";
    lines[33] = "secret";
    // In turn: bare line feeds, the final CR LF cut off, and a 35th line that must be ignored.
    for (const std::string& text :
         {Join(lines, "\n"), Join(lines).substr(0, Join(lines).size() - 2),
          Join(lines) + "extra line\r\n"}) {
        ASSERT_EQ(ReadText(text), ConfigReadStatus::Read);
        EXPECT_EQ(Settings().params[1].label, "Label");
        EXPECT_EQ(Settings().config.menuPassword, "secret");
    }
}

TEST_F(ShellConfigFileTest, ALineBreakInsideASettingCannotShiftTheFile) {
    Settings().globals[9] = "a\r\nb";
    Settings().config.menuPassword = "pw";
    ASSERT_TRUE(WriteShellConfig(dir / "M.CFG", HostPath(), Settings()).Ok());
    ASSERT_EQ(ReadQuietly(dir / "M.CFG"), ConfigReadStatus::Read);
    EXPECT_EQ(Settings().globals[9], "a  b");
    EXPECT_EQ(Settings().config.menuPassword, "pw");
}

TEST_F(ShellConfigFileTest, CorruptFileShowsTheNoticeAndKeepsTheDefaults) {
    const std::string expectedNotice = "The configuration file " + (dir / "MENU.CFG").value +
                                       " is corrupted \n"
                                       "or is from an earlier version of Velkorix.\n"
                                       "Erase it first to create a new one with that name.\n"
                                       "Default settings will be used.\n"
                                       "\n"
                                       "Press any key to continue";
    std::vector<std::string> lines = DefaultLines();
    // A valid value in a file one line too short: the check for "?" below shows that nothing is
    // taken from such a file.
    lines[4] = "set";
    const std::vector<std::string> thirtyThree(lines.begin(), lines.end() - 1);

    for (const std::string& text : {Join(thirtyThree), std::string()}) {
        // Set before each read, so that finding "?" afterwards proves the defaults were put back
        // and not merely left alone.
        Settings().params[1].value = "left over";
        std::string notice;
        EXPECT_EQ(ReadText(text, &notice), ConfigReadStatus::Corrupt);
        EXPECT_EQ(notice, expectedNotice);
        EXPECT_EQ(Settings().params[1].value, "?");
    }
}

// The line count does not wrap: 256 or 10,000 lines are a file with
// settings, not an empty one.
TEST_F(ShellConfigFileTest, ALongFileKeepsItsSettings) {
    std::vector<std::string> lines = DefaultLines();
    lines[4] = "set";
    lines[33] = "pw";
    // In an 8-bit counter 256 would become 0, 290 would become 34 and 10,000 would become 16, so a
    // short count would be mistaken for the real one in the first and last cases.
    for (const std::size_t total : {std::size_t(256), std::size_t(256 + 34), std::size_t(10000)}) {
        std::vector<std::string> many = lines;
        many.resize(total, "");
        std::string notice;
        EXPECT_EQ(ReadText(Join(many), &notice), ConfigReadStatus::Read) << total;
        EXPECT_EQ(notice, "");
        EXPECT_EQ(Settings().params[1].value, "set");
        EXPECT_EQ(Settings().config.menuPassword, "pw");
    }
}

TEST(CorruptConfigNotice, WaitsForOneLineOfInput) {
    std::ostringstream out;
    std::istringstream in("\nnext\n");
    // Reading "next" afterwards shows that the notice took one line and left the rest of the
    // input.
    ShowCorruptConfigNotice("X.CFG", out, in);
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ(rest, "next");
    std::istringstream closed("");  // no terminal: the notice must not hang
    ShowCorruptConfigNotice("X.CFG", out, closed);
}

// A missing file is the first run; one that exists but cannot be read is
// told apart for the caller to report, and a FIFO never blocks the read.
TEST_F(ShellConfigFileTest, UnreadableFileLeavesTheDefaultsWithoutANotice) {
    const HostPath fifo = dir / "FIFO.CFG";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A directory has its own error, EISDIR; the FIFO and the device, which are not regular files
    // either, give EINVAL. A missing file is no error, so its code is 0.
    const struct {
        HostPath path;
        ConfigReadStatus status;
        int error;
    } cases[] = {
        {dir / "MISSING.CFG", ConfigReadStatus::NoFile, 0},
        {dir.path(), ConfigReadStatus::Unreadable, EISDIR},
        {fifo, ConfigReadStatus::Unreadable, EINVAL},
        {HostPath("/dev/zero"), ConfigReadStatus::Unreadable, EINVAL},
    };
    for (const auto& c : cases) {
        Settings().globals[1] = "left over";
        std::ostringstream out;
        std::istringstream in("\n");
        // Called directly because ReadQuietly passes on the status but not the error code.
        const ConfigReadResult result = ReadShellConfig(c.path, Settings(), out, in);
        EXPECT_EQ(result.status, c.status) << c.path.value;
        EXPECT_EQ(result.error, c.error) << c.path.value;
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(Settings().globals[1], "?");
    }
}

TEST(ShellConfigPath, IsMenuDirectoryAndNameWithCfg) {
    // The extension is looked for in the file name alone: the dot in "a.b" belongs to a directory,
    // so "menu" gets .CFG added. A bare name stays bare.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/srv/menus/DEMO.MNU", "/srv/menus/DEMO.CFG"},
        {"DEMO.MNU", "DEMO.CFG"},
        {"/srv/a.b/menu", "/srv/a.b/menu.CFG"},
    };
    for (const auto& [menu, config] : cases) {
        EXPECT_EQ(ShellConfigPathFor(HostPath(menu)).value, config) << menu;
    }
}

TEST(ShellConfigPath, AnExistingCaseVariantIsTheFileWritten) {
    ScratchDir dir;
    WriteFileBytes(dir / "demo.cfg", "");
    // The name is matched without regard to case, so an existing demo.cfg is used instead of a
    // second file beside it. With no match the name gets .CFG in capitals.
    EXPECT_EQ(ShellConfigPathFor(dir / "DEMO.MNU"), dir / "demo.cfg");
    EXPECT_EQ(ShellConfigPathFor(dir / "OTHER.MNU"), dir / "OTHER.CFG");
}

}  // namespace
}  // namespace vx
