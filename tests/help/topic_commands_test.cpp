// The lines of a command topic: what each line is, and that every line of
// the topic counts as its source wrote it, whatever the window's width.
#include "help/topic_commands.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

HelpPage NonWrapping(const std::string& text) {
    return HelpPage({PageParagraph{false, text}}, {});
}

TEST(TopicCommands, EachLineIsAFollowUpADialogOrACommand) {
    const struct {
        const char* line;
        std::optional<TopicLineKind> kind;  // nullopt: no line (a follow-up, or empty)
        bool close = false;
        bool index = false;
    } cases[] = {
        {"QUIT", std::nullopt, true},
        {"   CLOSE", std::nullopt, true},
        {"\tINDEX", std::nullopt, false, true},
        {"Quit", TopicLineKind::Command},  // the exact case only
        {"QUIT now", TopicLineKind::Command},
        {"index", TopicLineKind::Command},
        {"dialog \"Nom\" /G1", TopicLineKind::Dialog},
        {"DIALOGUE", TopicLineKind::Dialog},  // the first letters decide
        {"PickDir /ADDSLASH", TopicLineKind::PickDir},
        {"PICKLIST F.REC VILLE", TopicLineKind::PickList},
        {"FileDialog *.TXT", TopicLineKind::FileDialog},
        {"FILEDIALO", TopicLineKind::Command},
        {"PARAMETER \"x\"", TopicLineKind::Command},  // not a topic's verb
        {"VIEW notes.txt", TopicLineKind::Command},
        {"RETURN", TopicLineKind::Command},
        {"  ls -l %HOME%", TopicLineKind::Command},
        {"   ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const TopicCommands commands = ReadTopicCommands(NonWrapping(c.line));
        EXPECT_EQ(commands.closeRequested, c.close);
        EXPECT_EQ(commands.indexRequested, c.index);
        if (!c.kind) {
            EXPECT_TRUE(commands.lines.empty());
            continue;
        }
        ASSERT_EQ(commands.lines.size(), 1u);
        EXPECT_EQ(commands.lines[0].kind, *c.kind);
        const std::string line = c.line;
        EXPECT_EQ(commands.lines[0].text, line.substr(line.find_first_not_of(" \t")));
    }
}

// The window's width and height never cut or drop a line: a command longer
// than any window stays whole, and the lines below a small window count.
TEST(TopicCommands, EveryLineOfTheTopicCountsWhole) {
    const std::string longLine = "printf '%%s\\n' " + std::string(300, 'x');
    std::string text = longLine + "\r";
    for (int i = 1; i <= 30; ++i) text += "echo " + std::to_string(i) + "\r";
    text += "INDEX\r";
    HelpPage page({PageParagraph{false, text}, PageParagraph{true, "echo wrapped  paragraph\r"}},
                  {});
    SetPageWidth(page, 20);
    const TopicCommands commands = ReadTopicCommands(page);
    ASSERT_EQ(commands.lines.size(), 32u);
    EXPECT_EQ(commands.lines.front().text, longLine);
    EXPECT_EQ(commands.lines[30].text, "echo 30");
    EXPECT_EQ(commands.lines.back().text, "echo wrapped  paragraph");
    EXPECT_TRUE(commands.indexRequested);
    EXPECT_FALSE(commands.closeRequested);
}

}  // namespace
}  // namespace vx
