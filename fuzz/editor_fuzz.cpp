// Drives the editor with keys, pastes and searches over a text made from
// the input, and checks after every step that the text store and the
// editor's cursor bookkeeping agree with a plain copy of the text. A
// second mode drives the store alone against a std::string.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/editor_commands.h"
#include "editor/editor_query.h"
#include "editor/search_options.h"
#include "editor/text_editor.h"
#include "editor/text_navigation.h"
#include "fuzz_input.h"

namespace {

using vx::TextPos;

using vx::fuzz::Input;

void Check(bool condition) {
    if (!condition) std::abort();
}

// The callback returns true for each span, so the walk goes on to the end and the result is the
// whole text in order.
std::string Flat(const vx::TextStore& store) {
    std::string out;
    store.forEachSpan(0, [&](std::string_view span, TextPos) {
        out.append(span);
        return true;
    });
    return out;
}

// Compares the store's counts and lookups with a plain scan of `model`. `probe` is scaled to a
// position inside the text: 255 over 10 bytes gives 2550 / 256 = 9, so the end itself is never
// probed.
void CheckStore(const vx::TextStore& store, const std::string& model, uint8_t probe) {
    Check(store.size() == TextPos(model.size()));
    const TextPos pos = model.empty() ? 0 : TextPos(probe * model.size() / 256);
    Check(store.breaksBefore(pos) == std::count(model.begin(), model.begin() + pos, '\r'));
    Check(store.lineBreaks() == std::count(model.begin(), model.end(), '\r'));
    if (pos < TextPos(model.size())) Check(store.at(pos) == uint8_t(model[size_t(pos)]));
    // Break numbers count from 1, and 0 stands for the start of the text. With 3 breaks, probe 7
    // gives 1 + 7 % 3 = 2.
    const int64_t line = store.lineBreaks() == 0 ? 0 : 1 + probe % store.lineBreaks();
    TextPos after = 0;
    // `find` can't fail here, because the break count was matched against the model above and
    // `line` doesn't exceed it. In "a\rb\rc", break 2 moves `after` to 2, then to 4.
    for (int64_t n = line; n > 0;) after = TextPos(model.find('\r', size_t(after)) + 1), --n;
    Check(store.positionAfterBreak(line) == after);
}

// The model here is the editor's own text, so this proves that the bookkeeping fits the text, not
// that the edit was the right one.
void CheckEditor(const vx::TextEditor& editor, uint8_t probe) {
    const std::string text = Flat(editor.text());
    CheckStore(editor.text(), text, probe);
    const TextPos cursor = editor.cursorPos();
    Check(editor.selFrom() <= editor.selTo() && editor.selTo() <= editor.textLength());
    Check(cursor == editor.selFrom() || cursor == editor.selTo());
    Check(editor.cursorCell().y == std::count(text.begin(), text.begin() + cursor, '\r'));
    Check(editor.extent().y == editor.text().lineBreaks() + 1);
    // Deleted bytes held for undo count against the limit together with the text.
    Check(editor.textLength() + editor.undoDeleted() <= editor.textLimit);
    Check(editor.undoInserted() <= cursor);
    // The column, counted naively from the line's start.
    const vx::TextNavigator nav(editor.text());
    Check(editor.cursorCell().x == nav.ColumnOf(nav.StartOfLine(cursor), cursor));
}

void FuzzStore(Input& in) {
    vx::TextStore store;
    std::string model;
    while (!in.empty()) {
        const uint8_t op = in.byte();
        // Scaling by size + 1 lets an edit land at the very end, as long as the text has at most
        // 255 bytes. It never goes past the end, where the std::string calls would throw.
        const TextPos pos = model.empty() ? 0 : TextPos(in.byte() * (model.size() + 1) / 256);
        // Lengths up to a few leaves, so leaves split and join.
        const size_t length = size_t(in.byte()) * (op & 0x80 ? 1024 : 1);
        if (op % 3 == 0) {
            const std::string bytes = std::string(in.bytes(16)) + std::string(length, char(op));
            store.insert(pos, bytes);
            model.insert(size_t(pos), bytes);
        } else if (op % 3 == 1) {
            // `length` may run past the end. std::string then erases up to the end, and the store
            // must do the same.
            store.erase(pos, TextPos(length));
            model.erase(size_t(pos), length);
        } else {
            const std::string bytes(length, op & 1 ? '\r' : 'a');
            store.append(bytes);
            model += bytes;
        }
        CheckStore(store, model, in.byte());
    }
    // CheckStore compares the byte at a single position, so this is the comparison that covers the
    // whole content.
    Check(Flat(store) == model);
}

// Ops pick a key by index modulo the table's size, so adding or moving entries changes what an
// existing input replays.
constexpr uint16_t kKeys[] = {
    0x4B00, 0x4D00, 0x4800, 0x5000, 0x4700, 0x4F00, 0x4900, 0x5100, 0x8400, 0x7600, 0x7300,
    0x7400, 0x5200, 0x5300, 0x0E08, 0x1C0D, 0x0F09, 0x0001, 0x0003, 0x0004, 0x0005, 0x0006,
    0x0007, 0x000B, 0x000C, 0x000F, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0018,
    0x0019, 0x0500, 0x0700, 0x0400, 0x0600, 0x1E41, 0x3062, 0x2E63, 0x1559, 0x2368, 0x2B5C,
};

// The search settings are reached by reference and reset first, so that a run depends on its own
// input alone. The queries and the clipboard are registered as pointers to locals of this
// function.
void FuzzEditor(Input& in) {
    vx::SearchSettings& settings = vx::EditorSearchSettings();
    settings = {};
    settings.findText = std::string(in.bytes(in.byte() % 4));
    settings.replaceText = std::string(in.bytes(in.byte() % 6));
    settings.options = uint16_t(in.byte() & 0x0F) | vx::soDoReplace;
    // Every occurrence replaced, every other question declined.
    struct ReplaceAll final : vx::EditorQueries {
        uint16_t AskReplaceHere(vx::Point) override { return vx::cmYes; }
    } replaceAll;
    vx::SetEditorQueries(&replaceAll);
    vx::TextEditor clipboard(vx::Rect(0, 0, 10, 3), nullptr, nullptr, nullptr, vx::kMaxEditorText);
    clipboard.undoEnabled = false;
    vx::SetClipboardEditor(&clipboard);
    vx::TextEditor editor(vx::Rect(0, 0, 78, 21), nullptr, nullptr, nullptr, vx::kMaxEditorText);
    // The limit runs from 1 to 16321 bytes while the first insertion offers up to 1020, so a text
    // too big for its editor is tried too.
    editor.textLimit = 1 + in.byte() * 64;
    editor.autoIndent = (in.byte() & 1) != 0;
    editor.InsertBytes(in.bytes(in.byte() * 4), false);
    while (!in.empty()) {
        const uint8_t op = in.byte();
        vx::Event event;
        if (op < 200) {
            const uint16_t key = kKeys[op % std::size(kKeys)];
            event = vx::Event::key(key, uint8_t(in.byte() & 0x07));
        } else if (op < 230) {
            event.what = vx::evPaste;
            event.paste = std::string(in.bytes(in.byte() % 40));
        } else if (op < 245) {
            event = vx::Event::command(vx::evCommand, vx::cmEdSearchAgain);
        } else {
            // Drawing skips CheckEditor and takes no probe byte from the input.
            editor.draw();
            continue;
        }
        editor.handleEvent(event);
        CheckEditor(editor, in.byte());
    }
    // Both pointers must be cleared before `clipboard` and `replaceAll` go out of scope, or the
    // next run would start with dangling ones.
    vx::SetClipboardEditor(nullptr);
    vx::SetEditorQueries(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    Input in(data + 1, size - 1);
    // The first byte only selects the mode. An input of that byte alone still passes through the
    // setup, with zeros for every choice.
    if (data[0] & 1) {
        FuzzStore(in);
    } else {
        FuzzEditor(in);
    }
    return 0;
}
