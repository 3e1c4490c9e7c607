// A document window holding one file editor, its two scroll bars and its
// position indicator; also the hidden window that serves as the clipboard.
#pragma once

#include <string>

#include "editor/editor_hooks.h"
#include "editor/file_text_editor.h"
#include "toolkit/window.h"

namespace vx {

inline constexpr Point kEditorWindowMinSize{22, 6};

// The hooks of the current editor environment (editor_environment.h).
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
