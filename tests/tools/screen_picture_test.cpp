// The .SCR reader and the picture view: rows cut and filled with the
// pattern, the colour marks, and files planted under the name.
#include "tools/screen_picture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "harness/screen_console.h"
#include "harness/temp_dir.h"
#include "toolkit/application.h"
#include "toolkit/desktop.h"
#include "tools/screen_background.h"

namespace vx {
namespace {

constexpr uint8_t kPattern = 0xB0;

std::string Filled(std::string text) {
    text.resize(kPictureColumns, char(kPattern));
    return text;
}

TEST(ScreenPicture, RowsAreCutAndFilledWithThePattern) {
    struct Case {
        const char* name;
        std::string bytes;
        int row;
        std::string expected;
    };
    const std::string longLine(200, 'x');
    std::string tenLines;
    for (int i = 1; i <= 10; ++i) tenLines += "ligne " + std::to_string(i) + "\r\n";
    const Case cases[] = {
        {"a short line", "court\r\n", 0, Filled("court")},
        {"LF line ends", "un\ndeux\n", 1, Filled("deux")},
        {"a long line", longLine + "\r\n", 0, std::string(kPictureColumns, 'x')},
        {"past the last line", tenLines, 10, Filled("")},
        {"the tenth line", tenLines, 9, Filled("ligne 10")},
        {"no line end at the end", "fin", 0, Filled("fin")},
        {"an empty file", "", 0, Filled("")},
        // Columns matter: a character CP437 lacks takes one.
        {"UTF-8 with a lacking character", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC ok\n", 0,
         Filled("\x82t\x82 ? ok")},
        {"controls stay bytes", "a\tb\x01\rc\n", 0, Filled("a\tb\x01\rc")},
    };
    for (const Case& c : cases) {
        const ScreenPicture picture = ParseScreenPicture(c.bytes, kPattern);
        EXPECT_EQ(picture.rows[std::size_t(c.row)], c.expected) << c.name;
    }
    // Lines past the 23rd are ignored.
    std::string many;
    for (int i = 0; i < 30; ++i) many += "L" + std::to_string(i) + "\n";
    EXPECT_EQ(ParseScreenPicture(many, kPattern).rows[22], Filled("L22"));
}

TEST(ScreenPicture, AColourMarkChoosesTheHighlightAndIsNotShown) {
    struct Case {
        std::string row;
        std::string text;
        int highlight;
    };
    const Case cases[] = {
        {"#5~Titre~ suite", "~Titre~ suite", 5},
        {"#0abc", "abc", 0},
        {"#Xabc", "abc", 0},  // not a digit: index 0, the error colour
        {"# abc", "abc", 0},
        {"#", "", 0},
        {"plain ~x~", "plain ~x~", 4},
        {"", "", 4},
    };
    for (const Case& c : cases) {
        const PictureRow row = TakeColourMark(c.row);
        EXPECT_EQ(row.text, c.text) << c.row;
        EXPECT_EQ(row.highlightIndex, c.highlight) << c.row;
    }
}

// What an attacker may plant where the picture is looked for: none of it
// blocks, and each is refused with its reason.
TEST(ScreenPicture, APlantedFileIsRefusedWithoutWaiting) {
    testing::TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo.scr").c_str(), 0600), 0);
    ASSERT_EQ(::symlink((dir / "fifo.scr").c_str(), (dir / "tofifo.scr").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/zero", (dir / "zero.scr").c_str()), 0);
    dir.MakeDir("dir.scr");
    const std::string huge = dir.Write("huge.scr", "");
    std::filesystem::resize_file(huge, kScreenPictureFileMax + 1);
    dir.Write("ok.scr", "bonjour\r\n");
    ASSERT_EQ(::symlink((dir / "ok.scr").c_str(), (dir / "took.scr").c_str()), 0);
    struct Case {
        const char* name;
        int error;
    };
    const Case cases[] =
        {
            {"fifo.scr", EINVAL}, {"tofifo.scr", EINVAL}, {"zero.scr", EINVAL},
            {"dir.scr", EISDIR},  {"huge.scr", EFBIG},    {"missing.scr", ENOENT},
            {"took.scr", 0},  // a link to a picture is a picture
        };
    for (const Case& c : cases) {
        const ScreenPictureLoad load = LoadScreenPicture(HostPath{dir / c.name}, kPattern);
        EXPECT_EQ(load.error, c.error) << c.name;
        EXPECT_EQ(load.picture.has_value(), c.error == 0) << c.name;
    }
}

// Fills in "%V" with the host's value, as the shell fills in its macros.
struct FakeHost : ScreenPictureHost {
    std::string value = "?";
    int rowsExpanded = 0;
    void ExpandPictureRow(std::string& row) override {
        ++rowsExpanded;
        const std::size_t at = row.find("%V");
        if (at != std::string::npos) row.replace(at, 2, value);
    }
};

struct PictureScreen : ::testing::Test {
    explicit PictureScreen(int width = 80, int height = 25) : console(width, height), app(console) {
        app.setTimeSource(console.clock());
        app.initialize();
    }
    void show(const std::string& bytes) {
        Desktop* desktop = app.desktop();
        desktop->setBackground(new ScreenBackground(desktop->getExtent(), kPattern,
                                                    ParseScreenPicture(bytes, kPattern), host));
        app.refresh(true);
    }
    uint8_t entry(int n) const { return app.getPalette()[n]; }

    test::ScreenConsole console;
    Application app;
    FakeHost host;
};

TEST_F(PictureScreen, RowsShowTheirTextsColoursAndThePattern) {
    show("#5~Titre~ suite\r\nUn ~seul\r\n#X~faux~ fin\r\ncourt\r\nvaleur %V   |\r\n");
    // Desktop rows start at screen row 1.
    EXPECT_EQ(console.text(0, 1, 12), "Titre suite░");
    for (int x = 0; x < 5; ++x) EXPECT_EQ(console.attrAt(x, 1), entry(26)) << x;
    for (int x = 5; x < 80; ++x) EXPECT_EQ(console.attrAt(x, 1), entry(1)) << x;
    // One '~' and no second: highlighted to the end of the row.
    EXPECT_EQ(console.text(0, 2, 9), "Un seul░░");
    EXPECT_EQ(console.attrAt(2, 2), entry(1));
    for (int x = 3; x < 80; ++x) EXPECT_EQ(console.attrAt(x, 2), entry(25)) << x;
    // "#" and a letter: index 0, the error attribute.
    EXPECT_EQ(console.text(0, 3, 9), "faux fin░");
    EXPECT_EQ(console.attrAt(0, 3), kErrorAttribute);
    EXPECT_EQ(console.attrAt(4, 3), entry(1));
    EXPECT_EQ(console.row(4), "court" + test::Cells(console.row(23), 0, 75));
    // A row past the file's end: the pattern across.
    EXPECT_EQ(console.row(23), console.row(22));
    EXPECT_EQ(console.text(0, 22, 3), "░░░");

    // The macros are filled in at every draw: a new value shows at the next.
    EXPECT_EQ(console.text(0, 5, 14), "valeur ?   |░░");
    host.value = "Lyon";
    app.desktop()->background()->drawView();
    app.refresh();
    EXPECT_EQ(console.text(0, 5, 15), "valeur Lyon   |");
}

struct LargePictureScreen : PictureScreen {
    LargePictureScreen() : PictureScreen(140, 30) {}
};

// Right of the 131 columns and below the 23 rows, the pattern shows.
TEST_F(LargePictureScreen, ThePatternShowsPastThePicture) {
    show(std::string(200, 'x') + "\r\n" + std::string(30, '\n'));
    EXPECT_EQ(test::Cells(console.row(1), 0, kPictureColumns), std::string(kPictureColumns, 'x'));
    for (int x = kPictureColumns; x < 140; ++x) {
        EXPECT_EQ(console.text(x, 1, 1), "░") << x;
        EXPECT_EQ(console.attrAt(x, 1), entry(1)) << x;
    }
    for (int y = 24; y < 29; ++y) EXPECT_EQ(console.row(y), console.row(2)) << y;
    EXPECT_EQ(console.text(0, 28, 3), "░░░");
}

}  // namespace
}  // namespace vx
