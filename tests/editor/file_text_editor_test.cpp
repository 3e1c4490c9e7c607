#include "editor/file_text_editor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "editor_screen.h"
#include "harness/host_overrides.h"
#include "harness/small_filesystem.h"
#include "harness/temp_dir.h"
#include "platform/keys.h"

namespace vx {
namespace {

using testing::Cells;
using testing::EditorScreen;
using testing::ReadWholeFile;
using testing::TempDir;

struct FileEditorTest : EditorScreen {
    FileTextEditor* openFile(const std::string& path, BufferPool& pool = EditorBufferPool()) {
        auto* e = new FileTextEditor(Rect(1, 1, 79, 22), nullptr, nullptr, nullptr, path,
                                     HostPath{}, pool);
        fileEditor.reset(e);
        return e;
    }
    // In a window on the desktop, as the shell opens files; `beforeShown`
    // looks at it before the window is inserted.
    FileTextEditor* openInWindow(const std::string& path,
                                 const std::function<void(FileTextEditor&)>& beforeShown = {}) {
        Rect inner = app.desktop()->getExtent();
        auto* w = new Window(inner, "Essai", 1);
        inner = w->getExtent();
        inner.grow(-1, -1);
        auto* e = new FileTextEditor(inner, nullptr, nullptr, nullptr, path);
        w->insert(e);
        if (beforeShown) beforeShown(*e);
        app.desktop()->insert(w);
        return e;
    }
    std::unique_ptr<FileTextEditor> fileEditor;
    TempDir dir;
    testing::ScopedHostCharset charset{HostCharset::Utf8};
};

TEST_F(FileEditorTest, SaveKeepsTheEncodingAndLineEndsAndTheOldTextAsBak) {
    const std::string path = dir.Write("notes.txt", "caf\xC3\xA9\nfin\n");
    FileTextEditor* e = openFile(path);
    ASSERT_TRUE(e->valid(cmValid));
    // Offsets count bytes of the text in memory, which is CP437 with one byte per character, so 3
    // lies between "caf" and the é. On saving, both 0x82 bytes turn back into C3 A9 and the line
    // ends into a bare LF.
    e->SelectRange(3, 3, false);
    e->InsertBytes("\x82", false);  // é typed after "caf"
    EXPECT_TRUE(e->changed);
    ASSERT_TRUE(e->SaveText());
    EXPECT_FALSE(e->changed);
    EXPECT_EQ(ReadWholeFile(path), "caf\xC3\xA9\xC3\xA9\nfin\n");
    EXPECT_EQ(ReadWholeFile(dir / "notes.BAK"), "caf\xC3\xA9\nfin\n");
    EXPECT_TRUE(queries.empty());
}

TEST_F(FileEditorTest, AMissingFileGivesAnEmptyTextSavedUnderItsNameWithCrLf) {
    FileTextEditor* e = openFile(dir / "nouveau.txt");
    ASSERT_TRUE(e->valid(cmValid));
    e->InsertBytes("a\r\nb", false);
    ASSERT_TRUE(e->SaveText());
    EXPECT_EQ(ReadWholeFile(dir / "nouveau.txt"), "a\r\nb");
}

TEST_F(FileEditorTest, LackingCharactersOpenReadOnlyAndNothingIsLost) {
    const std::string file = "la \xE2\x99\xAA note\n";
    const std::string path = dir.Write("chant.txt", file);
    FileTextEditor* e = openFile(path);
    ASSERT_TRUE(e->valid(cmValid));
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].code, edReadOnlyLacking);
    EXPECT_EQ(queries[0].text, "U+266A");
    EXPECT_FALSE(e->InsertBytes("x", false));
    EXPECT_FALSE(e->SaveText());
    EXPECT_EQ(queries.back().code, edSaveReadOnly);
    EXPECT_EQ(ReadWholeFile(path), file);
}

