// Editor windows with the shell's real questions and dialogs on an 80 x 25
// screen: tiling and cascading, the save question, find with its options,
// replace all with confirmation and save-as onto an existing file.
#include "editor/editor_window.h"

#include <unistd.h>

#include <cstdlib>

#include "common/shell_commands.h"
#include "editor/editor_commands.h"
#include "editor/editor_queries.h"
#include "editor_screen.h"
#include "harness/built_catalogue.h"
#include "harness/temp_dir.h"
#include "platform/keys.h"
#include "toolkit/history_list.h"

namespace vx {
namespace {

using testing::Cells;
using testing::ReadWholeFile;
using testing::TempDir;

// The texts of the boxes come from the catalogue the build made.
struct EditorWindowScreen : test::BuiltCatalogue<testing::EditorScreen> {
    EditorWindowScreen() {
        SetEditorQueryHook(ShowEditorQuery);
        EditorWindowEvents().windowOpened = [this] { return ++windows; };
        EditorWindowEvents().editorClosed = [this](const std::string&, const HostPath&) {
            --windows;
        };
    }
    ~EditorWindowScreen() override { EditorWindowEvents() = {}; }
    EditorWindow* openWindow(const std::string& name = {}, std::string_view text = {}) {
        auto* w = new EditorWindow(app.desktop()->getExtent(), name);
        if (!text.empty()) {
            w->editor->InsertBytes(text, false);
            w->editor->SelectRange(0, 0, false);
        }
        app.desktop()->insert(w);
        return w;
    }
    bool screenHolds(std::string_view text) const {
        for (const std::string& row : console.rows())
            if (row.find(text) != std::string::npos) return true;
        return false;
    }

