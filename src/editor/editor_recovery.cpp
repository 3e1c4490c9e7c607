/*
 * Walks the desktop's views, writes the text of each changed document editor to a recovery file
 * and collects the paths. WriteText tries up to two places and returns an empty path when neither
 * worked, in which case that text is left out and the walk goes on.
 */
#include "editor/editor_recovery.h"

#include "editor/editor_window.h"
#include "platform/recovery_file.h"
#include "toolkit/group.h"

namespace vx {
namespace {

HostPath WriteText(const FileTextEditor& editor) {
    const ByteProducer produce = [&editor](const ByteSink& write) {
        int error = 0;
        // The first nonzero result of the sink stops the walk and becomes the producer's own
        // result.
        editor.text().forEachSpan(0, [&](std::string_view span, TextPos) {
            error = write(span);
            return error == 0;
        });
        return error;
    };
    // Beside the file first; an untitled text, or a directory that cannot
    // be written, goes to the state directory.
    if (!editor.hostPath.empty()) {
        HostPath written = WriteRecoveryFile(editor.hostPath.value, produce);
        if (!written.empty()) return written;
    }
    const HostPath state = UserStateDirectory();
    if (state.empty()) return {};
    const std::string& path = editor.hostPath.value;
    const size_t slash = path.find_last_of('/');
    // "/home/A.TXT" gives "A.TXT"; a path without a slash is used whole.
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
        if (file.empty()) return;
        // Registered before the move below empties `file`.
        RegisterRecoveryFile(file);
        written.push_back(std::move(file));
    });
    return written;
}

}  // namespace vx
