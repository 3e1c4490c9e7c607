/*
 * Checks how the paths used at startup follow from one menu name, and how files are then looked
 * up. SettleMenuNames splits the given text, and its result feeds the command file path, the
 * default configuration path and the configuration search. The search tests create files in a
 * temporary tree, part of which is mapped as drive C. The last tests check which kind of file an
 * extra argument opens, and under which name.
 */
#include "shell/startup_paths.h"

#include <gtest/gtest.h>

#include "harness/case_names.h"
#include "harness/host_overrides.h"
#include "harness/temp_dir.h"

namespace vx {
namespace {

struct MenuNameCase {
    const char* given;
    const char* menuPath;
    const char* directory;
    const char* name;
};

void PrintTo(const MenuNameCase& c, std::ostream* out) {
    *out << c.given;
}

class MenuNameTable : public ::testing::TestWithParam<MenuNameCase> {};

// The directory keeps its final slash, so directory, name and ".MNU" joined give the menu path
// again.
TEST_P(MenuNameTable, Splits) {
    const MenuNameCase& c = GetParam();
    const MenuNames names = SettleMenuNames(c.given);
    EXPECT_EQ(names.menuPath, c.menuPath);
    EXPECT_EQ(names.menuDirectory, c.directory);
    EXPECT_EQ(names.menuName, c.name);
}

// Just the last extension is replaced: "old.mnu.bak" becomes "old.mnu.MNU". The dot in
// "./menus.d/Main" belongs to a directory and does not count. Backslashes become slashes.
INSTANTIATE_TEST_SUITE_P(
    Paths, MenuNameTable,
    ::testing::Values(
        // No argument: the executable's own path.
        MenuNameCase{"/usr/bin/velkorix", "/usr/bin/velkorix.MNU", "/usr/bin/", "velkorix"},
        MenuNameCase{"MyMenu", "MyMenu.MNU", "", "MyMenu"},
        MenuNameCase{"MyMenu.mnu", "MyMenu.MNU", "", "MyMenu"},
        MenuNameCase{"menus/demo.txt", "menus/demo.MNU", "menus/", "demo"},
        MenuNameCase{"./menus.d/Main", "./menus.d/Main.MNU", "./menus.d/", "Main"},
        MenuNameCase{"C:\\VELKOR6\\ORK.MNU", "C:/VELKOR6/ORK.MNU", "C:/VELKOR6/", "ORK"},
        MenuNameCase{"old.mnu.bak", "old.mnu.MNU", "", "old.mnu"}),
    testing::PrintedName());

TEST(StartupPaths, DerivedNamesSitBesideTheMenu) {
    const MenuNames names = SettleMenuNames("menus/Demo.mnu");
    EXPECT_EQ(StartupCommandsPath(names), "menus/Demo.CMD");
    EXPECT_EQ(DefaultConfigPath(names), "menus/Demo.CFG");
}

class ConfigSearch : public ::testing::Test {
  protected:
    // Members are initialized in the order they are declared, so dir has to come first: the paths,
    // the names and the drive map are made from it.
    testing::TempDir dir;
    std::string cwd = dir.MakeDir("cwd") + "/";
    std::string menus = dir.MakeDir("menus") + "/";
    std::string suite = dir.MakeDir("c/velkor6");
    MenuNames names = SettleMenuNames(menus + "Demo.MNU");
    testing::ScopedDriveMap drives{"C=" + dir.path() + "/c"};
};

TEST_F(ConfigSearch, CurrentDirectoryFirstAsFullPath) {
    dir.Write("cwd/demo.cfg", "");
    dir.Write("menus/Demo.CFG", "");
    // The result spells the name as derived from the menu, not as on disk, where the file is
    // demo.cfg.
    EXPECT_EQ(FindShellConfig(names, cwd), cwd + "Demo.CFG");
}

TEST_F(ConfigSearch, ThenBesideTheMenuInAnyCase) {
    dir.Write("menus/DEMO.cfg", "");
    dir.Write("c/velkor6/Demo.CFG", "");
    EXPECT_EQ(FindShellConfig(names, cwd), menus + "Demo.CFG");
}

TEST_F(ConfigSearch, ThenTheSuiteDirectoryOnDriveC) {
    dir.Write("c/velkor6/demo.cfg", "");
    EXPECT_EQ(FindShellConfig(names, cwd), "C:/VELKOR6/Demo.CFG");
}

TEST_F(ConfigSearch, SuiteDirectoryNeedsDriveC) {
    dir.Write("c/velkor6/demo.cfg", "");
    // Takes the place of the fixture's map while in scope. The file still exists, but no drive C
    // leads to it.
    testing::ScopedDriveMap noDriveC("D=" + dir.path() + "/c");
    EXPECT_EQ(FindShellConfig(names, cwd), "");
}

TEST_F(ConfigSearch, NoneFound) {
    EXPECT_EQ(FindShellConfig(names, cwd), "");
    // An empty current directory is allowed and simply finds nothing.
    EXPECT_EQ(FindShellConfig(names, ""), "");
}

class ExtraFile : public ::testing::Test {
  protected:
    testing::TempDir dir;
};

TEST_F(ExtraFile, HelpOrTextByName) {
    const std::string help = dir.Write("Guide.Hlp", "");
    const std::string text = dir.Write("notes.txt", "");
    EXPECT_EQ(ExtraFileActionFor(help).kind, ExtraFileAction::Kind::Help);
    EXPECT_EQ(ExtraFileActionFor(help).file, help);
    EXPECT_EQ(ExtraFileActionFor(text).kind, ExtraFileAction::Kind::Text);
    EXPECT_EQ(ExtraFileActionFor(text).file, text);
    // A name resolved without regard to case keeps the case it was given in.
    EXPECT_EQ(ExtraFileActionFor(dir / "NOTES.TXT").file, dir / "NOTES.TXT");
}

// The kind still follows from the extension when the file is missing; the name gives way to a
// pattern, "*.HLP" for help and "*.*" for text.
TEST_F(ExtraFile, MissingFileBecomesThePattern) {
    EXPECT_EQ(ExtraFileActionFor(dir / "gone.hlp").file, "*.HLP");
    EXPECT_EQ(ExtraFileActionFor(dir / "gone.hlp").kind, ExtraFileAction::Kind::Help);
    EXPECT_EQ(ExtraFileActionFor(dir / "gone.txt").file, "*.*");
    EXPECT_EQ(ExtraFileActionFor(dir / "gone.txt").kind, ExtraFileAction::Kind::Text);
}

// An empty name is not a missing file: it must not end up as a text file with the pattern "*.*".
TEST_F(ExtraFile, NoneGivenOpensNothing) {
    EXPECT_EQ(ExtraFileActionFor("").kind, ExtraFileAction::Kind::None);
}

}  // namespace
}  // namespace vx
