// The editor windows in the shell: opening a file or an untitled text, the
// hidden clipboard window, and what the application learns when an editor
// closes (the menu file to reload, the window count).
#pragma once

#include <string>
#include <string_view>

#include "platform/path_resolver.h"

namespace vx {

class EditorWindow;
class ShellApp;

// Installs the query hook and the window hooks, and creates the hidden
// clipboard window (which does not count as a document window).
void InstallEditors(ShellApp& app);

struct EditorOpening {
    // Opens the read-only text viewer in place of an editor.
    bool viewOnly = false;
    // Runs the window modally, destroyed when it ends.
    bool modal = false;
    // Expands %G, %P and %NAME% references first (a .CMD line, the command
    // line); a verb's target has been expanded already.
    bool expandReferences = false;
};

// On an ending signal or a closed terminal: every modified text to a
// recovery file.
void SaveEditorRecovery();
// At start: offers to open the texts an earlier ending left, an editor
// window each. They stay listed until opened or refused.
void OfferRecoveredTexts();

// A name, perhaps with a trailing option and a line number; a name that
// names no file goes through the file dialog.
void OpenFileForEditing(std::string_view spec, const EditorOpening& how);
// A file chosen in a list: its name and its own host bytes.
void OpenPickedFileForEditing(const std::string& name, const HostPath& host);
// An untitled text (empty name) or the named file, over the whole desktop.
EditorWindow* OpenEditorWindow(const std::string& name, bool visible);

}  // namespace vx
