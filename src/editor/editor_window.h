// A document window holding one file editor, its two scroll bars and its
// position indicator; also the hidden window that serves as the clipboard.
#pragma once

#include <functional>
#include <string>

#include "editor/file_text_editor.h"
#include "toolkit/window.h"

namespace vx {

inline constexpr Point kEditorWindowMinSize{22, 6};

// What an editor window needs of the application, set once by it.
struct EditorWindowHooks {
    // The number of a new document window (the count after it grew).
    std::function<int()> windowOpened;
    // An editor of a document window is gone, with the file it held (CP437
    // name, host path; both empty for an untitled text).
    std::function<void(const std::string& fileName, const HostPath& hostPath)> editorClosed;
    // Command 100 on an editor window (printing).
    std::function<void(const FileTextEditor& editor)> print;
};
EditorWindowHooks& EditorWindowEvents();

class EditorWindow : public Window {
  public:
    // `fileName`: CP437 full path, or empty; `hostPath`: the file's real
    // bytes when known (a listed name shown with '?'), else resolved from it.
    EditorWindow(const Rect& bounds, std::string fileName, HostPath hostPath = {});
    ~EditorWindow() override;

    FileTextEditor* editor = nullptr;

    std::string getTitle(int maxSize) override;
    // The clipboard only hides.
    void close() override;
    void handleEvent(Event& event) override;
    void sizeLimits(Point& min, Point& max) override;
    bool isClipboard() const;
};

}  // namespace vx
