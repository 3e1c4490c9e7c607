// The view that edits one text in memory: the working part of every editor
// window and of the hidden editor that serves as the clipboard. It draws
// the visible lines (TABs expanded, the selection in its own colour), turns
// keys and the mouse into edits through three key tables, keeps a one-step
// undo of the last contiguous edit, exchanges text with the clipboard, and
// searches and replaces. Every question and failure goes through the
// editor query hook (editor_query.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "editor/editor_hooks.h"
#include "editor/key_tables.h"
#include "editor/position_indicator.h"
#include "editor/text_navigation.h"
#include "editor/text_store.h"
#include "toolkit/view.h"

namespace vx {

class ScrollBar;

// A text and its undo store together never exceed this (1 GiB); an editor
// may be given a smaller limit.
inline constexpr TextPos kMaxEditorText = TextPos(1) << 30;

enum SelectMode : uint8_t { selExtend = 1, selLines = 2 };
enum RedrawBits : uint8_t { updCursor = 1, updLine = 2, updView = 4 };

// The insert dialogs of the current editor environment (editor_environment.h).
EditorInsertDialogs& EditorDialogs();

class TextEditor : public View {
  public:
    // `bufferSize`: the fixed room of a plain editor (a FileTextEditor
    // passes 0 and grows in its pool).
    TextEditor(const Rect& bounds, ScrollBar* hBar, ScrollBar* vBar, PositionIndicator* indicator,
               TextPos bufferSize);
    ~TextEditor() override;

    // --- what the editor holds ---
    const TextStore& text() const { return text_; }
    TextPos textLength() const { return text_.size(); }
    TextPos selFrom() const { return selFrom_; }
    TextPos selTo() const { return selTo_; }
    TextPos cursorPos() const { return cursorPos_; }
    TextCell cursorCell() const { return cursorCell_; }
    TextCell topLeft() const { return topLeft_; }
    TextCell extent() const { return extent_; }
    TextPos undoDeleted() const { return TextPos(undoStore_.size()); }
    TextPos undoInserted() const { return undoInserted_; }
    std::string selectedText() const { return text_.copy(selFrom_, selTo_ - selFrom_); }
    bool selectionNonEmpty() const { return selFrom_ != selTo_; }
    bool cursorOnScreen() const;

    ScrollBar* hBar;
    ScrollBar* vBar;
    PositionIndicator* posIndicator;
    bool ready = false;
    bool undoEnabled = true;
    bool changed = false;
    bool marking = false;
    bool overtype = false;
    bool autoIndent = false;
    // Edits are refused (with a beep): a text that could not be read
    // without loss is shown, never changed.
    bool readOnly = false;
    // Text plus undo store may not grow beyond this.
    TextPos textLimit = kMaxEditorText;

    // --- editing ---
    // Replaces the selection by `bytes` at the cursor (undo recorded when
    // enabled); false, with hook code 0 and nothing changed, when the text
    // would not fit.
    bool InsertBytes(std::string_view bytes, bool selectText);
    virtual bool InsertSelectionOf(TextEditor& source);
    void DeleteSelection() { InsertBytes({}, false); }
    void SelectRange(TextPos start, TextPos end, bool cursorAtStart);
    void MoveCursor(TextPos p, uint8_t selectMode);
    void DeleteSpan(TextPos from, TextPos to, bool deleteSelectionInstead);
    void UndoLastEdit();
    bool SearchText(std::string_view pattern, uint16_t options);
    void RunSearchReplace();
    void AskFind();
    void AskReplace();
    // Copies the selection to the clipboard; false when there is none to
    // copy to (no clipboard, or this editor is it).
    bool CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    // Empties the text: after loading, the store is filled and this resets
    // the cursor, the selection, the undo and the view.
    void ResetText();

    // --- the view ---
    void ScrollToCell(int64_t x, int64_t y);
    void KeepCursorVisible(bool centre);
    void HoldRedraw() { ++holdDepth_; }
    void ReleaseRedraw();
    void RequestRedraw(uint8_t bits);

    void draw() override;
    void handleEvent(Event& event) override;
    void setState(uint16_t mask, bool enable) override;
    void changeBounds(const Rect& bounds) override;
    // Entries 1 normal text, 2 selected text.
    const Palette& getPalette() const override;
    bool valid(uint16_t command) override;

    virtual bool ResizeBuffer(TextPos size);
    virtual void RefreshCommands();

  protected:
    // The store a loader fills before ResetText.
    TextStore& storeForLoading() { return text_; }
    TextNavigator nav() const { return TextNavigator(text_); }

  private:
    bool ReplaceSelection(std::string_view bytes, bool allowUndo, bool selectText);
    bool ApplyReplacement(std::string_view bytes, bool allowUndo, bool selectText);
    // Returns false for a command it does not know.
    bool PerformCommand(uint16_t command, uint8_t selectMode);
    void BreakLine();
    void TypeCharacter(uint8_t character, bool centre);
    void InsertPaste(std::string_view pasted, const std::vector<char32_t>& lacking);
    void TrackMouse(Event& event, uint8_t selectMode);
    void InsertBigLetters();
    void InsertFieldTemplate();
    void FlushRedraw();
    void FormatLine(DrawBuffer& line, TextPos lineStart) const;

    TextStore text_;
    TextPos capacity_ = 0;
    TextPos selFrom_ = 0, selTo_ = 0, cursorPos_ = 0;
    TextCell cursorCell_, topLeft_, extent_{256, 1};
    // Bytes deleted at the cursor since it last moved, in text order; and
    // the number inserted just before it.
    std::string undoStore_;
    TextPos undoInserted_ = 0;
    int holdDepth_ = 0;
    uint8_t pendingRedraw_ = 0;
    KeyPrefix keyPrefix_ = KeyPrefix::None;
};

// The editor used as clipboard, or nullptr.
TextEditor* ClipboardEditor();
void SetClipboardEditor(TextEditor* editor);

// Puts `text` on the clipboard as its selection, unless the clipboard is
// missing or is `caller`.
void PutOnClipboard(std::string_view text, const TextEditor* caller = nullptr);

}  // namespace vx
