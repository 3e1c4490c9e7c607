// The editor on screen at 80 x 25: keys in, text and screen out.
#include <gtest/gtest.h>

#include "editor/editor_commands.h"
#include "editor_screen.h"
#include "platform/keys.h"
#include "toolkit/group.h"

namespace vx {
namespace {

using testing::Cells;
using testing::EditorScreen;

constexpr uint8_t kShift = 0x01;
constexpr uint8_t kCtrl = 0x04;

uint16_t Ctrl(char letter) {
    return kb::CtrlLetter(letter);
}

// The clipboard: a hidden editor without undo, as the shell keeps one.
struct ClipboardScreen : EditorScreen {
    ClipboardScreen() {
        clipboard = std::make_unique<TextEditor>(Rect(0, 0, 10, 3), nullptr, nullptr, nullptr,
                                                 kMaxEditorText);
        clipboard->undoEnabled = false;
        SetClipboardEditor(clipboard.get());
    }
    std::unique_ptr<TextEditor> clipboard;
};

TEST_F(EditorScreen, TypingShowsTheTextAndTheIndicatorWithItsMark) {
    open();
    console.type("Bonjour").key(kb::Enter).type("\tx");
    run();
    EXPECT_EQ(content(), "Bonjour\r\n        x");  // the Tab key types 8 spaces
    EXPECT_EQ(textRow(0).substr(0, 10), "Bonjour   ");
    EXPECT_EQ(textRow(1).substr(0, 10), "        x ");
    // The indicator: the mark, then line:column with the colon in its 8th cell.
    EXPECT_EQ(Cells(console.row(23), 2, 16), "☼════ 2:10 ═══");
    EXPECT_TRUE(editor->changed);
}

TEST_F(EditorScreen, EmptyTextIndicatorReadsLineOneColumnOne) {
    open();
    run();
    EXPECT_EQ(Cells(console.row(23), 2, 16), "═════ 1:1 ════");
}

TEST_F(EditorScreen, LoadedTabsTakeOneToEightColumnsAndAClickInOneLandsBeforeIt) {
    open("ab\tc\r\n\tz");
    console.click(1 + 5, 2);  // inside the TAB's blanks on line 1
    run();
    EXPECT_EQ(textRow(0).substr(0, 10), "ab      c ");
    EXPECT_EQ(textRow(1).substr(0, 10), "        z ");
    EXPECT_EQ(editor->cursorPos(), 2);
    EXPECT_EQ(editor->cursorCell().x, 2);
}

TEST_F(EditorScreen, BackspaceAndDeleteAtTheEndsAndAcrossCrLf) {
    open("ab\r\ncd");
    console.key(kb::Back);                   // at 0: nothing
    console.key(kb::CtrlPgDn).key(kb::Del);  // at the end: nothing
    console.key(kb::Home).key(kb::Back);     // joins the lines: both bytes go
    run();
    EXPECT_EQ(content(), "abcd");
    EXPECT_EQ(editor->cursorPos(), 2);
    EXPECT_EQ(editor->extent().y, 1);
}

TEST_F(EditorScreen, OvertypeReplacesOneCharacterEvenWithTab) {
    open("abcdef");
    console.key(kb::Ins).type("XY").key(kb::Tab);
    run();
    EXPECT_EQ(content(), "XY        def");
    EXPECT_TRUE(editor->getState(sfCursorIns));  // block cursor while overwriting
}

TEST_F(EditorScreen, AutoIndentCopiesTheLeadingBlanksUpToTheCursor) {
    open("  \tif");
    editor->autoIndent = true;
    console.key(kb::End).key(kb::Enter).type("x");
    console.key(Ctrl('O')).key(kb::Enter).type("y");  // Ctrl+O turns it off
    run();
    EXPECT_EQ(content(), "  \tif\r\n  \tx\r\ny");
    EXPECT_FALSE(editor->autoIndent);
}

TEST_F(EditorScreen, UndoBringsBackWhatTypingReplacedSelectedAndOnlyOnce) {
    open("Le chat dort");
    // Select "chat" with Shift+Right, type over it.
    console.key(kb::CtrlRight);
    for (int i = 0; i < 4; ++i) console.key(kb::Right, kShift);
    console.type("chien");
    console.key(Ctrl('U'));
    run();
    EXPECT_EQ(content(), "Le chat dort");
    EXPECT_EQ(editor->selectedText(), "chat");
    console.key(Ctrl('U'));
    run();
    EXPECT_EQ(content(), "Le chat dort");
    EXPECT_EQ(editor->undoDeleted() + editor->undoInserted(), 0);
    // The restored text is drawn in the selected colour.
    EXPECT_EQ(console.attrAt(1 + 3, 2), 0x71);
    EXPECT_EQ(console.attrAt(1 + 2, 2), 0x1E);
}

TEST_F(EditorScreen, UndoAfterBackspaceAndDeleteRestoresBothSides) {
    open("abcdef");
    console.key(kb::Right).key(kb::Right).key(kb::Right);  // after "abc"
    console.key(kb::Back).key(kb::Back).key(kb::Del).type("Z");
    run();
    EXPECT_EQ(content(), "aZef");
    console.key(Ctrl('U'));
    run();
    EXPECT_EQ(content(), "abcdef");
    EXPECT_EQ(editor->selectedText(), "bcd");
}

TEST_F(ClipboardScreen, BlockKeysMarkCopyPasteAndCut) {
    open("un deux trois");
    // Ctrl+K B starts marking: the cursor keys then extend the selection.
    console.key(Ctrl('K')).key(Ctrl('B'));
    for (int i = 0; i < 3; ++i) console.key(kb::Right);
    console.key(Ctrl('K')).type("k");  // copy: "un "
    console.key(kb::CtrlPgDn);
    console.key(Ctrl('K')).type("C");  // paste
    run();
    EXPECT_EQ(content(), "un deux troisun ");
    EXPECT_EQ(clipboard->selectedText(), "un ");
    EXPECT_FALSE(editor->marking);
    // Mark "deux" and cut it.
    console.key(kb::CtrlPgUp).key(kb::CtrlRight);
    console.key(Ctrl('K')).type("b");
    for (int i = 0; i < 4; ++i) console.key(kb::Right);
    console.key(Ctrl('K')).key(Ctrl('Y'));
    run();
    EXPECT_EQ(content(), "un  troisun ");
    EXPECT_EQ(clipboard->selectedText(), "deux");
    EXPECT_TRUE(editor->changed);
    EXPECT_FALSE(clipboard->changed);
}

TEST_F(ClipboardScreen, CopyWithNothingSelectedEmptiesTheClipboardSelection) {
    open("abc");
    PutOnClipboard("vieux");
    console.key(kb::CtrlIns).key(kb::ShiftIns);
    run();
    EXPECT_EQ(clipboard->selectedText(), "");
    EXPECT_EQ(content(), "abc");
}

TEST_F(EditorScreen, PrefixKeysTakeTheirLetterInAnyFormAndPassOtherKeysOn) {
    open("abc");
    console.key(Ctrl('Q')).key(Ctrl('D'));          // Ctrl+Q D: end of line
    console.key(Ctrl('K')).type("z");               // not a block key: typed as it was
    console.key(Ctrl('Q')).type("s");               // Ctrl+Q S: start of line
    console.key(0x1A1B, kCtrl).key(0x1B1D, kCtrl);  // Ctrl+[ and Ctrl+] type « »
    run();
    EXPECT_EQ(content(),
              "\xae\xaf"
              "abcz");
}

TEST_F(EditorScreen, DeleteLineWordAndToTheLineEnds) {
    open("un deux\r\ntrois quatre\r\nfin");
    console.key(kb::Down).key(Ctrl('Y'));    // the whole second line
    console.key(Ctrl('T'));                  // "fin" goes as a word
    console.key(kb::Up).key(kb::CtrlRight);  // before "deux"
    console.key(Ctrl('Q')).type("y");        // to the end of the line
    run();
    EXPECT_EQ(content(), "un \r\n");
    console.key(Ctrl('Q')).type("h");  // to the start of the line
    run();
    EXPECT_EQ(content(), "\r\n");
}

TEST_F(EditorScreen, PageKeysAndTextEndsScrollAndKeepTheColumn) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += "ligne " + std::to_string(i) + "\r\n";
    open(text);
    console.key(kb::Right).key(kb::Right).key(kb::PgDn);
    run();
    EXPECT_EQ(editor->cursorCell().y, 20);  // height 21: one line kept
    EXPECT_EQ(editor->cursorCell().x, 2);
    console.key(kb::CtrlPgDn);
    run();
    EXPECT_EQ(editor->cursorCell().y, 100);
    EXPECT_EQ(textRow(20).substr(0, 8), "        ");  // the empty last line
    EXPECT_EQ(textRow(10).substr(0, 9), "ligne 90 ");
    console.key(kb::CtrlPgUp);
    run();
    EXPECT_EQ(editor->topLeft().y, 0);
    EXPECT_EQ(textRow(0).substr(0, 8), "ligne 0 ");
}

TEST_F(EditorScreen, LinesLongerThanTheExtentStayWholeButScrollStopsAt256) {
    const std::string line(1000, 'x');
    open(line + "y");
    console.key(kb::End);
    run();
    EXPECT_EQ(content(), line + "y");
    EXPECT_EQ(editor->cursorCell().x, 1001);
    EXPECT_EQ(editor->topLeft().x, 256 - 78);
}

TEST_F(EditorScreen, SearchFindsFromTheCursorAndReportsFailure) {
    open("ab abc _ab (ab) ab.");
    findRecord = {"ab", soWholeWords};
    console.key(Ctrl('Q')).type("f");       // finds the first "ab"
    console.key(Ctrl('L'));                 // then "(ab)": abc and _ab are not whole words
    console.key(Ctrl('L')).key(Ctrl('L'));  // "ab." then nothing more
    run();
    EXPECT_EQ(editor->selFrom(), 16);
    EXPECT_EQ(editor->selTo(), 18);
    ASSERT_FALSE(queries.empty());
    EXPECT_EQ(queries.back().code, edSearchFailed);
    EXPECT_EQ(queries.back().text, "ab");
}

TEST_F(EditorScreen, CaseFoldingCoversPlainLettersOnly) {
    open("\x90t\x82t");  // Ét ét
    findRecord = {"\x82T", 0};
    console.key(Ctrl('Q')).type("f");
    run();
    EXPECT_EQ(editor->selFrom(), 2);  // é matches é only, not É
}

TEST_F(EditorScreen, ReplaceAllWithConfirmationSkipsOnNoAndStopsOnCancel) {
    open("a-a-a-a");
    replaceRecord = {"a", "bb", soPromptOnReplace | soReplaceAll};
    answers = {cmYes, cmNo, cmYes, cmCancel};
    console.key(Ctrl('Q')).type("a");
    run();
    EXPECT_EQ(content(), "bb-a-bb-a");
    int prompts = 0;
    for (const auto& q : queries) prompts += q.code == edReplacePrompt;
    EXPECT_EQ(prompts, 4);
    EXPECT_EQ(queries.back().code, edReplacePrompt);  // Cancel ends it at once
}

TEST_F(EditorScreen, ReplaceAllWithoutPromptEndsSilently) {
    open("x.x.x");
    replaceRecord = {"x", "yy", soReplaceAll};
    console.key(Ctrl('Q')).type("a");
    run();
    EXPECT_EQ(content(), "yy.yy.yy");
    ASSERT_EQ(queries.size(), 1u);  // only the dialog: no "not found" at the end
    EXPECT_EQ(textRow(0).substr(0, 9), "yy.yy.yy ");
}

TEST_F(EditorScreen, TheLimitRefusesGrowthAndKeepsTextSelectionAndUndo) {
    open("0123456789ab", 12);
    editor->textLimit = 12;
    console.key(kb::End).key(kb::Left, kShift).type("xy");  // "b" selected, "xy" too long
    run();
    EXPECT_EQ(content(), "0123456789ab");
    EXPECT_EQ(editor->selectedText(), "b");
    ASSERT_EQ(queries.size(), 2u);  // one for each key
    EXPECT_EQ(queries[0].code, edOutOfMemory);
    EXPECT_EQ(Cells(console.row(2), 1, 14), "0123456789ab ");
    // A deleted byte is held in the undo store, which counts: still no room...
    console.key(kb::End).key(kb::Back).type("x");
    run();
    EXPECT_EQ(content(), "0123456789a");
    EXPECT_EQ(queries.size(), 3u);
    // ...until the cursor moves and the undo store is let go.
    console.key(kb::Left).key(kb::Right).type("x");
    run();
    EXPECT_EQ(content(), "0123456789ax");
    EXPECT_EQ(queries.size(), 3u);
}

TEST_F(EditorScreen, ScreenFollowsTheSelectionColour) {
    open("abcdef");
    console.key(kb::Right).key(kb::Right, kShift).key(kb::Right, kShift);
    run();
    EXPECT_EQ(console.attrAt(1, 2), 0x1E);
    EXPECT_EQ(console.attrAt(2, 2), 0x71);
    EXPECT_EQ(console.attrAt(3, 2), 0x71);
    EXPECT_EQ(console.attrAt(4, 2), 0x1E);
}

TEST_F(EditorScreen, BigLettersArriveAsEightLinesOf79AndAFieldTemplateIsCutAt255) {
    open();
    EditorDialogs().showBigLetters = [](std::string& area) {
        area[0] = 'X';
        area[80] = 'Y';  // overwritten by the line break
        return true;
    };
    EditorDialogs().pickFieldTemplate = [] {
        return std::optional<std::string>(std::string(300, '#'));
    };
    console.then([this] {
        message(editor, evCommand, cmEdInsertBigLetters);
        message(editor, evCommand, cmEdInsertFieldDef);
    });
    run();
    EditorDialogs() = {};
    const std::string text = content();
    ASSERT_EQ(text.size(), 648u + 255u);
    for (int row = 0; row < 8; ++row) EXPECT_EQ(text.substr(size_t(row * 81 + 79), 2), "\r\n");
    EXPECT_EQ(text[0], 'X');
    EXPECT_EQ(text.substr(648), std::string(255, '#'));
    EXPECT_EQ(editor->cursorCell().y, 8);
}

TEST_F(EditorScreen, DoubleClickSelectsWholeLinesAndTheWheelScrolls) {
    std::string text;
    for (int i = 0; i < 60; ++i) text += "ligne " + std::to_string(i) + "\r\n";
    open(text);
    console.doubleClick(3, 3);  // line 1
    console.wheel(10, 10, false);
    run();
    EXPECT_EQ(editor->selectedText(), "ligne 1\r\n");
    EXPECT_EQ(editor->topLeft().y, 3);
    EXPECT_EQ(textRow(0).substr(0, 8), "ligne 3 ");
}

TEST_F(EditorScreen, DraggingSelectsFromTheClickAndClampsToTheView) {
    open("abcdef\r\nghijkl\r\nmnop");
    console.mouseDown(1 + 2, 2).mouseMove(1 + 3, 3).mouseMove(1 + 40, 30).mouseUp(1 + 40, 30);
    run();
    EXPECT_EQ(editor->selFrom(), 2);
    EXPECT_EQ(editor->selTo(), 20);  // the end of the last line: the mouse was below the view
    EXPECT_EQ(editor->cursorPos(), 20);
}

TEST_F(ClipboardScreen, CommandsFollowTheSelectionAndTheClipboard) {
    open("abc");
    console.key(kb::Right, kShift);
    run();
    EXPECT_TRUE(View::commandEnabled(cmEdCut));
    EXPECT_TRUE(View::commandEnabled(cmEdCopy));
    EXPECT_FALSE(View::commandEnabled(cmEdPaste));  // the clipboard holds nothing selected
    EXPECT_FALSE(View::commandEnabled(cmEdUndo));
    console.key(kb::CtrlIns).key(kb::Del);
    run();
    EXPECT_TRUE(View::commandEnabled(cmEdPaste));
    EXPECT_TRUE(View::commandEnabled(cmEdUndo));
    EXPECT_FALSE(View::commandEnabled(cmEdCut));
}

// The one screen test at 80 x 24: the editor has a line less.
TEST(EditorScreen24, PageDownMovesByTheShorterHeight) {
    test::ScreenConsole console(80, 24);
    Application app(console);
    app.setTimeSource(console.clock());
    app.initialize();
    const Rect bounds = app.desktop()->getExtent();
    auto* window = new Window(bounds, "Essai", 1);
    Rect inner = window->getExtent();
    inner.grow(-1, -1);
    auto* editor = new TextEditor(inner, nullptr, nullptr, nullptr, kMaxEditorText);
    window->insert(editor);
    app.desktop()->insert(window);
    std::string text;
    for (int i = 0; i < 50; ++i) text += "l" + std::to_string(i) + "\r\n";
    editor->InsertBytes(text, false);
    editor->SelectRange(0, 0, false);
    console.key(kb::PgDn);
    app.run();
    EXPECT_EQ(editor->cursorCell().y, 19);  // 20 rows inside the frame
    EXPECT_EQ(Cells(console.row(21), 1, 4), "l19");
}

}  // namespace
}  // namespace vx