    int windows = 0;
    TempDir dir;
};

// A help link to a text file brings the window that shows it to the front:
// the window answers for its own file, not for a name that holds another.
TEST_F(EditorWindowScreen, AWindowAnswersTheSearchForItsFileOnly) {
    const std::string data = dir.Write("DATA.TXT", "x\r\n");
    const std::string other = dir.Write("A.TXT", "y\r\n");
    EditorWindow* window = openWindow(data);
    const HostPath same(data), inside(other);
    EXPECT_EQ(broadcast(app.desktop(), cmFindWindowByName, const_cast<HostPath*>(&same)), window);
    EXPECT_EQ(broadcast(app.desktop(), cmFindWindowByName, const_cast<HostPath*>(&inside)),
              nullptr);
}

TEST_F(EditorWindowScreen, TwoWindowsTileAndCascade) {
    EditorWindow* first = openWindow();
    EditorWindow* second = openWindow();
    EXPECT_EQ(first->number, 1);
    EXPECT_EQ(second->number, 2);
    const Rect desk = app.desktop()->getExtent();
    app.desktop()->tile(desk);
    run();
    const Rect a = first->getBounds(), b = second->getBounds();
    Rect overlap = a;
    overlap.intersect(b);
    EXPECT_TRUE(overlap.size().x <= 0 || overlap.size().y <= 0);
    EXPECT_EQ(a.size().x * a.size().y + b.size().x * b.size().y, desk.size().x * desk.size().y);
    EXPECT_TRUE(screenHolds("Sans titre"));

    app.desktop()->cascade(desk);
    run();
    // The one in front is one cell down and right of the one behind.
    const Rect front = second->getBounds(), back = first->getBounds();
    EXPECT_EQ(front.a.x - back.a.x, 1);
    EXPECT_EQ(front.a.y - back.a.y, 1);
    EXPECT_EQ(front.b, desk.b);
}

TEST_F(EditorWindowScreen, ClosingAModifiedTextAsksAndCancelKeepsIt) {
    EditorWindow* w = openWindow();
    w->editor->InsertBytes("brouillon", false);
    bool asked = false;
    console.key(kb::Esc).then([&] { asked = screenHolds("Sauve ce fichier sans titre?"); });
    console.key(kb::Esc);  // Annule
    run();
    EXPECT_TRUE(asked);
    EXPECT_EQ(windows, 1);
    EXPECT_TRUE(w->editor->changed);

    console.key(kb::Esc).then([&] { asked = screenHolds("Sauve ce fichier sans titre?"); });
    console.type("n");  // Non: the text is dropped, the window closes
    run();
    EXPECT_TRUE(asked);
    EXPECT_EQ(windows, 0);
}

TEST_F(EditorWindowScreen, FindWithOptionsFindsOnlyTheExactWholeWord) {
    EditorWindow* w = openWindow({}, "alphabet Alpha alpha");
    bool shown = false;
    console.key(kb::CtrlLetter('Q')).type("F").then([&] {
        shown = screenHolds("Recherche de texte") && screenHolds("Capitalisation");
    });
    // The text, then both check boxes (case, whole words), then OK.
    console.type("alpha").key(kb::Tab).type(" ").key(kb::Down).type(" ").key(kb::Enter);
    run();
    EXPECT_TRUE(shown);
    EXPECT_EQ(w->editor->selFrom(), 15);
    EXPECT_EQ(w->editor->selTo(), 20);
    EXPECT_EQ(EditorSearchSettings().findText, "alpha");
    EXPECT_EQ(EditorSearchSettings().options & (soCaseSensitive | soWholeWords),
              soCaseSensitive | soWholeWords);
}

TEST_F(EditorWindowScreen, ReplaceAllWithConfirmationAsksForEachOccurrence) {
    EditorWindow* w = openWindow({}, "un chat, un chien, un chat");
    int prompts = 0;
    const auto countPrompt = [&] { prompts += screenHolds("Remplace cette occurence?") ? 1 : 0; };
    console.key(kb::CtrlLetter('Q')).type("A");
    // Find "chat", replacement "lion"; confirm each is on by default; tick replace all.
    console.type("chat").key(kb::Tab).type("lion").key(kb::Tab);
    console.key(kb::Down).key(kb::Down).key(kb::Down).type(" ").key(kb::Enter);
    console.then(countPrompt).type("o");  // Oui
    console.then(countPrompt).type("n");  // Non
    run();
    EXPECT_EQ(prompts, 2);
    EXPECT_EQ(w->editor->text().copy(0, w->editor->textLength()), "un lion, un chien, un chat");
}

// Enter from the line itself records the texts in the find and replace
// history lists.
TEST_F(EditorWindowScreen, EnterRecordsTheSearchAndReplaceTexts) {
    HistoryClearAll();
    openWindow({}, "un chat");
    console.key(kb::CtrlLetter('Q')).type("F").type("chat").key(kb::Enter);
    console.key(kb::CtrlLetter('Q')).type("A").type("un").key(kb::Tab).type("le");
    console.key(kb::Enter).type("o");
    run();
    EXPECT_EQ(HistoryEntries(kFindHistory), (std::vector<std::string>{"un", "chat"}));
    EXPECT_EQ(HistoryEntries(kReplaceHistory), (std::vector<std::string>{"le"}));
}

// The hidden clipboard holds what was copied, changed or not: clearing the
// desktop or quitting never asks about it, and closing it only hides it.
TEST_F(EditorWindowScreen, TheClipboardNeverAsksAndOnlyHides) {
    EditorWindow* clipboard = openWindow();
    SetClipboardEditor(clipboard->editor);
    clipboard->hide();
    PutOnClipboard("copié");
    clipboard->editor->changed = true;
    EXPECT_TRUE(app.desktop()->valid(cmClose));
    EXPECT_TRUE(app.desktop()->valid(cmQuit));
    clipboard->show();
    clipboard->close();
    EXPECT_EQ(clipboard->owner(), app.desktop());
    EXPECT_FALSE(clipboard->getState(sfVisible));
    EXPECT_EQ(clipboard->getTitle(80), "Presse papier");
}

// The file dialog lists the current directory: the scratch one, so that
// nothing the test types can reach another file.
struct InScratchDirectory {
    explicit InScratchDirectory(const std::string& path) : previous(getcwd(nullptr, 0)) {
        EXPECT_EQ(chdir(path.c_str()), 0);
    }
    ~InScratchDirectory() {
        EXPECT_EQ(chdir(previous), 0);
        free(previous);
    }
    char* previous;
};

TEST_F(EditorWindowScreen, SaveAsOntoAnExistingFileAsksAndNoKeepsBoth) {
    const std::string other = dir.Write("autre.txt", "garde");
    const InScratchDirectory scratch(dir.path());
    EditorWindow* w = openWindow({}, "texte");
    w->editor->changed = true;
    bool asked = false;
    // Ctrl+F9 is the shell's key; the command reaches the editor the same way.
    console.then([&] {
        Event e = Event::command(evCommand, cmEdSaveAs);
        w->handleEvent(e);
    });
    console.key(kb::AltLetter('N')).type(other).key(kb::Enter);
    console.then([&] { asked = screenHolds("existe d"); }).key(kb::Esc);  // Annule
    run();
    EXPECT_TRUE(asked);
    EXPECT_EQ(ReadWholeFile(other), "garde");
    EXPECT_EQ(w->editor->fileName, "");

    console.then([&] {
        Event e = Event::command(evCommand, cmEdSaveAs);
        w->handleEvent(e);
    });
    console.key(kb::AltLetter('N')).type(other).key(kb::Enter).key(kb::Enter);  // OK replaces it
    run();
    EXPECT_EQ(ReadWholeFile(other), "texte");
    EXPECT_EQ(w->editor->fileName, other);
}

}  // namespace
}  // namespace vx
