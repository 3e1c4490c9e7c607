// An editor in a window over the whole desktop, as the shell's editor
// windows lay it out, on an in-memory 80 x 25 screen; a hook that records
// the editor's questions and answers from a script.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "editor/editor_query.h"
#include "editor/search_options.h"
#include "editor/text_editor.h"
#include "harness/screen_console.h"
#include "recording_editor_queries.h"
#include "toolkit/application.h"
#include "toolkit/desktop.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/window.h"

namespace vx::testing {

using test::Cells;

class EditorScreen : public ::testing::Test {
  protected:
    EditorScreen() : app(console) {
        app.setTimeSource(console.clock());
        app.initialize();
        EditorSearchSettings() = SearchSettings{};
        SetEditorQueries(&recorded);
    }
    ~EditorScreen() override {
        SetEditorQueries(nullptr);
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

    // The editor's questions, recorded and answered from a script.
    RecordingEditorQueries recorded;
    std::deque<uint16_t>& answers = recorded.answers;
    FindRecord& findRecord = recorded.findRecord;
    ReplaceRecord& replaceRecord = recorded.replaceRecord;
    std::vector<RecordedQuery>& queries = recorded.queries;

    test::ScreenConsole console;
    Application app;
    Window* window = nullptr;
    TextEditor* editor = nullptr;
};

}  // namespace vx::testing
