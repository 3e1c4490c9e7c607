// Lists before a run: the demo's PICKLIST over ENQUETE.REC shows each city
// once, leaves the deleted record out, and the chosen value reaches the
// command and its slot.
#include <filesystem>

#include "exec_session.h"

namespace vx {
namespace {

using e2e::ExecShell;
using testing::ReadWholeFile;

struct ListsRun : e2e::ExecTest {
    void copyDemo() {
        for (const char* name : {"DEMO.MNU", "ENQUETE.REC"})
            std::filesystem::copy_file(
                std::string(VX_SOURCE_DIR) + "/examples/" + name,
                dir / (std::string(name) == "DEMO.MNU" ? e2e::kMenuName : name));
    }
};

int Occurrences(const std::string& text, const std::string& word) {
    int count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

TEST_F(ListsRun, DemoCityListShowsEachValueOnceAndRunsTheChoice) {
    copyDemo();
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell->type("d");
    ASSERT_TRUE(shell->waitForText("Ville de l")) << shell->screenText();
    shell->type("v");
    ASSERT_TRUE(shell->waitForText("ENQUETE.REC")) << shell->screenText();
    ASSERT_TRUE(shell->waitForText("PARIS")) << shell->screenText();
    const std::string list = shell->screenText();
    EXPECT_EQ(Occurrences(list, "PARIS"), 1) << list;
    EXPECT_EQ(Occurrences(list, "LYON"), 1) << list;
    EXPECT_NE(list.find("Lyon 2e"), std::string::npos) << list;
    EXPECT_NE(list.find("NICE"), std::string::npos) << list;
    EXPECT_EQ(list.find("MARSEILLE"), std::string::npos) << list;
    EXPECT_LT(list.find("LYON"), list.find("NICE")) << list;
    shell->type("pa\r");
    ASSERT_TRUE(shell->waitForText("Ville : PARIS (gard")) << shell->screenText();
}

// A city typed nowhere: a value holding shell syntax stays one word of data.
TEST_F(ListsRun, ListValuesAreData) {
    dir.Write("CODES.TXT",
              "$(touch PWNED) \xB3"
              "a;touch PWNED2\r\n");
    writeMenu({{"IDCODE",
                {"PICKLIST CODES.TXT /ASCII /G1", "printf '[%%s]\\n' %1 %2 > first.txt",
                 "printf '[%%s]\\n' %G1 > kept.txt", "touch done"}}});
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell.Choose('a');
    ASSERT_TRUE(shell->waitForText("CODES.TXT")) << shell->screenText();
    shell->type("\r");
    ASSERT_TRUE(shell.WaitRunEnded([&] { return e2e::Exists(dir / "done"); }))
        << shell->screenText();
    EXPECT_EQ(ReadWholeFile(dir / "first.txt"), "[a;touch]\n[PWNED2]\n");
    EXPECT_EQ(ReadWholeFile(dir / "kept.txt"), "[a;touch PWNED2]\n");
    EXPECT_FALSE(e2e::Exists(dir / "PWNED"));
    EXPECT_FALSE(e2e::Exists(dir / "PWNED2"));
}

// The demo's directory item: a directory whose name holds a blank reaches
// the command as one word.
TEST_F(ListsRun, DemoDirectoryWithABlankIsOneWord) {
    copyDemo();
    dir.Write("mes donnees/fiche.txt", "x");
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell->type("d");
    ASSERT_TRUE(shell->waitForText("pertoire \u00e0 lister")) << shell->screenText();
    shell->type("r");
    ASSERT_TRUE(shell->waitForText("mes donnees")) << shell->screenText();
    shell->type("\t");        // from the name line into the tree
    shell->type("\x1b[F\r");  // End, then ChRep in the tree
    ASSERT_TRUE(shell->waitForText("\u2514\u2500\u2500mes donnees")) << shell->screenText();
    shell->type("\t\r");  // Tab to OK
    ASSERT_TRUE(shell->waitForText("fiche.txt")) << shell->screenText();
    const std::string screen = shell->screenText();
    // One word: printf brackets it whole, and ls lists inside it.
    EXPECT_NE(screen.find("donnees] fiche.txt"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("[mes"), std::string::npos) << screen;
}

// Réglages > Répertoire des données writes offset 28 of VELKORIX.CFG and
// keeps every other byte.
TEST_F(ListsRun, DataDirectorySettingKeepsTheOtherBytes) {
    copyDemo();
    std::string original(128, '\0');
    for (std::size_t k = 0; k < original.size(); ++k) original[k] = char(k * 5 + 3);
    dir.Write("VELKORIX.CFG", original);
    dir.Write("data/x", "");
    ExecShell shell(dir.path());
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell.WaitReady()) << shell->screenText();
    shell->type("r");
    ASSERT_TRUE(shell->waitForText("pertoire des donn")) << shell->screenText();
    shell->type("r");
    ASSERT_TRUE(shell->waitForText("Arborescence")) << shell->screenText();
    const std::string target = std::filesystem::canonical(dir / "data").string();
    shell->type("\x1bn\x19" + target + "\r");  // Alt+N, Ctrl+Y, the path, OK
    ASSERT_TRUE(
        shell->waitUntil([&] { return ReadWholeFile(dir / "VELKORIX.CFG") != original; }, 3000))
        << shell->screenText();
    const std::string written = ReadWholeFile(dir / "VELKORIX.CFG");
    ASSERT_EQ(written.size(), 128u);
    EXPECT_EQ(written.substr(0, 28), original.substr(0, 28));
    EXPECT_EQ(written.substr(78), original.substr(78));
    EXPECT_EQ(written.substr(28, 1 + target.size()), char(target.size()) + target);
}

}  // namespace
}  // namespace vx
