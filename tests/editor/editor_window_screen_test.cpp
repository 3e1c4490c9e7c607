// Editor windows with the shell's real questions and dialogs on an 80 x 25
// screen: tiling and cascading, the save question, find with its options,
// replace all with confirmation and save-as onto an existing file.
#include "editor/editor_window.h"

#include <unistd.h>

#include <algorithm>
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
        SetEditorQueries(&EditorDialogQueries());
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

// Save as lets the user choose the name, for a named text and an untitled
// one alike: the name line is in sight, labelled, holding the current name
// (or the mask), and what is typed there is the name saved under.
TEST_F(EditorWindowScreen, SaveAsShowsTheNameLineAndSavesUnderTheTypedName) {
    const InScratchDirectory scratch(dir.path());
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "named" : "untitled");
        const std::string notes = dir.Write("notes.txt", "avant\r\n");
        const std::string copy = dir / (named ? "copie.txt" : "nouveau.txt");
        EditorWindow* w = named ? openWindow(notes) : openWindow({}, "avant\r\n");
        w->editor->InsertBytes("X", false);
        std::vector<std::string> shown;
        console.then([&] {
            Event e = Event::command(evCommand, cmEdSaveAs);
            w->handleEvent(e);
        });
        console.pause().then([&] { shown = console.rows(); });
        console.type(named ? "copie.txt" : "nouveau.txt").key(kb::Enter);
        run();
        // The name line's row: its label, and the name or mask it was preset with.
        const auto line = std::find_if(shown.begin(), shown.end(), [](const std::string& row) {
            return row.find("Nom") != std::string::npos;
        });
        ASSERT_NE(line, shown.end());
        EXPECT_NE((line + 1)->find(named ? "notes.txt" : "*.*"), std::string::npos) << *(line + 1);
        EXPECT_EQ(ReadWholeFile(copy), "Xavant\r\n");
        EXPECT_EQ(ReadWholeFile(notes), "avant\r\n");
        EXPECT_EQ(w->editor->fileName, copy);
        app.desktop()->destroy(w);
    }
}

// The boxes of a save that must not go ahead: a file another program changed
// since it was read (Annuler keeps it), and a name a neighbour planted (the
// reason is said).
TEST_F(EditorWindowScreen, ASaveOverAChangedOrPlantedFileAsksOrSaysWhy) {
    const std::string path = dir.Write("ext.txt", "lu\r\n");
    EditorWindow* w = openWindow(path);
    w->editor->InsertBytes("tape ", false);
    dir.Write("ext.txt", "changé ailleurs\r\n");
    const auto save = [&] {
        console.then([&] {
            Event e = Event::command(evCommand, cmEdSave);
            w->handleEvent(e);
        });
    };
    bool asked = false;
    save();
    console.then([&] { asked = screenHolds("disque") && screenHolds("ouverture"); }).key(kb::Esc);
    run();
    EXPECT_TRUE(asked);
    EXPECT_EQ(ReadWholeFile(path), "changé ailleurs\r\n");

    const std::string victim = dir.Write("victim.txt", "keep me");
    ::unlink(path.c_str());
    ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
    if (::lchown(path.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "needs root to plant a link";
    bool told = false;
    save();
    console.key(kb::Enter);  // the file is not the one read: save anyway
    console.then([&] { told = screenHolds("symbolique") && screenHolds("autre"); }).key(kb::Enter);
    run();
    EXPECT_TRUE(told);
    EXPECT_EQ(ReadWholeFile(victim), "keep me");
}

// A failed save says why; it names the copy of the previous text only when
// that text could not be put back in the file.
TEST_F(EditorWindowScreen, AFailedSaveSaysWhyAndWhereThePreviousTextIs) {
    const struct {
        SaveNotice notice;
        const char* shown;    // a word only this form of the box holds
        const char* missing;  // one it must not hold
    } cases[] = {
        {{"f.txt", "le disque est plein", ""}, "garde", "remis"},
        {{"f.txt", "le disque est plein", "/s/f.old"}, "/s/f.old", "garde "},
    };
    for (const auto& c : cases) {
        SaveNotice notice = c.notice;
        bool shown = false, missing = true;
        std::string dump;
        console.then([&] { EditorDialogQueries().ReportSaveFailed(notice, false); });
        console.then([&] {
            shown =
                screenHolds("criture de f.txt") && screenHolds("disque") && screenHolds(c.shown);
            missing = !screenHolds(c.missing);
            for (const std::string& row : console.rows()) dump += row + "\n";
        });
        console.key(kb::Enter);
        run();
        EXPECT_TRUE(shown) << c.shown << "\n" << dump;
        EXPECT_TRUE(missing) << c.missing;
    }
}

}  // namespace
}  // namespace vx