TEST_F(FileEditorTest, FilesThatCannotBeOpenedAreReportedAndTheEditorIsInvalid) {
    const std::string fifo = dir / "fifo";
    // A blocking open of a FIFO that has no writer waits for one, so an editor that opened it like
    // a plain file would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::string, uint16_t> cases[] = {
        {fifo, edNotRegularFile},
        {dir.MakeDir("sub"), edNotRegularFile},
    };
    for (const auto& [path, code] : cases) {
        queries.clear();
        EXPECT_FALSE(openFile(path)->valid(cmValid));
        ASSERT_EQ(queries.size(), 1u);
        EXPECT_EQ(queries[0].code, code);
    }
}

TEST_F(FileEditorTest, ATextBeyondTheLimitOrThePoolIsRefusedWithTheMemoryMessage) {
    const std::string path = dir.Write("gros.txt", std::string(100000, 'a'));
    BufferPool small(64 * 1024);
    EXPECT_FALSE(openFile(path, small)->valid(cmValid));
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].code, edOutOfMemory);
    EXPECT_EQ(small.reserved(), 0u);
}

TEST_F(FileEditorTest, APoolGrowthThatDoesNotFitLeavesTextSelectionAndUndo) {
    const std::string path = dir.Write("f.txt", std::string(8000, 'a'));
    BufferPool pool(8192);
    FileTextEditor* e = openFile(path, pool);
    ASSERT_TRUE(e->valid(cmValid));
    e->SelectRange(10, 20, false);
    e->InsertBytes("bb", false);  // fits: 8000 - 10 + 2 + 10 held for undo
    const TextPos undoDeleted = e->undoDeleted();
    // The pool already holds 7992 bytes of text and 10 for undo, 8002 in all; 300 more make 8302,
    // over its 8192. The refusal must come before anything is altered, so the cursor stays at 12,
    // just after "bb", and undo still restores the 8000 bytes.
    EXPECT_FALSE(e->InsertBytes(std::string(300, 'c'), false));
    EXPECT_EQ(e->textLength(), 7992);
    EXPECT_EQ(e->undoDeleted(), undoDeleted);
    EXPECT_EQ(e->cursorPos(), 12);
    EXPECT_EQ(queries.back().code, edOutOfMemory);
    e->UndoLastEdit();
    EXPECT_EQ(e->text().copy(0, e->textLength()), std::string(8000, 'a'));
}

TEST_F(FileEditorTest, ClosingAChangedTextAsksAndObeysTheAnswer) {
    const std::string path = dir.Write("f.txt", "x");
    FileTextEditor* e = openFile(path);
    EXPECT_TRUE(e->valid(cmClose));  // unchanged: no question
    e->InsertBytes("y", false);
    // The first close takes cmCancel and is refused; the second takes cmNo and goes ahead without
    // writing, so the file still holds "x".
    answers = {cmCancel, cmNo};
    EXPECT_FALSE(e->valid(cmClose));
    EXPECT_TRUE(e->valid(cmClose));
    EXPECT_EQ(queries[0].code, edSaveModify);
    EXPECT_EQ(queries[0].text, path);
    EXPECT_EQ(ReadWholeFile(path), "x");
}

TEST_F(FileEditorTest, SaveAsAsksBeforeReplacingAnExistingFile) {
    const std::string other = dir.Write("autre.txt", "garde");
    FileTextEditor* e = openFile("");
    e->InsertBytes("texte", false);
    recorded.saveAsName = other;
    recorded.answerFor = [](uint16_t code) -> uint16_t {
        return code == edSaveAs ? cmOK : cmCancel;
    };
    EXPECT_FALSE(e->SaveText());
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_EQ(queries[1].code, edConfirmOverwrite);
    EXPECT_EQ(ReadWholeFile(other), "garde");
    // Declined: the text keeps no name, so the next save asks again.
    EXPECT_EQ(e->fileName, "");
    EXPECT_FALSE(e->SaveText());
    EXPECT_EQ(queries.size(), 4u);
    EXPECT_EQ(ReadWholeFile(other), "garde");

    recorded.answerFor = [](uint16_t) -> uint16_t { return cmOK; };
    EXPECT_TRUE(e->SaveText());
    EXPECT_EQ(e->fileName, other);
    EXPECT_EQ(ReadWholeFile(other), "texte");
}

