/*
 * Resolves every accessor to one current environment, the installed one or a plain static one, so
 * the pool, queries, search settings, hooks and clipboard all switch together. Each installation
 * remembers the one it replaced, so nested installations must be destroyed in reverse order of
 * creation. A reference obtained here stays with the environment current at that call and does not
 * follow a later installation.
 */
#include "editor/editor_environment.h"

#include <utility>

#include "editor/editor_window.h"
#include "editor/text_editor.h"
#include "toolkit/commands.h"

namespace vx {
namespace {

EditorEnvironment* installed = nullptr;

EditorEnvironment& PlainEnvironment() {
    static EditorEnvironment plain;
    return plain;
}

}  // namespace

EditorEnvironment& CurrentEditorEnvironment() {
    return installed ? *installed : PlainEnvironment();
}

EditorEnvironmentInstallation::EditorEnvironmentInstallation(EditorEnvironment& environment)
    : previous_(installed) {
    installed = &environment;
}

EditorEnvironmentInstallation::~EditorEnvironmentInstallation() {
    installed = previous_;
}

BufferPool& EditorBufferPool() {
    return CurrentEditorEnvironment().pool;
}

EditorQueries& CurrentEditorQueries() {
    static EditorQueries plain;  // answers and shows nothing: no state
    EditorQueries* queries = CurrentEditorEnvironment().queries;
    return queries ? *queries : plain;
}

// With nothing installed, the pointer is stored in the plain environment and stays there until set
// again.
void SetEditorQueries(EditorQueries* queries) {
    CurrentEditorEnvironment().queries = queries;
}

SearchSettings& EditorSearchSettings() {
    return CurrentEditorEnvironment().search;
}

EditorWindowHooks& EditorWindowEvents() {
    return CurrentEditorEnvironment().windows;
}

EditorInsertDialogs& EditorDialogs() {
    return CurrentEditorEnvironment().inserts;
}

TextEditor* ClipboardEditor() {
    return CurrentEditorEnvironment().clipboard;
}

void SetClipboardEditor(TextEditor* editor) {
    CurrentEditorEnvironment().clipboard = editor;
}

}  // namespace vx
