// What every editor of the process shares: the room their texts take, the
// queries the application's dialogs answer, the search settings kept
// between searches, the window and insert hooks, and the editor that serves
// as the clipboard. `main` makes one before the application and installs it
// for the application's lifetime, so that it outlives every editor window;
// with none installed (a test making editors alone) a plain one stands in,
// whose queries all answer cmCancel.
#pragma once

#include "editor/buffer_pool.h"
#include "editor/editor_hooks.h"
#include "editor/editor_query.h"
#include "editor/search_options.h"

namespace vx {

class TextEditor;

struct EditorEnvironment {
    BufferPool pool;
    EditorQueries* queries = nullptr;  // not owned; none: the plain answers
    SearchSettings search;
    EditorWindowHooks windows;
    EditorInsertDialogs inserts;
    TextEditor* clipboard = nullptr;
};

// The installed environment, or the plain stand-in.
EditorEnvironment& CurrentEditorEnvironment();

// Makes `environment` the current one until destroyed, then puts back the
// one it replaced.
class EditorEnvironmentInstallation {
  public:
    explicit EditorEnvironmentInstallation(EditorEnvironment& environment);
    ~EditorEnvironmentInstallation();
    EditorEnvironmentInstallation(const EditorEnvironmentInstallation&) = delete;
    EditorEnvironmentInstallation& operator=(const EditorEnvironmentInstallation&) = delete;

  private:
    EditorEnvironment* previous_;
};

}  // namespace vx
