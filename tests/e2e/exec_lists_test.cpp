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

}  // namespace
}  // namespace vx