TEST_F(FileEditorTest, AReadOnlyTextRefusesSaveAsBeforeAskingForAName) {
    const std::string path = dir.Write("garde.txt", "garde");
    FileTextEditor* e = openFile(path);
    e->readOnly = true;
    EXPECT_FALSE(e->SaveTextAs());
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].code, edSaveReadOnly);
}

// A large file shows its first screen before it is read whole; the rest
// follows at once, and a late byte that settles the encoding is honoured.
TEST_F(FileEditorTest, ALargeFileIsReadWholeRightAfterItsFirstScreen) {
    std::string file = "caf\xC3\xA9\n";
    while (file.size() < (size_t(5) << 20)) file += "ligne de texte\n";
    file += "\xFF\n";  // not UTF-8 after all
    const std::string path = dir.Write("gros.txt", file);
    FileTextEditor* e = openInWindow(path, [](FileTextEditor& loading) {
        EXPECT_TRUE(loading.loading());
        EXPECT_EQ(loading.text().copy(0, 4), "caf\x82");  // read as UTF-8 so far
    });
    std::string firstScreen;
    console.then([&] { firstScreen = console.row(2); });
    // Idle passes only, no key: the rest is read a step at a time, and the
    // program never sleeps while a step is left.
    for (int pass = 0; pass < 100; ++pass) console.pause();
    run();
    EXPECT_EQ(Cells(firstScreen, 1, 7), "café  ");
    EXPECT_FALSE(e->loading());
    EXPECT_EQ(e->text().copy(0, 6), "caf\xC3\xA9\r");
    EXPECT_EQ(e->format.encoding, FileEncoding::Cp437);
    EXPECT_EQ(Cells(console.row(2), 1, 7), "caf├⌐ ");
    ASSERT_TRUE(e->SaveText());
    EXPECT_TRUE(ReadWholeFile(path) == file);
}

// While the rest is read, what does not need the whole text is handled on
// the part read, between steps: cursor moves well inside it and commands
// for others; an edit first reads the rest.
TEST_F(FileEditorTest, DuringTheLoadOnlyWhatNeedsTheWholeTextWaitsForIt) {
    std::string file;
    while (file.size() < (size_t(9) << 20)) file += "ligne de texte\n";
    const std::string path = dir.Write("gros.txt", file);
    FileTextEditor* e = openInWindow(path);
    struct Seen {
        bool loading;
        int64_t line;
    };
    std::vector<Seen> seen;
    const auto look = [&] { seen.push_back({e->loading(), e->cursorCell().y}); };
    console.pause().then(look);
    console.key(kb::PgDn).then(look);
    console.key(kb::Down).then(look);
    console
        .then([&] {
            Event tile = Event::command(evCommand, cmTile, nullptr);
            app.handleEvent(tile);
        })
        .then(look);
    console.type("x").then(look);
    run();
    ASSERT_EQ(seen.size(), 5u);
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(seen[size_t(k)].loading) << k;
    EXPECT_EQ(seen[2].line, seen[1].line + 1);
    EXPECT_FALSE(seen[4].loading);
    EXPECT_EQ(e->cursorCell().y, seen[3].line);  // the moves survive the end of the load
    // Whole, with CR LF in memory, and the x typed.
    EXPECT_EQ(e->textLength(), TextPos(file.size() + file.size() / 15 + 1));
}

