// An editor in a window over the whole desktop, as the shell's editor
// windows lay it out, on an in-memory 80 x 25 screen; a hook that records
// the editor's queries and answers from a script.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "editor/editor_query.h"
#include "editor/search_options.h"
#include "editor/text_editor.h"
#include "harness/screen_console.h"
#include "toolkit/application.h"
#include "toolkit/desktop.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/window.h"

namespace vx::testing {

using test::Cells;

struct RecordedQuery {
    uint16_t code;
    std::string text;  // the file name or searched text, when there is one
};

class EditorScreen : public ::testing::Test {
  protected:
    EditorScreen() : app(console) {
        app.setTimeSource(console.clock());
        app.initialize();
        EditorSearchSettings() = SearchSettings{};
        SetEditorQueryHook(
            [this](uint16_t code, void* argument) { return answer(code, argument); });
    }
    ~EditorScreen() override {
        SetEditorQueryHook({});
        SetClipboardEditor(nullptr);
    }

    // A window with a plain editor of `room` bytes holding `text`.
    TextEditor* open(std::string_view text = {}, TextPos room = kMaxEditorText) {
        const Rect bounds = app.desktop()->getExtent();
        window = new Window(bounds, "Essai", 1);
        const Point s = bounds.size();
        auto* h = new ScrollBar(Rect(18, s.y - 1, s.x - 2, s.y));
        auto* v = new ScrollBar(Rect(s.x - 1, 1, s.x, s.y - 1));
        auto* indicator = new PositionIndicator(Rect(2, s.y - 1, 16, s.y));
        for (View* view :
             {static_cast<View*>(h), static_cast<View*>(v), static_cast<View*>(indicator)}) {
            view->hide();
            window->insert(view);
        }
        Rect inner = window->getExtent();
        inner.grow(-1, -1);
        editor = new TextEditor(inner, h, v, indicator, room);
        window->insert(editor);
        app.desktop()->insert(window);
        if (!text.empty()) {
            editor->InsertBytes(text, false);
            editor->SelectRange(0, 0, false);
            editor->changed = false;
        }
        return editor;
    }

    // Screen rows of the text (the window's inside starts at screen row 2).
    std::string textRow(int line) const { return Cells(console.row(2 + line), 1, 79); }
    std::string content() const { return editor->text().copy(0, editor->textLength()); }
    void run() { app.run(); }

    // Answers in order; cmCancel once they run out. Find and replace
    // records are answered with `findRecord` / `replaceRecord`.
    std::deque<uint16_t> answers;
    FindRecord findRecord;
    ReplaceRecord replaceRecord;
    std::vector<RecordedQuery> queries;

    test::ScreenConsole console;
    Application app;
    Window* window = nullptr;
    TextEditor* editor = nullptr;

  private:
    uint16_t answer(uint16_t code, void* argument) {
        RecordedQuery q{code, {}};
        if (code == edWriteError || code == edCreateError) {
            const auto& notice = *static_cast<SaveNotice*>(argument);
            q.text = notice.reason + (notice.oldTextCopy.empty() ? "" : " | " + notice.oldTextCopy);
        } else if (code == edSearchFailed || code == edChangedOnDisk ||
                   (code >= edReadError && code <= edSaveAs)) {
            q.text = *static_cast<std::string*>(argument);
        }
        if (code == edFind) *static_cast<FindRecord*>(argument) = findRecord;
        if (code == edReplace) *static_cast<ReplaceRecord*>(argument) = replaceRecord;
        if (code == edReadOnlyLacking || code == edNotRegularFile)
            q.text = static_cast<LoadNotice*>(argument)->detail;
        queries.push_back(q);
        if (code == edFind || code == edReplace) return cmOK;
        if (answers.empty()) return cmCancel;
        const uint16_t a = answers.front();
        answers.pop_front();
        return a;
    }
};

}  // namespace vx::testing
