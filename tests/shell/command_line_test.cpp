/*
 * Checks how the shell's arguments are sorted into a menu, an extra file, a swap directory, a
 * shell option and a configuration path, how host arguments are converted, and how a file is
 * looked up along a path list. The classification table hands ParseCommandLine a fake finder, so
 * its configuration file need not exist on disk. The path searches instead run against real files
 * that each test writes into a temporary directory.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include "harness/case_names.h"
#include "harness/host_overrides.h"
#include "harness/temp_dir.h"

namespace vx {
namespace {

// Finds only the files named in `existing`, under "/found/".
ConfigFileFinder FakeFinder(std::vector<std::string> existing) {
    // Captured by value because the returned finder is called after this function has ended, when
    // a reference to the parameter would dangle.
    return [existing](std::string_view file) -> std::string {
        for (const auto& name : existing) {
            if (name == file) return "/found/" + name;
        }
        // An empty result means "not found"; the row config_not_found_is_not_given relies on it to
        // leave configPath empty.
        return "";
    };
}

// One row: a label, the arguments, then the five expected results in the order the test compares
// them. Only the menu is optional, so "no menu" differs from an empty name; for the other fields
// an empty string means not given.
struct ArgumentCase {
    const char* label;
    std::vector<std::string> arguments;
    std::optional<std::string> menuPath;
    std::string extraFile;
    std::string swapDirectory;
    std::string shellOption;
    std::string configPath;
};

// GoogleTest finds this by argument-dependent lookup and prints the label in failures instead of
// the raw bytes of the struct.
void PrintTo(const ArgumentCase& c, std::ostream* out) {
    *out << c.label;
}

class CommandLineTable : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(CommandLineTable, Classifies) {
    const ArgumentCase& c = GetParam();
    // The finder knows shell.cfg alone, so "/CFG=shell.cfg" yields "/found/shell.cfg" while
    // "/CFG=missing.cfg" yields nothing.
    const CommandLine line = ParseCommandLine(c.arguments, FakeFinder({"shell.cfg"}));
    EXPECT_EQ(line.menuPath, c.menuPath);
    EXPECT_EQ(line.extraFile, c.extraFile);
    EXPECT_EQ(line.swapDirectory, c.swapDirectory);
    EXPECT_EQ(line.shellOption, c.shellOption);
    EXPECT_EQ(line.configPath, c.configPath);
    // No row asks for help or the version, so a flag set here means that some other argument was
    // mistaken for one.
    EXPECT_FALSE(line.helpRequested);
    EXPECT_FALSE(line.versionRequested);
}

// A word names a menu when its last component has no dot or contains ".mnu" in any case, so
// "old.mnu.bak" is a menu and "MyMenu.Txt" an extra file. Both slashes end a directory, which
// keeps the dot of "C:\v.6\main" out of the decision. A later value replaces an earlier one, even
// an empty "/SWP=". The shell option gets a leading space and is cut to nine characters after it:
// "/E:123456789" becomes " /E:123456".
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTable,
    ::testing::Values(
        ArgumentCase{"none", {}, std::nullopt, "", "", "", ""},
        ArgumentCase{"menu_without_extension", {"MyMenu"}, "MyMenu", "", "", "", ""},
        ArgumentCase{"menu_with_extension_any_case", {"mymenu.mnu"}, "mymenu.mnu", "", "", "", ""},
        ArgumentCase{"other_extension_is_extra_file",
                     {"MyMenu.Txt"},
                     std::nullopt,
                     "MyMenu.Txt",
                     "",
                     "",
                     ""},
        ArgumentCase{
            "help_file_is_extra_file", {"guide.hlp"}, std::nullopt, "guide.hlp", "", "", ""},
        ArgumentCase{"dot_in_directory_only", {"./menus.d/Main"}, "./menus.d/Main", "", "", "", ""},
        ArgumentCase{
            "dot_in_backslash_directory", {"C:\\v.6\\main"}, "C:\\v.6\\main", "", "", "", ""},
        ArgumentCase{"mnu_inside_last_component", {"old.mnu.bak"}, "old.mnu.bak", "", "", "", ""},
        ArgumentCase{"unknown_switch_names_a_menu", {"/X"}, "/X", "", "", "", ""},
        ArgumentCase{"later_menu_replaces_earlier", {"a", "b.mnu"}, "b.mnu", "", "", "", ""},
        ArgumentCase{
            "swap_gets_separator", {"/swp=/var/Tmp"}, std::nullopt, "", "/var/Tmp/", "", ""},
        ArgumentCase{
            "swap_keeps_its_separator", {"/SWP=/var/Tmp/"}, std::nullopt, "", "/var/Tmp/", "", ""},
        ArgumentCase{"swap_backslash_is_a_separator",
                     {"/SWP=D:\\TMP\\"},
                     std::nullopt,
                     "",
                     "D:\\TMP\\",
                     "",
                     ""},
        ArgumentCase{
            "empty_swap_is_not_given", {"/SWP=/tmp", "/SWP="}, std::nullopt, "", "", "", ""},
        ArgumentCase{"shell_option", {"/E:2048"}, std::nullopt, "", "", " /E:2048", ""},
        ArgumentCase{"shell_option_keeps_case", {"/e:2048"}, std::nullopt, "", "", " /e:2048", ""},
        ArgumentCase{
            "long_shell_option_is_cut", {"/E:123456789"}, std::nullopt, "", "", " /E:123456", ""},
        ArgumentCase{
            "config_found", {"/CFG=shell.cfg"}, std::nullopt, "", "", "", "/found/shell.cfg"},
        ArgumentCase{"config_switch_any_case",
                     {"/cfg=shell.cfg"},
                     std::nullopt,
                     "",
                     "",
                     "",
                     "/found/shell.cfg"},
        ArgumentCase{
            "config_not_found_is_not_given", {"/CFG=missing.cfg"}, std::nullopt, "", "", "", ""},
        ArgumentCase{"everything",
                     {"/E:4096", "Demo", "/SWP=/tmp", "notes.txt", "/CFG=shell.cfg"},
                     "Demo",
                     "notes.txt",
                     "/tmp/",
                     " /E:4096",
                     "/found/shell.cfg"}),
    testing::PrintedName());

TEST(CommandLine, HelpAndVersionAreReported) {
    const CommandLine line = ParseCommandLine({"--help", "--version"}, FakeFinder({}));
    EXPECT_TRUE(line.helpRequested);
    EXPECT_TRUE(line.versionRequested);
    // An unknown switch such as "/X" is taken as a menu name; these two must not end up there.
    EXPECT_FALSE(line.menuPath.has_value());
}

TEST(CommandLine, HelpTextNamesArgumentsAndEnvironment) {
    const std::string text = CommandLineHelpText("velkorix");
    for (const char* word :
         {"velkorix", "/CFG=", "/SWP=", "/E:", "--help", "--version", "VELKORIX_DRIVES",
          "VELKORIX_CHARSET", "VELKORIX_SCREEN", "VELKORIX_ESCDELAY", "COMSPEC"}) {
        EXPECT_NE(text.find(word), std::string::npos) << word;
    }
}

TEST(CommandLine, HostArgumentsAreConvertedOrRefused) {
    // The byte strings below are UTF-8, so the charset is fixed here rather than left to the
    // environment of the test run.
    testing::ScopedHostCharset utf8(HostCharset::Utf8);
    const char* argv[] = {"velkorix", "caf\xC3\xA9.mnu", "\xE2\x82\xAC.txt"};
    // The program name is dropped, leaving two arguments. The accented e, C3 A9 in UTF-8, becomes
    // the single byte 82 of code page 437. The euro sign has no place in that page, so its
    // argument is handed back with its original bytes.
    const HostArguments converted = ArgumentsFromHost(3, argv);
    EXPECT_EQ(converted.arguments, std::vector<std::string>{"caf\x82.mnu"});
    EXPECT_EQ(converted.unconvertible, std::vector<std::string>{"\xE2\x82\xAC.txt"});
}

// The directories are created by the member initialisers, which run in declaration order, so dir
// has to stay first.
class SearchOnPath : public ::testing::Test {
  protected:
    testing::TempDir dir;
    // Unlike bin and etc, this path ends in a slash, because the search puts the file name
    // straight after it.
    std::string cwd = dir.MakeDir("work") + "/";
    std::string bin = dir.MakeDir("bin");
    std::string etc = dir.MakeDir("etc");
};

TEST_F(SearchOnPath, CurrentDirectoryComesFirst) {
    dir.Write("work/Shell.cfg", "");
    dir.Write("etc/Shell.cfg", "");
    // The file on disk is Shell.cfg, yet the result carries the spelling that was asked for: the
    // match ignores case and the name is not corrected. The copy in etc shows that the current
    // directory wins.
    EXPECT_EQ(SearchFileOnPath("shell.CFG", cwd, bin + ":" + etc), cwd + "shell.CFG");
}

TEST_F(SearchOnPath, ThenEachPathDirectoryInOrder) {
    dir.Write("etc/shell.cfg", "");
    // The two leading colons make empty entries and bin holds no such file; neither may stop the
    // search before it reaches etc.
    EXPECT_EQ(SearchFileOnPath("shell.cfg", cwd, "::" + bin + ":" + etc), etc + "/shell.cfg");
}

TEST_F(SearchOnPath, NotFound) {
    EXPECT_EQ(SearchFileOnPath("shell.cfg", cwd, bin), "");
    // Joined to a directory, an empty name would give the directory itself, which exists but is no
    // file to return.
    EXPECT_EQ(SearchFileOnPath("", cwd, bin), "");
    // A pattern is no file, even where something matches it.
    dir.Write("bin/shell.cfg", "");
    EXPECT_EQ(SearchFileOnPath("*.cfg", cwd, bin), "");
}

TEST_F(SearchOnPath, PathWithDirectoryIsNotSearchedAlongPath) {
    dir.Write("bin/sub/shell.cfg", "");
    // Joining bin and this name would hit the file just written, so the empty result proves that
    // the path list was not used.
    EXPECT_EQ(SearchFileOnPath("sub/shell.cfg", cwd, bin), "");
    // A relative directory is resolved against cwd, and the ".." is folded away: work/../bin/sub
    // becomes bin/sub.
    EXPECT_EQ(SearchFileOnPath("../bin/sub/shell.cfg", cwd, ""), bin + "/sub/shell.cfg");
}

}  // namespace
}  // namespace vx
