/*
 * Collects the changed texts of the editor windows on the desktop, writes each one out and
 * registers the resulting paths in a single call, so that a text that cannot be written is skipped
 * without stopping the others.
 */
#include "editor/editor_recovery.h"

#include "editor/editor_window.h"
#include "editor/text_file_io.h"
#include "platform/recovery_file.h"
#include "platform/state_directory.h"
#include "toolkit/group.h"

namespace vx {
namespace {

HostPath WriteText(const FileTextEditor& editor) {
    const ByteProducer produce = EncodedText(editor.text(), editor.format);
    // Beside the file first; an untitled text, or a directory that cannot
    // be written, goes to the state directory.
    if (!editor.hostPath.empty()) {
        HostPath written = WriteRecoveryFile(editor.hostPath.value, produce);
        if (!written.empty()) return written;
    }
    const HostPath state = UserStateDirectory();
    // An empty result means that nothing was written; the caller leaves such a text out of its
    // list.
    if (state.empty()) return {};
    const std::string& path = editor.hostPath.value;
    const size_t slash = path.find_last_of('/');
    // Only the last path component is kept: "/home/a/x.txt" gives "x.txt", and a path without a
    // slash is used whole.
    const std::string name = path.empty()                 ? "untitled"
                             : slash == std::string::npos ? path
                                                          : path.substr(slash + 1);
    return WriteRecoveryFile(state.value + "/" + name, produce);
}

}  // namespace

std::vector<HostPath> SaveRecoveryTexts(Group& desktop) {
    std::vector<HostPath> written;
    desktop.forEach([&written](View* view) {
        auto* window = dynamic_cast<EditorWindow*>(view);
        if (!window || window->isClipboard() || !window->editor || !window->editor->changed) return;
        HostPath file = WriteText(*window->editor);
        if (!file.empty()) written.push_back(std::move(file));
    });
    if (!written.empty()) RegisterRecoveryFiles(written);
    return written;
}

}  // namespace vx
