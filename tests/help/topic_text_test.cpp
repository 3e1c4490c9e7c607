// The plain form of a topic that the clipboard and the printer get.
#include "help/topic_text.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(TopicText, PlainLinesLoseTheDrawingMarks) {
    const struct {
        std::string line, plain;
    } cases[] = {
        {"~Titre~ normal", "Titre normal"},
        {" Ligne fixe", "Ligne fixe"},       // one leading blank goes
        {"  deux blancs", "  deux blancs"},  // two stay
        {" ~x~", "x"},                       // the blank goes before the marks do
        {"~ x", " x"},
        {"\xA9"
         "fort\xAA"
         "fin",
         "fort fin"},  // 0xA9 makes the first blank, then it goes
        {"a\xFF"
         "b",
         "a b"},
        {"\ttab", "\ttab"},
        {" ", " "},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PlainTopicLine(c.line), c.plain) << c.line;
}

TEST(TopicText, TheTextEndsEveryDisplayLineWithCrLfAndThePrinterExpandsTabs) {
    HelpPage page(
        {PageParagraph{true, "un deux trois quatre\r"}, PageParagraph{false, " \tfixe\r~fin~\r"}},
        {});
    SetPageWidth(page, 10);
    EXPECT_EQ(PlainTopicText(page), "un deux \r\ntrois \r\nquatre\r\n\tfixe\r\nfin\r\n");
    const PrintableTopic printable(page);
    ASSERT_EQ(printable.lineCount(), 5u);
    EXPECT_EQ(printable.lineAt(3), "         fixe");
    EXPECT_EQ(printable.lineAt(4), "fin");
}

// Nothing caps the text: a topic far above 32,767 bytes copies whole.
TEST(TopicText, AHugeTopicIsCopiedWhole) {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += " ligne " + std::to_string(i) + " du sujet\r";
    HelpPage page({PageParagraph{false, text}}, {});
    SetPageWidth(page, 78);
    const std::string plain = PlainTopicText(page);
    EXPECT_GT(plain.size(), 32767u);
    EXPECT_NE(plain.find("ligne 1999 du sujet\r\n"), std::string::npos);
}

}  // namespace
}  // namespace vx