TEST_F(FileEditorTest, ALargeFileThatDoesNotFitInThePoolEndsEmptyAndReadOnly) {
    const std::string path = dir.Write("gros.txt", std::string(size_t(6) << 20, 'a'));
    BufferPool pool(size_t(5) << 20);
    FileTextEditor* e = openFile(path, pool);
    ASSERT_TRUE(e->loading());
    // The editor is in no window and the application isn't running, so no idle time comes and the
    // rest has to be read by this call. The 6 MiB text outgrows the 5 MiB pool only here, after
    // loading has begun.
    e->FinishLoading();
    EXPECT_TRUE(e->readOnly);
    EXPECT_EQ(e->textLength(), 0);
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].code, edOutOfMemory);
    // Read-only is what protects the file: without it, saving the emptied text would replace 6 MiB
    // with nothing.
    EXPECT_FALSE(e->SaveText());
    EXPECT_EQ(ReadWholeFile(path).size(), size_t(6) << 20);
}

// Another program changed the file after it was read: a save asks first,
// and a Save as onto the loaded file itself asks too; after a save the file
// as written is the one compared.
TEST_F(FileEditorTest, AFileChangedOnDiskIsOverwrittenOnlyWhenTheUserSaysSo) {
    const std::string path = dir.Write("ext.txt", "lu\r\n");
    FileTextEditor* e = openFile(path);
    ASSERT_TRUE(e->valid(cmValid));
    e->InsertBytes("tape ", false);
    dir.Write("ext.txt", "changé par un autre programme\r\n");

    answers = {cmCancel};
    EXPECT_FALSE(e->SaveText());
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].code, edChangedOnDisk);
    EXPECT_EQ(queries[0].text, path);
    EXPECT_EQ(ReadWholeFile(path), "changé par un autre programme\r\n");
    EXPECT_TRUE(e->changed);

    answers = {cmOK, cmCancel};  // replace it, then keep the other version
    recorded.saveAsName = path;
    recorded.answerFor = [this](uint16_t code) -> uint16_t {
        if (code == edSaveAs || answers.empty()) return cmOK;
        const uint16_t a = answers.front();
        answers.pop_front();
        return a;
    };
    queries.clear();
    EXPECT_FALSE(e->SaveTextAs());
    ASSERT_EQ(queries.size(), 3u);
    EXPECT_EQ(queries[1].code, edConfirmOverwrite);
    EXPECT_EQ(queries[2].code, edChangedOnDisk);
    EXPECT_EQ(ReadWholeFile(path), "changé par un autre programme\r\n");

    answers = {cmYes};
    queries.clear();
    EXPECT_TRUE(e->SaveText());
    EXPECT_EQ(ReadWholeFile(path), "tape lu\r\n");
    e->InsertBytes("x", false);
    queries.clear();
    EXPECT_TRUE(e->SaveText());  // its own save changed nothing behind it
    EXPECT_TRUE(queries.empty());
}

// The disk is too full for the new text of a file with a second name (so
// written in place): the file keeps its text, and the message says why.
TEST_F(FileEditorTest, ASaveOnAFullDiskLeavesTheFileWholeAndSaysWhy) {
    testing::SmallFilesystem disk(512);
    if (!disk.mounted()) GTEST_SKIP() << disk.reason();
    const std::string old = std::string(8000, 'a') + "\r\n";
    const std::string path = disk.dir().Write("f.txt", old);
    ASSERT_EQ(::link(path.c_str(), (disk.dir() / "g.txt").c_str()), 0);
    disk.Fill(64);
    FileTextEditor* e = openFile(path);
    ASSERT_TRUE(e->valid(cmValid));
    e->InsertBytes(std::string(300000, 'n'), false);
    EXPECT_FALSE(e->SaveText());
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].code, edWriteError);
    EXPECT_EQ(queries[0].text, "le disque est plein");
    EXPECT_TRUE(ReadWholeFile(path) == old) << "the file lost its text";
    EXPECT_TRUE(e->changed);
}

}  // namespace
}  // namespace vx
