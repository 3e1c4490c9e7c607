// The editor bound to a file: its text grows and shrinks in the editors'
// buffer pool, is loaded from the file and saved back in the encoding and
// line ends it was read in, with a .BAK of the previous text.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "editor/buffer_pool.h"
#include "editor/text_codec.h"
#include "editor/text_editor.h"
#include "platform/file_identity.h"
#include "platform/path_resolver.h"
#include "toolkit/idle_work.h"

namespace vx {

class TextLoader;

// A large file is read in two stages: enough for the first screen at
// construction, the rest in idle steps from the moment that screen has been
// drawn, or at once when anything needs the whole text (a key other than a
// cursor move well inside the part read, a click, a paste, an editor
// command, a save, the close question of a changed text, or a caller of
// FinishLoading, such as one that goes to a line number).
class FileTextEditor : public TextEditor, private IdleWork {
  public:
    // `fileName`: CP437, a full path, or empty for an untitled text. A named
    // editor loads the file at once; `ready` says whether that worked.
    // `hostPath`: the file's own bytes when the caller knows them (a listed
    // name shown with '?'); empty: resolved from the name.
    FileTextEditor(const Rect& bounds, ScrollBar* hBar, ScrollBar* vBar,
                   PositionIndicator* indicator, std::string fileName, HostPath hostPath = {},
                   BufferPool& pool = EditorBufferPool());

    std::string fileName;
    // Where the text is read from and written to, never re-derived from a
    // shown name; empty for an untitled text.
    HostPath hostPath;
    // How the file was read, and so how it is written.
    FileFormat format;

    // Reads the file; a file that does not exist gives an empty text that
    // will be saved under the name. False after a failure (reported).
    bool LoadText();
    // Reads the rest of a file still being loaded. A failure now (too large
    // for the pool, a read error) is reported and leaves an empty read-only
    // text, so that an incomplete one can never be saved over the file.
    void FinishLoading();
    bool loading() const { return loader_ != nullptr; }
    bool SaveText();
    bool SaveTextAs();
    bool WriteText();

    bool ResizeBuffer(TextPos size) override;
    void RefreshCommands() override;
    void handleEvent(Event& event) override;
    // cmValid: whether the file loaded. Closing a changed text asks first.
    bool valid(uint16_t command) override;
    void draw() override;
    ~FileTextEditor() override;

  private:
    // What a finished load means for the editor; false for a failure.
    bool TakeLoadResult();
    // False when another program changed the file since it was read or
    // saved and the user chose to keep its version.
    bool MayOverwrite();
    bool idleStep() override;
    bool NeedsWholeText(const Event& event) const;

    // The file as it was read or last saved; nullopt: there was none.
    std::optional<FileIdentity> onDisk_;
    BufferPool::Reservation reservation_;
    std::unique_ptr<TextLoader> loader_;
    IdleWorkSlot idleLoad_{*this};
};

}  // namespace vx
