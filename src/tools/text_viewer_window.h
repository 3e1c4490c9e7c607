// The window of a text file opened for viewing only: over the whole desktop,
// titled with the name as given, numbered among the document windows (the
// editors' and the viewers' count, which it holds up while it lives),
// tileable. Esc (and F10 when it runs modally) closes it, unless it stops
// following the file; command 100 prints the file's lines.
#pragma once

#include <string>

#include "common/print_service.h"
#include "toolkit/window.h"
#include "tools/text_viewer.h"

namespace vx {

// What a viewer window is handed by the application.
struct TextViewerContext {
    PrintService& printer;
    // Shared with the editor windows; the application outlives its windows.
    int& documentWindowCount;
    ViewerSearchHost* search = nullptr;  // none: the viewer does not search
};

class TextViewerWindow : public Window {
  public:
    // Reads the file; `viewer->loaded` tells whether that worked (the
    // window's validity check answers it).
    TextViewerWindow(const Rect& bounds, const std::string& fileName, const HostPath& hostPath,
                     const TextViewerContext& context);
    ~TextViewerWindow() override;

    TextViewer* viewer = nullptr;

    std::string getTitle(int maxSize) override;
    // A key while the file is followed only stops following; else Esc
    // closes; command 100 prints, then goes on to the standard handling.
    void handleEvent(Event& event) override;

  private:
    TextViewerContext context_;
};

}  // namespace vx
