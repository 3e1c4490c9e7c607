/*
 * Checks the steps that prepare a start as a login shell: splitting off the login options, reading
 * the administrator's settings, working out the user's and the system's directories, and choosing
 * a menu from them. The options come first because what they leave over is the ordinary command
 * line. Malformed options and settings come back as text in the result.
 */
#include "shell/login_start.h"

#include <gtest/gtest.h>

#include "harness/temp_dir.h"

namespace vx {
namespace {

using Words = std::vector<std::string>;

TEST(LoginOptions, TakenBeforeTheArgumentsAreClassified) {
    struct Case {
        Words argv;
        bool login, restricted;
        std::optional<std::string> log;
        Words rest;
    };
    // A leading dash on the program name is the Unix sign of a login shell; it sets the flag, yet
    // the name stays unchanged in rest. In the last row MENU ends the options, so the later
    // "--login" is passed on and the flag stays false.
    const Case cases[] = {
        {{"-velkorix"}, true, false, {}, {"-velkorix"}},
        {{"velkorix", "MENU.MNU"}, false, false, {}, {"velkorix", "MENU.MNU"}},
        {{"velkorix", "--login", "--restricted", "--log=/var/log/vx"},
         true,
         true,
         "/var/log/vx",
         {"velkorix"}},
        // The first other argument ends them: later ones are the shell's.
        {{"velkorix", "--restricted", "MENU", "--login"},
         false,
         true,
         {},
         {"velkorix", "MENU", "--login"}},
    };
    for (const Case& c : cases) {
        const LoginOptions options = TakeLoginOptions(c.argv);
        // The last word is enough to tell which row failed.
        EXPECT_EQ(options.login, c.login) << c.argv.back();
        EXPECT_EQ(options.restricted, c.restricted) << c.argv.back();
        EXPECT_EQ(options.logFile, c.log) << c.argv.back();
        EXPECT_EQ(options.rest, c.rest) << c.argv.back();
        EXPECT_EQ(options.command, std::nullopt);
        EXPECT_EQ(options.error, "");
    }
}

// As sshd runs a command for an account whose shell this is.
TEST(LoginOptions, CommandKeepsItsWordsApart) {
    const LoginOptions scp = TakeLoginOptions({"velkorix", "-c", "scp -t '/tmp/a b'"});
    // The command stays one string with its quotes intact; split here, the path "/tmp/a b" would
    // fall into two words.
    EXPECT_EQ(scp.command, "scp -t '/tmp/a b'");
    EXPECT_FALSE(scp.login);
    const LoginOptions words = TakeLoginOptions({"-velkorix", "-c", "echo $0 $1", "zero", "one"});
    EXPECT_EQ(words.command, "echo $0 $1");
    // The words after the command are its arguments, and by the convention of sh the first one
    // fills $0. The extra parentheses stop the macro from splitting at the comma.
    EXPECT_EQ(words.commandArguments, (Words{"zero", "one"}));
    EXPECT_TRUE(words.login);
}

TEST(LoginOptions, MalformedOnesAreErrors) {
    // One lacks the command after "-c", the other has an empty log path.
    for (const Words& argv : {Words{"velkorix", "-c"}, Words{"velkorix", "--log="}})
        EXPECT_NE(TakeLoginOptions(argv).error, "") << argv.back();
}

TEST(LoginSettings, ReadsKnownSettingsAndNamesTheRest) {
    const LoginSettings settings = ParseLoginSettings(
        "# the administrator's\n"
        "Commands = Allow\r\n"
        "\n"
        "restricted=yes   # everyone\n"
        "commandes = allow\n"
        "restricted = maybe\n");
    // Case, spaces around the equals sign, a trailing carriage return and a comment after the
    // value do not matter.
    EXPECT_TRUE(settings.allowCommands);
    EXPECT_TRUE(settings.restricted);
    // Comments and blank lines count, so the numbers match what an editor shows.
    EXPECT_EQ(settings.problems, (Words{"line 5: commandes = allow is not a setting",
                                        "line 6: restricted = maybe is not a setting"}));
    const LoginSettings none = ParseLoginSettings("");
    EXPECT_FALSE(none.allowCommands);
    EXPECT_FALSE(none.restricted);
}

TEST(LoginSettings, AFileThatCannotBeReadGivesTheDefaultsAndWhy) {
    testing::TempDir dir;
    // An absent file is normal and gives no problem, whereas one that exists but cannot be used is
    // reported.
    EXPECT_TRUE(ReadLoginSettings(dir / "absent").problems.empty());
    const LoginSettings directory = ReadLoginSettings(dir.MakeDir("login.conf"));
    EXPECT_FALSE(directory.allowCommands);
    EXPECT_EQ(directory.problems.size(), 1u);
    // The content is one long comment, valid in itself, so the problem reported can only come from
    // the size of 65 KiB.
    dir.Write("big", std::string(65 * 1024, '#'));
    EXPECT_EQ(ReadLoginSettings(dir / "big").problems.size(), 1u);
}

TEST(LoginPlaces, XdgConfigHomeOnlyWhenAbsolute) {
    EXPECT_EQ(LoginPlacesFor("/x/conf", "/home/a").user, "/x/conf/velkorix/");
    // A relative value is ignored in favour of .config under the home directory, and a home with a
    // trailing slash gives no double slash.
    EXPECT_EQ(LoginPlacesFor("conf", "/home/a/").user, "/home/a/.config/velkorix/");
    EXPECT_EQ(LoginPlacesFor("", "/home/a").user, "/home/a/.config/velkorix/");
    // With neither variable there is no user's place at all; the empty string marks that, and the
    // system's place remains.
    EXPECT_EQ(LoginPlacesFor("", "").user, "");
    EXPECT_EQ(LoginPlacesFor("", "").system, "/etc/velkorix/");
}

// Both places end in a slash because file names are appended directly. Any is the check that lets
// every place serve.
struct LoginMenuTest : ::testing::Test {
    testing::TempDir dir;
    LoginPlaces places{dir / "user/", dir / "system/"};
    static bool Any(const std::string&) { return true; }
};

TEST_F(LoginMenuTest, TheUsersOwnMenuFirstInAnyCaseThenTheSystems) {
    dir.Write("system/menu.mnu", "");
    EXPECT_EQ(FindLoginMenu(places, Any).menuFile, dir / "system/menu.mnu");
    dir.Write("user/MENU.MNU", "");
    // The result has the spelling found on disk, MENU.MNU, not the lower-case name that was looked
    // for.
    EXPECT_EQ(FindLoginMenu(places, Any).menuFile, dir / "user/MENU.MNU");
    // The settings stay the user's, whichever menu serves.
    EXPECT_EQ(FindLoginMenu(places, Any).configFile, dir / "user/menu.cfg");
}

TEST_F(LoginMenuTest, APlaceThatMayNotServeIsPassedOver) {
    dir.Write("user/menu.mnu", "");
    dir.Write("system/menu.mnu", "");
    // The check receives the place exactly as it stands in places, trailing slash included, so a
    // plain comparison can refuse it.
    const auto notUsers = [this](const std::string& place) { return place != places.user; };
    EXPECT_EQ(FindLoginMenu(places, notUsers).menuFile, dir / "system/menu.mnu");
}

TEST_F(LoginMenuTest, NoMenuAnywhereNamesTheUsersPlace) {
    // A path comes back even though no file exists, so the caller has a name to report; with no
    // user's place it falls to the system's.
    EXPECT_EQ(FindLoginMenu(places, Any).menuFile, dir / "user/menu.mnu");
    places.user.clear();
    EXPECT_EQ(FindLoginMenu(places, Any).menuFile, dir / "system/menu.mnu");
}

}  // namespace
}  // namespace vx
