/*
 * Edits text held as CP437 bytes in text_ and shows it in a scrolling view. Events become commands
 * or typed bytes in handleEvent; movement ends in SelectRange and edits end in ApplyReplacement,
 * which between them keep the cursor offset, its line and column, the selection and the undo
 * record in step. The cursor is expected to sit at one end of the selection, and the undo record
 * describes bytes around the cursor, so moving the cursor drops it. Drawing is gathered as bits
 * while a hold is open and done once when the last hold is released. The clipboard is itself a
 * TextEditor, whose selection is what gets pasted.
 */
#include "editor/text_editor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "common/string_utils.h"
#include "dialogs/big_letters.h"
#include "editor/editor_commands.h"
#include "editor/editor_query.h"
#include "editor/search_options.h"
#include "editor/text_search.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/terminal_clipboard.h"
#include "toolkit/scroll_bar.h"

namespace vx {
namespace {

// ResetText gives the text this width whatever its lines hold, and ScrollToCell stops at it less
// the view's width: an 80-column view scrolls to column 176 at most.
constexpr int64_t kExtentColumns = 256;
constexpr size_t kMaxFieldTemplate = 255;
constexpr uint8_t kShiftBits = 0x03;
// Deleted spans up to this size are looked at for the column shortcut.
constexpr TextPos kColumnShortcut = 256;
constexpr int kWheelLines = 3;
// A box names this many dropped characters at most.
constexpr size_t kLackingNamed = 16;

// Twenty characters give sixteen names and a closing ", ..."; exactly sixteen give no dots.
std::string LackingNames(const std::vector<char32_t>& lacking) {
    std::string names;
    for (size_t i = 0; i < lacking.size() && i < kLackingNamed; ++i)
        names += (i > 0 ? ", " : "") + CodePointName(lacking[i]);
    if (lacking.size() > kLackingNamed) names += ", ...";
    return names;
}

// Line breaks in inserted bytes are counted by CR alone, so CR LF is one break and a lone LF adds
// no line.
int64_t CountCRs(std::string_view bytes) {
    return std::count(bytes.begin(), bytes.end(), char(kCR));
}

// The column reached after `bytes` when they hold a line break: counted
// from the last line start among them.
std::optional<int64_t> ColumnAfterLastBreak(std::string_view bytes) {
    // For "ab\r\ncd" the last CR is at 2; the LF after it is skipped and "cd" gives column 2.
    // Without a CR there is no answer, and the caller must count on from the column where the
    // bytes start.
    const size_t cr = bytes.rfind(char(kCR));
    if (cr == std::string_view::npos) return std::nullopt;
    std::string_view rest = bytes.substr(cr + 1);
    if (!rest.empty() && uint8_t(rest.front()) == kLF) rest.remove_prefix(1);
    return AdvanceColumn(0, rest);
}

// The limits are half the int range, so the difference of two clamped values still fits:
// 1073741823 + 1073741824 is exactly the largest int.
int ClampToInt(int64_t value) {
    return int(std::clamp<int64_t>(value, INT32_MIN / 2, INT32_MAX / 2));
}

// Line breaks as they came in a paste (CR LF, CR or LF) all become CR LF.
std::string WithCrLfBreaks(std::string_view pasted) {
    std::string out;
    out.reserve(pasted.size());
    for (size_t i = 0; i < pasted.size(); ++i) {
        const uint8_t c = uint8_t(pasted[i]);
        if (c == kCR || c == kLF) {
            out += "\r\n";
            // The LF of a CR LF pair is stepped over here, or it would come round as a second
            // break. LF followed by CR does count as two breaks.
            if (c == kCR && i + 1 < pasted.size() && uint8_t(pasted[i + 1]) == kLF) ++i;
        } else {
            out += char(c);
        }
    }
    return out;
}

// An operator over ssh gets the copy on the desktop too.
void ShareWithTerminal(std::string_view text) {
    if (Console* console = ActiveConsole()) console->copyToClipboard(text);
}

}  // namespace

// The text replaces whatever is selected in the clipboard editor and is left selected there,
// because pasting takes the clipboard's selection. Nothing happens without a clipboard editor, or
// when the caller is that editor.
void PutOnClipboard(std::string_view text, const TextEditor* caller) {
    TextEditor* clipboard = ClipboardEditor();
    if (clipboard == nullptr || clipboard == caller) return;
    ShareWithTerminal(text);
    clipboard->InsertBytes(text, true);
    clipboard->RefreshCommands();
}

TextEditor::TextEditor(const Rect& bounds, ScrollBar* hBar, ScrollBar* vBar,
                       PositionIndicator* indicator, TextPos bufferSize)
    : View(bounds), hBar(hBar), vBar(vBar), posIndicator(indicator), capacity_(bufferSize) {
    growMode = gfGrowHiX | gfGrowHiY;
    options |= ofSelectable;
    eventMask = evMouseDown | evKeyDown | evCommand | evBroadcast | evPaste | evMouseWheel;
    showCursor();
    ready = true;
    ResetText();
}

// The clipboard pointer is shared by the editors, so it must be cleared before this object goes,
// or the next copy or paste would follow a dangling pointer.
TextEditor::~TextEditor() {
    if (ClipboardEditor() == this) SetClipboardEditor(nullptr);
}

bool TextEditor::cursorOnScreen() const {
    return cursorCell_.y >= topLeft_.y && cursorCell_.y < topLeft_.y + size.y;
}

// Leaves text_ itself alone, so new text has to be in place before the call: the number of lines
// is read from it here. An empty text has one line, hence the + 1.
void TextEditor::ResetText() {
    selFrom_ = selTo_ = cursorPos_ = 0;
    cursorCell_ = topLeft_ = {};
    extent_ = {kExtentColumns, text_.lineBreaks() + 1};
    undoStore_.clear();
    undoInserted_ = 0;
    changed = false;
    RequestRedraw(updView);
}

// Allocates nothing and only compares the size with the capacity given at construction. On false,
// ApplyReplacement reports the limit and leaves the text as it was.
bool TextEditor::ResizeBuffer(TextPos size) {
    return size <= capacity_;
}

bool TextEditor::InsertBytes(std::string_view bytes, bool selectText) {
    return ReplaceSelection(bytes, undoEnabled, selectText);
}

// The inserted text stays selected only when this editor is the clipboard, where the selection
// marks what a later paste will take.
bool TextEditor::InsertSelectionOf(TextEditor& source) {
    return InsertBytes(source.selectedText(), this == ClipboardEditor());
}

// Wraps ApplyReplacement so that failed allocation ends as a refused edit, with false returned.
// The exception may come after the erase and before the insert, so the cursor's cell and the line
// count are worked out afresh from text_, and the undo record, which may no longer match the text,
// is dropped.
bool TextEditor::ReplaceSelection(std::string_view bytes, bool allowUndo, bool selectText) {
    try {
        return ApplyReplacement(bytes, allowUndo, selectText);
    } catch (const std::bad_alloc&) {
        // The host ran out of memory below the limit: report it as the limit
        // is reported, and put the cursor back on solid ground.
        CurrentEditorQueries().ReportOutOfMemory();
        // The erase may already have shortened the text, so the old offset could lie past its end.
        const TextPos at = std::min(cursorPos_, textLength());
        undoStore_.clear();
        undoInserted_ = 0;
        selFrom_ = selTo_ = cursorPos_ = at;
        cursorCell_ = {nav().ColumnOf(nav().StartOfLine(at), at), text_.breaksBefore(at)};
        extent_.y = text_.lineBreaks() + 1;
        RequestRedraw(updView);
        return false;
    }
}

// Replaces the selection with `bytes`, either of which may be empty, and brings all cursor, scroll
// and undo state up to date. The checks that can refuse come before the first change to the text
// or the undo record. A read-only editor beeps and returns false, while replacing nothing with
// nothing succeeds at once.
bool TextEditor::ApplyReplacement(std::string_view bytes, bool allowUndo, bool selectText) {
    marking = false;
    const TextPos selLen = selTo_ - selFrom_;
    if (readOnly && (selLen != 0 || !bytes.empty())) {
        Beep();
        return false;
    }
    const TextPos length = TextPos(bytes.size());
    if (selLen == 0 && length == 0) return true;
    TextPos delLen = 0;
    if (allowUndo) {
        // delLen is how many selected bytes undo must bring back. With the cursor at the front,
        // none of them were typed in this edit, so all count. With the cursor at the end, the last
        // undoInserted_ bytes were: after typing "abc" behind "xy", deleting all five stores only
        // "xy".
        if (cursorPos_ == selFrom_) {
            delLen = selLen;
        } else if (selLen > undoInserted_) {
            delLen = selLen - undoInserted_;
        }
    }
    const TextPos held = textLength() + undoDeleted();
    // Bytes kept for undo count against the limit together with the text. A text of 100 bytes with
    // an empty undo store, where 10 are replaced by 4 with the cursor in front, needs 100 - 10 +
    // 10 + 4 = 104. A plain deletion cannot raise the sum, so it is not refused even at the limit.
    const TextPos newSize = held - selLen + delLen + length;
    if (newSize > held && (newSize > textLimit || !ResizeBuffer(newSize))) {
        CurrentEditorQueries().ReportOutOfMemory();
        return false;
    }
    const int64_t selLines =
        selLen == 0 ? 0 : text_.breaksBefore(selTo_) - text_.breaksBefore(selFrom_);
    // The column where the new bytes start, found without a scan of the
    // line when the cursor is there, or just after bytes without TAB.
    std::optional<int64_t> column;
    // Taken now, while cursorCell_ still describes the old cursor. A cursor at column 12 behind
    // five selected bytes without a TAB or a line break puts the start at column 7. A TAB has a
    // width that depends on its place, so that case waits for the scan further down.
    if (cursorPos_ == selFrom_) {
        column = cursorCell_.x;
    } else if (selLines == 0 && selLen <= kColumnShortcut) {
        const std::string removed = text_.copy(selFrom_, selLen);
        if (removed.find('\t') == std::string::npos) column = cursorCell_.x - selLen;
    }
    if (allowUndo && delLen > 0) {
        std::string removed = text_.copy(selFrom_, delLen);
        // Keeps the store in text order: bytes from before the cursor go in front of those already
        // stored, bytes from after it go behind.
        if (cursorPos_ == selTo_) {
            undoStore_.insert(0, removed);
        } else {
            undoStore_ += removed;
        }
    }
    if (cursorPos_ == selTo_) {
        // selLen - delLen is the part of the selection that this same edit had typed. It is gone
        // now and must not be counted as inserted. Only a cursor at the end of the selection has
        // such bytes, and only there do the removed lines lie above the cursor.
        if (allowUndo) undoInserted_ -= selLen - delLen;
        cursorCell_.y -= selLines;
    }
    cursorPos_ = selFrom_;
    // When the view starts below the cursor, the lines taken out above it pull its top up, but not
    // past the cursor: with top 50 and cursor 40, losing 5 lines gives 45 and losing 20 gives 40.
    if (topLeft_.y > cursorCell_.y) topLeft_.y = std::max(topLeft_.y - selLines, cursorCell_.y);
    text_.erase(selFrom_, selLen);
    text_.insert(cursorPos_, bytes);
    const int64_t lines = CountCRs(bytes);
    cursorPos_ += length;
    cursorCell_.y += lines;
    if (std::optional<int64_t> afterBreak = ColumnAfterLastBreak(bytes)) {
        cursorCell_.x = *afterBreak;
    } else {
        // Scanning after the change still works: selFrom_ has not moved yet, and the line up to it
        // was touched neither by the erase nor by the insert.
        if (!column) column = nav().ColumnOf(nav().StartOfLine(selFrom_), selFrom_);
        cursorCell_.x = AdvanceColumn(*column, bytes);
    }
    selTo_ = cursorPos_;
    selFrom_ = selectText ? cursorPos_ - length : cursorPos_;
    if (allowUndo) undoInserted_ += length;
    extent_.y = text_.lineBreaks() + 1;
    topLeft_.y = std::clamp<int64_t>(topLeft_.y, 0, std::max<int64_t>(0, extent_.y - size.y));
    if (this != ClipboardEditor()) changed = true;
    ResizeBuffer(textLength() + undoDeleted());
    RequestRedraw(selLines == 0 && lines == 0 ? updLine : updView);
    return true;
}

// Sets the selection and puts the cursor at the chosen end. Offsets outside the text are clamped,
// and an end before the start gives an empty selection at the start. The undo record survives when
// the cursor's offset does not change, which DeleteSpan relies on.
void TextEditor::SelectRange(TextPos start, TextPos end, bool cursorAtStart) {
    start = std::clamp<TextPos>(start, 0, textLength());
    end = std::clamp<TextPos>(end, start, textLength());
    const TextPos target = cursorAtStart ? start : end;
    // When the selection stays as it is, or was empty and stays empty, no cell changes colour, so
    // moving the cursor is enough.
    const bool same = (start == selFrom_ && end == selTo_) || (start == end && selFrom_ == selTo_);
    if (target != cursorPos_) {
        const TextPos from = cursorPos_;
        cursorPos_ = target;
        cursorCell_.y = text_.breaksBefore(target);
        // A step over one plain byte needs no scan of the line (long lines).
        const TextPos stepped = std::min(from, target);
        // The byte stepped over is the one at the lower offset, in both directions: from 10 to 9
        // and from 9 to 10 both look at 9. kTab stands in for any longer move, as it forces the
        // scan below.
        const uint8_t byte = std::abs(target - from) == 1 ? text_.at(stepped) : uint8_t(kTab);
        if (byte != kTab && byte != kCR && byte != kLF) {
            cursorCell_.x += target - from;
        } else {
            cursorCell_.x = nav().ColumnOf(nav().StartOfLine(target), target);
        }
        // Moving the cursor ends the undoable edit.
        undoStore_.clear();
        // undoInserted_ is counted back from the cursor, so after a move it would point at the
        // wrong bytes.
        undoInserted_ = 0;
        ResizeBuffer(textLength());
    }
    selFrom_ = start;
    selTo_ = end;
    RequestRedraw(same ? updCursor : updView);
}

// Every cursor command and mouse position comes through here. Without selExtend the anchor is the
// new position itself, so the selection collapses.
void TextEditor::MoveCursor(TextPos p, uint8_t selectMode) {
    const TextNavigator n = nav();
    TextPos anchor = p;
    // The anchor is the end of the selection where the cursor is not, so it stays put while the
    // cursor crosses to its other side.
    if ((selectMode & selExtend) != 0) anchor = cursorPos_ == selFrom_ ? selTo_ : selFrom_;
    if (p < anchor) {
        // For whole lines both ends are moved to line starts. The direction decides which end goes
        // back and which goes forward, so the lines holding the two ends are both taken in.
        if ((selectMode & selLines) != 0) {
            p = n.PrevLineStart(n.NextLineStart(p));
            anchor = n.NextLineStart(n.PrevLineStart(anchor));
        }
        SelectRange(p, anchor, true);
    } else {
        if ((selectMode & selLines) != 0) {
            p = n.NextLineStart(p);
            anchor = n.PrevLineStart(n.NextLineStart(anchor));
        }
        SelectRange(anchor, p, false);
    }
}

// Deletes the part after the cursor first and then the part before it, so the cursor's offset does
// not change in between and both parts land in one undo record. Deleting the line "hello world"
// with the cursor after "hello" stores " world" with its line break, then puts "hello" in front.
// With deleteSelectionInstead, an existing selection is deleted in place of the span.
void TextEditor::DeleteSpan(TextPos from, TextPos to, bool deleteSelectionInstead) {
    if (!deleteSelectionInstead || !selectionNonEmpty()) {
        SelectRange(cursorPos_, to, true);
        DeleteSelection();
        SelectRange(from, cursorPos_, false);
    }
    DeleteSelection();
}

// Selects what the edit inserted, which ends at the cursor, and replaces it with what the edit
// deleted. The record is emptied first and the replacement is made without undo, so a second undo
// has nothing to do. The restored text is left selected.
void TextEditor::UndoLastEdit() {
    if (undoStore_.empty() && undoInserted_ == 0) return;
    selFrom_ = cursorPos_ - undoInserted_;
    selTo_ = cursorPos_;
    // The store is moved out before ReplaceSelection runs; the clear afterwards matters because a
    // moved-from string has no promised content.
    const std::string restored = std::move(undoStore_);
    undoStore_.clear();
    undoInserted_ = 0;
    ReplaceSelection(restored, false, true);
}

// Looks from the cursor onwards and leaves the cursor behind the match, so a repeated call goes on
// to the next one. When nothing is found, cursor and selection stay as they are.
bool TextEditor::SearchText(std::string_view pattern, uint16_t options) {
    const SearchSpec spec{(options & soCaseSensitive) != 0, (options & soWholeWords) != 0};
    const std::optional<TextPos> found = FindForward(text_, cursorPos_, pattern, spec);
    if (!found) return false;
    HoldRedraw();
    SelectRange(*found, *found + TextPos(pattern.size()), false);
    KeepCursorVisible(!cursorOnScreen());
    ReleaseRedraw();
    return true;
}

// Handles find, replace and search again, as the stored options say. A plain find leaves the
// answer at cmCancel and so ends after one round. A replace-all goes on until no match is left,
// the user cancels or an insertion fails.
void TextEditor::RunSearchReplace() {
    SearchSettings& settings = EditorSearchSettings();
    constexpr uint16_t kReplaceAllRun = soReplaceAll | soDoReplace;
    uint16_t answer;
    do {
        answer = cmCancel;
        const uint16_t options = settings.options;
        // An empty text is never looked for: a replace-all of it would not end.
        if (settings.findText.empty() || !SearchText(settings.findText, options)) {
            // Running out of matches is how a replace-all normally ends, so only the other
            // searches report it.
            if ((options & kReplaceAllRun) != kReplaceAllRun)
                CurrentEditorQueries().ReportSearchFailed(settings.findText);
        } else if ((options & soDoReplace) != 0) {
            answer = cmYes;
            if ((options & soPromptOnReplace) != 0) {
                // SearchText has already brought the match on screen, so this cell lies in the
                // view and the question can be placed by it.
                Point where = makeGlobal(Point{ClampToInt(cursorCell_.x - topLeft_.x),
                                               ClampToInt(cursorCell_.y - topLeft_.y)});
                answer = CurrentEditorQueries().AskReplaceHere(where);
            }
            if (answer == cmYes) {
                HoldRedraw();
                // The match is selected, so the insertion replaces it and leaves the cursor behind
                // the new text. Replacing "a" by "aa" therefore does not find its own result
                // again. A refused insertion stops the run.
                if (!InsertBytes(settings.replaceText, false)) answer = cmCancel;
                KeepCursorVisible(false);
                ReleaseRedraw();
            }
        }
    } while (answer != cmCancel && (settings.options & soReplaceAll) != 0);
}

void TextEditor::AskFind() {
    SearchSettings& settings = EditorSearchSettings();
    FindRecord record{settings.findText, settings.options};
    if (CurrentEditorQueries().AskFind(record) == cmCancel) return;
    settings.findText = record.find.substr(0, kMaxSearchText);
    // Clearing the bit here, and setting it in AskReplace, is what makes a later search again
    // repeat a find or a replacement. Cancelling the dialog leaves the earlier settings in force.
    settings.options = uint16_t(record.options & ~soDoReplace);
    RunSearchReplace();
}

void TextEditor::AskReplace() {
    SearchSettings& settings = EditorSearchSettings();
    ReplaceRecord record{settings.findText, settings.replaceText, settings.options};
    if (CurrentEditorQueries().AskReplace(record) == cmCancel) return;
    settings.findText = record.find.substr(0, kMaxSearchText);
    settings.replaceText = record.replace.substr(0, kMaxSearchText);
    settings.options = uint16_t(record.options | soDoReplace);
    RunSearchReplace();
}

// Returns true only when the clipboard editor accepted the text. CutToClipboard deletes on that
// answer alone, so a refused copy does not cost the user the selection.
bool TextEditor::CopyToClipboard() {
    TextEditor* const clipboard = ClipboardEditor();
    if (clipboard == nullptr || clipboard == this) return false;
    Beep();
    // A longer selection is not copied twice only to be refused.
    if (selTo_ - selFrom_ <= TextPos(kTerminalClipboardMax)) ShareWithTerminal(selectedText());
    const bool copied = clipboard->InsertSelectionOf(*this);
    marking = false;
    return copied;
}

void TextEditor::CutToClipboard() {
    if (CopyToClipboard()) DeleteSelection();
}

void TextEditor::PasteFromClipboard() {
    TextEditor* const clipboard = ClipboardEditor();
    if (clipboard != nullptr && clipboard != this) InsertSelectionOf(*clipboard);
}

// Gathers the blanks and TABs that lead the line, up to the cursor, before the break is inserted
// and moves it. In a line indented by four blanks, a cursor at column 2 carries over two. Both
// insertions happen without a cursor move between them, so one undo removes the break and the
// indent.
void TextEditor::BreakLine() {
    const TextPos start = nav().StartOfLine(cursorPos_);
    std::string indent;
    text_.forEachSpan(start, [&](std::string_view span, TextPos spanStart) {
        for (size_t i = 0; i < span.size(); ++i) {
            if (spanStart + TextPos(i) >= cursorPos_ || (span[i] != ' ' && span[i] != '\t'))
                return false;
            indent += span[i];
        }
        return true;
    });
    if (!InsertBytes("\r\n", false)) return;
    if (autoIndent) InsertBytes(indent, false);
}

void TextEditor::TypeCharacter(uint8_t character, bool centre) {
    HoldRedraw();
    // Overtyping selects the next character so that the insertion replaces it. At the end of a
    // line nothing is selected, which keeps the line break, and an existing selection is replaced
    // as it is.
    if (overtype && !selectionNonEmpty() && cursorPos_ != nav().EndOfLine(cursorPos_))
        selTo_ = nav().StepForward(cursorPos_);
    if (character == kTab) {
        // A typed TAB becomes a fixed number of blanks, whatever the column; TAB bytes get into
        // the text by other ways, such as a paste.
        InsertBytes(std::string(kTabWidth, ' '), false);
    } else {
        const char c = char(character);
        InsertBytes(std::string_view(&c, 1), false);
    }
    KeepCursorVisible(centre);
    ReleaseRedraw();
}

// A paste made up only of dropped characters inserts nothing but is still reported. If the
// insertion is refused, the dropped characters are not mentioned as well.
void TextEditor::InsertPaste(std::string_view pasted, const std::vector<char32_t>& lacking) {
    if (!pasted.empty()) {
        HoldRedraw();
        const bool inserted = InsertBytes(WithCrLfBreaks(pasted), false);
        KeepCursorVisible(!cursorOnScreen());
        ReleaseRedraw();
        if (!inserted) return;
    }
    // Dropped, as typed ones are, rather than saved as '?': the user is told
    // which.
    if (lacking.empty()) return;
    CurrentEditorQueries().ReportPasteLacking(LackingNames(lacking));
}

void TextEditor::InsertFieldTemplate() {
    const auto& pick = EditorDialogs().pickFieldTemplate;
    if (!pick) return;
    if (const std::optional<std::string> field = pick())
        InsertBytes(std::string_view(*field).substr(0, kMaxFieldTemplate), false);
}

void TextEditor::InsertBigLetters() {
    const auto& show = EditorDialogs().showBigLetters;
    if (!show) return;
    std::string area(kBigLetterAreaSize, ' ');
    // The row arithmetic below writes at fixed offsets, so an area whose size the dialog changed
    // is turned down.
    if (!show(area) || area.size() != kBigLetterAreaSize) return;
    // Each row ends in its last two bytes: ten letters lose their last column.
    for (int row = 0; row < kBigLetterRows; ++row) {
        area[size_t((row + 1) * kBigLetterRowBytes - 2)] = char(kCR);
        area[size_t((row + 1) * kBigLetterRowBytes - 1)] = char(kLF);
    }
    InsertBytes(area, false);
}

// Returns false for a command it does not know, and handleEvent then leaves the event for others.
// The offsets are worked out from the cursor as it was on entry.
bool TextEditor::PerformCommand(uint16_t command, uint8_t selectMode) {
    const TextNavigator n = nav();
    const TextPos c = cursorPos_;
    switch (command) {
        case cmEdCut:
            CutToClipboard();
            break;
        case cmEdCopy:
            CopyToClipboard();
            break;
        case cmEdPaste:
            PasteFromClipboard();
            break;
        case cmEdUndo:
            UndoLastEdit();
            break;
        case cmEdClear:
            DeleteSelection();
            break;
        case cmEdCharLeft:
            MoveCursor(n.StepBack(c), selectMode);
            break;
        case cmEdCharRight:
            MoveCursor(n.StepForward(c), selectMode);
            break;
        case cmEdWordLeft:
            MoveCursor(n.WordBack(c), selectMode);
            break;
        case cmEdWordRight:
            MoveCursor(n.WordForward(c), selectMode);
            break;
        case cmEdLineStart:
            MoveCursor(n.StartOfLine(c), selectMode);
            break;
        case cmEdLineEnd:
            MoveCursor(n.EndOfLine(c), selectMode);
            break;
        case cmEdLineUp:
            MoveCursor(n.MoveLines(c, -1), selectMode);
            break;
        case cmEdLineDown:
            MoveCursor(n.MoveLines(c, 1), selectMode);
            break;
        case cmEdPageUp:
            // A page is one line less than the view, so 25 rows move by 24 lines and one line
            // stays in sight.
            MoveCursor(n.MoveLines(c, -(size.y - 1)), selectMode);
            break;
        case cmEdPageDown:
            MoveCursor(n.MoveLines(c, size.y - 1), selectMode);
            break;
        case cmEdTextStart:
            MoveCursor(0, selectMode);
            break;
        case cmEdTextEnd:
            MoveCursor(textLength(), selectMode);
            break;
        case cmEdNewLine:
            BreakLine();
            break;
        case cmEdBackSpace:
            // Deleting a single character gives way to an existing selection; the word and line
            // deletions below pass false and ignore it.
            DeleteSpan(n.StepBack(c), c, true);
            break;
        case cmEdDelChar:
            DeleteSpan(c, n.StepForward(c), true);
            break;
        case cmEdDelWord:
            DeleteSpan(c, n.WordForward(c), false);
            break;
        case cmEdDelToLineStart:
            DeleteSpan(n.StartOfLine(c), c, false);
            break;
        case cmEdDelToLineEnd:
            DeleteSpan(c, n.EndOfLine(c), false);
            break;
        case cmEdDelLine:
            DeleteSpan(n.StartOfLine(c), n.NextLineStart(c), false);
            break;
        case cmEdToggleInsert:
            overtype = !overtype;
            setState(sfCursorIns, !getState(sfCursorIns));
            break;
        case cmEdStartSelect:
            // Starts from an empty selection at the cursor. While marking is set, handleEvent
            // extends the selection on each move as if Shift were held; an edit, a copy or hiding
            // the selection ends it.
            SelectRange(cursorPos_, cursorPos_, false);
            marking = true;
            break;
        case cmEdHideSelect:
            marking = false;
            SelectRange(cursorPos_, cursorPos_, false);
            break;
        case cmEdToggleIndent:
            autoIndent = !autoIndent;
            break;
        default:
            return false;
    }
    return true;
}

// Follows the mouse until mouseEvent returns false. The first round places the cursor, and later
// rounds extend from there. Outside the view, each evMouseAuto scrolls by one cell and the
// position is then clamped to the edge, so the selection grows as the text moves.
void TextEditor::TrackMouse(Event& event, uint8_t selectMode) {
    if (event.mouse.doubleClick) selectMode |= selLines;
    do {
        HoldRedraw();
        Point local = makeLocal(event.mouse.where);
        if (event.what == evMouseAuto) {
            int64_t dx = 0, dy = 0;
            if (local.x < 0) dx = -1;
            if (local.x >= size.x) dx = 1;
            if (local.y < 0) dy = -1;
            if (local.y >= size.y) dy = 1;
            if (dx != 0 || dy != 0) ScrollToCell(topLeft_.x + dx, topLeft_.y + dy);
        }
        local.x = std::clamp(local.x, 0, std::max(0, size.x - 1));
        local.y = std::clamp(local.y, 0, std::max(0, size.y - 1));
        const TextNavigator n = nav();
        const TextPos lineStart = n.LineStart(topLeft_.y + local.y);
        MoveCursor(n.PosAtColumn(lineStart, topLeft_.x + local.x), selectMode);
        selectMode |= selExtend;
        ReleaseRedraw();
    } while (mouseEvent(event, evMouseMove | evMouseAuto));
}

void TextEditor::handleEvent(Event& event) {
    View::handleEvent(event);
    // Has to be read before the event acts: if the user had scrolled away from the cursor, the
    // next key brings it back centred instead of just inside the edge.
    const bool centre = !cursorOnScreen();
    uint8_t shift = 0;
    if (event.what == evKeyDown) shift = event.keyDown.shiftState;
    if (event.what == evMouseDown) shift = event.mouse.shiftState;
    const uint8_t selectMode = marking || (shift & kShiftBits) != 0 ? selExtend : 0;

    if (event.what == evKeyDown) {
        const KeyTranslation key = TranslateKey(event.keyDown.keyCode, shift, keyPrefix_);
        if (key.kind == KeyTranslation::Kind::Prefix) {
            clearEvent(event);
            return;
        }
        if (key.kind == KeyTranslation::Kind::Command) {
            // The key turns into a command that the switch below handles in the same call. The
            // shift state is lost with the key event, which is why selectMode was worked out
            // before.
            event = Event::command(evCommand, key.command);
        } else {
            event.keyDown.keyCode = key.keyCode;
        }
    }

    switch (event.what) {
        case evMouseDown:
            TrackMouse(event, selectMode);
            clearEvent(event);
            break;
        case evKeyDown: {
            const uint8_t c = event.keyDown.charCode();
            // Other control codes are not text; their events stay uncleared.
            if (c == kTab || c >= 32) {
                TypeCharacter(c, centre);
                clearEvent(event);
            }
            break;
        }
        case evPaste:
            InsertPaste(event.paste, event.pasteLacking);
            clearEvent(event);
            break;
        case evMouseWheel:
            // Moves the view only; the cursor keeps its place in the text even when it leaves the
            // screen.
            ScrollToCell(topLeft_.x, topLeft_.y + kWheelLines * event.mouse.wheel);
            clearEvent(event);
            break;
        case evCommand: {
            const uint16_t command = event.message.command;
            // These run without a hold around them, so each match is drawn before the user is
            // asked about it.
            if (command == cmEdFind || command == cmEdReplace || command == cmEdSearchAgain) {
                if (command == cmEdFind) AskFind();
                if (command == cmEdReplace) AskReplace();
                if (command == cmEdSearchAgain) RunSearchReplace();
                clearEvent(event);
            } else if (command == cmEdInsertFieldDef) {
                InsertFieldTemplate();
                clearEvent(event);
            } else if (command == cmEdInsertBigLetters) {
                InsertBigLetters();  // left for others to see, as the original
            } else {
                HoldRedraw();
                const bool known = PerformCommand(command, selectMode);
                if (known) KeepCursorVisible(centre);
                ReleaseRedraw();
                if (known) clearEvent(event);
            }
            break;
        }
        case evBroadcast:
            if (event.message.command == cmEdToggleIndent) {
                clearEvent(event);
            } else if (event.message.command == cmScrollBarChanged &&
                       (event.message.infoPtr == hBar || event.message.infoPtr == vBar) &&
                       event.message.infoPtr != nullptr) {
                // A null infoPtr was ruled out above, so a missing bar cannot match here and be
                // dereferenced.
                if (event.message.infoPtr == hBar) topLeft_.x = hBar->value;
                if (event.message.infoPtr == vBar) topLeft_.y = vBar->value;
                RequestRedraw(updView);
            }
            break;
        default:
            break;
    }
}

// The inner max keeps the upper bound at zero when the text is smaller than the view: 10 lines in
// 25 rows stay at the top. An unchanged position asks for no redraw.
void TextEditor::ScrollToCell(int64_t x, int64_t y) {
    x = std::clamp<int64_t>(x, 0, std::max<int64_t>(0, extent_.x - size.x));
    y = std::clamp<int64_t>(y, 0, std::max<int64_t>(0, extent_.y - size.y));
    if (x == topLeft_.x && y == topLeft_.y) return;
    topLeft_ = {x, y};
    RequestRedraw(updView);
}

void TextEditor::KeepCursorVisible(bool centre) {
    if (centre) {
        // Puts the cursor on the middle row and as far right as the view allows. At column 10 of
        // an 80-column view this asks for -69, which ScrollToCell turns into 0.
        ScrollToCell(cursorCell_.x - size.x + 1, cursorCell_.y - size.y / 2);
        return;
    }
    const int64_t x = std::max(cursorCell_.x - size.x + 1, std::min(topLeft_.x, cursorCell_.x));
    const int64_t y = std::max(cursorCell_.y - size.y + 1, std::min(topLeft_.y, cursorCell_.y));
    ScrollToCell(x, y);
}

// Holds nest, and only the outermost release draws. A release without a hold does nothing.
void TextEditor::ReleaseRedraw() {
    if (holdDepth_ > 0 && --holdDepth_ == 0) FlushRedraw();
}

void TextEditor::RequestRedraw(uint8_t bits) {
    pendingRedraw_ |= bits;
    if (holdDepth_ == 0) FlushRedraw();
}

void TextEditor::FlushRedraw() {
    if (pendingRedraw_ == 0) return;
    setCursor(ClampToInt(cursorCell_.x - topLeft_.x), ClampToInt(cursorCell_.y - topLeft_.y));
    // A line update draws the whole view too; only a pure cursor update gets by without drawing
    // text.
    if ((pendingRedraw_ & (updView | updLine)) != 0) drawView();
    // Each bar ends at the largest topLeft_ that ScrollToCell accepts: 1000 lines in 25 rows run
    // from 0 to 975. The page step is kept at 1 or more for very small views.
    if (hBar != nullptr)
        hBar->setParams(ClampToInt(topLeft_.x), 0,
                        ClampToInt(std::max<int64_t>(0, extent_.x - size.x)),
                        std::max(1, size.x / 2), 1);
    if (vBar != nullptr)
        vBar->setParams(ClampToInt(topLeft_.y), 0,
                        ClampToInt(std::max<int64_t>(0, extent_.y - size.y)),
                        std::max(1, size.y - 1), 1);
    if (posIndicator != nullptr) posIndicator->setValue(cursorCell_, changed);
    // An inactive editor must not do this: RefreshCommands would switch off commands that the
    // active one has enabled.
    if (getState(sfActive)) RefreshCommands();
    pendingRedraw_ = 0;
}

void TextEditor::FormatLine(DrawBuffer& line, TextPos lineStart) const {
    const uint8_t normal = mapColor(1);
    const uint8_t selected = mapColor(2);
    const int64_t stop = topLeft_.x + size.x;
    int64_t column = 0;
    uint8_t color = normal;
    const auto put = [&](uint8_t ch) {
        const int64_t cell = column - topLeft_.x;
        // Cells left of the view are counted but not written, so TAB stops are measured from the
        // start of the line and not from the edge of the view.
        if (cell >= 0) line.moveChar(int(cell), ch, color, 1);
        ++column;
    };
    text_.forEachSpan(lineStart, [&](std::string_view span, TextPos spanStart) {
        for (size_t i = 0; i < span.size(); ++i) {
            const TextPos p = spanStart + TextPos(i);
            const uint8_t c = uint8_t(span[i]);
            // Set before the CR is tested, because the blank rest of the row takes the last
            // colour: a selected line break shows as a bar up to the right edge.
            color = p >= selFrom_ && p < selTo_ ? selected : normal;
            if (c == kCR || column >= stop) return false;
            if (c == kTab) {
                do put(' ');
                while (column % kTabWidth != 0 && column < stop);
            } else {
                put(c);
            }
        }
        // If the text runs out without a CR, the rest of the row takes the colour of the position
        // behind the last byte, which a selection reaching the end does not cover.
        color = textLength() >= selFrom_ && textLength() < selTo_ ? selected : normal;
        return true;
    });
    if (column < stop) {
        // A line that ends left of the view is blank from cell 0; a column already at the right
        // edge leaves nothing to fill.
        const int64_t from = std::max<int64_t>(0, column - topLeft_.x);
        line.moveChar(int(from), ' ', color, int(size.x - from));
    }
}

void TextEditor::draw() {
    const TextNavigator n = nav();
    // Only the first row is looked up by line number; each further row starts where NextLineStart
    // says the one before it ends. Rows beyond the last line are written blank to wipe what stood
    // there.
    TextPos lineStart = n.LineStart(topLeft_.y);
    const int64_t lastLine = extent_.y - 1;
    DrawBuffer line(std::max(size.x, 1));
    for (int row = 0; row < size.y; ++row) {
        if (topLeft_.y + row <= lastLine) {
            FormatLine(line, lineStart);
            lineStart = n.NextLineStart(lineStart);
        } else {
            line.moveChar(0, ' ', mapColor(1), size.x);
        }
        writeLine(0, row, size.x, 1, line);
    }
}

const Palette& TextEditor::getPalette() const {
    static const Palette palette{6, 7};
    return palette;
}

void TextEditor::setState(uint16_t mask, bool enable) {
    View::setState(mask, enable);
    if ((mask & sfActive) != 0) {
        for (View* view : {static_cast<View*>(hBar), static_cast<View*>(vBar),
                           static_cast<View*>(posIndicator)}) {
            if (view == nullptr) continue;
            if (enable) {
                view->show();
            } else {
                view->hide();
            }
        }
        RefreshCommands();
    }
    // On becoming exposed, one hold is released, which draws whatever was asked for while it was
    // open.
    if ((mask & sfExposed) != 0 && enable) ReleaseRedraw();
}

void TextEditor::changeBounds(const Rect& bounds) {
    setBounds(bounds);
    // A larger view lowers the greatest allowed position: with 100 lines and top 80, growing from
    // 20 to 30 rows pulls the top back to 70.
    topLeft_.x = std::clamp<int64_t>(topLeft_.x, 0, std::max<int64_t>(0, extent_.x - size.x));
    topLeft_.y = std::clamp<int64_t>(topLeft_.y, 0, std::max<int64_t>(0, extent_.y - size.y));
    RequestRedraw(updView);
}

bool TextEditor::valid(uint16_t command) {
    return command != cmValid || ready;
}

// An inactive editor switches every one of these commands off. Cut and copy are also off in the
// clipboard editor, whose own text CopyToClipboard refuses, and paste needs a selection in the
// clipboard because that is what it inserts.
void TextEditor::RefreshCommands() {
    const bool active = getState(sfActive);
    const auto set = [&](uint16_t command, bool enable) {
        if (active && enable) {
            enableCommand(command);
        } else {
            disableCommand(command);
        }
    };
    set(cmEdUndo, !undoStore_.empty() || undoInserted_ != 0);
    const TextEditor* const clipboard = ClipboardEditor();
    const bool notClipboard = this != clipboard;
    set(cmEdCut, notClipboard && selectionNonEmpty());
    set(cmEdCopy, notClipboard && selectionNonEmpty());
    set(cmEdPaste, notClipboard && clipboard != nullptr && clipboard->selectionNonEmpty());
    set(cmEdClear, selectionNonEmpty());
    for (uint16_t command :
         {cmEdFind, cmEdReplace, cmEdSearchAgain, cmEdInsertFieldDef, cmEdInsertBigLetters})
        set(command, true);
}

}  // namespace vx
