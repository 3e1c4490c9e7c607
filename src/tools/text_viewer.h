// The read-only view of a text file: its lines from a top-left line and
// column, TAB shown as 8 blanks, scrolled by the window's two scroll bars
// (which take the keys) and the mouse wheel. Positions and the extent are
// 64-bit; the bars, whose values are int, follow in proportion past
// kBarRange.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/file_watch.h"
#include "platform/path_resolver.h"
#include "toolkit/idle_work.h"
#include "toolkit/outside_watch.h"
#include "toolkit/view.h"
#include "tools/viewed_text.h"
#include "tools/viewer_search_host.h"
#include "tools/wait_box.h"

namespace vx {

class Program;
class ScrollBar;

inline constexpr int kBarRange = 1 << 30;

// A position of 0 ... `maxPosition` on a bar, and back; the ends map to the
// ends, so that a bar moved to its end shows the last line.
struct BarScale {
    uint64_t maxPosition = 0;
    int barMax() const;
    int valueOf(uint64_t position) const;
    uint64_t positionOf(int value) const;

  private:
    uint64_t step() const;
};

struct TextPoint {
    uint64_t x = 0;  // column
    uint64_t y = 0;  // line
    friend bool operator==(TextPoint, TextPoint) = default;
};

// A large file shows its first lines at once; the rest of its index is
// made in idle steps from the first frame on, with the vertical extent
// guessed from what was read. A move past the lines indexed so far waits
// for them in a box (Esc gives up the move).
//
// Ctrl+Q F (command 82) asks for a text and Ctrl+L (command 84) finds it
// again, forwards from the top line shown (or from after the match still
// on show), through the bytes however far they are indexed; the match is
// shown highlighted. F follows the file as it grows, its last lines in
// view, until a key: the program sleeps until the file changes. A file cut
// or replaced meanwhile is read again from its start, with a notice on a
// row of its own at the top until following stops.
class TextViewer : public View, private IdleWork, private OutsideWatch {
  public:
    // Opens the file and indexes its first part; when it cannot, says why
    // in a box and stays empty with `loaded` false. Without a search host
    // the viewer does not search.
    TextViewer(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar,
               std::string fileName, const HostPath& hostPath,
               ViewerSearchHost* searchHost = nullptr);

    std::string fileName;
    bool loaded = false;
    ScrollBar* hScrollBar;
    ScrollBar* vScrollBar;

    // The text's cell at the view's top-left, and the text's size: the
    // longest line's width and the number of lines.
    TextPoint delta() const { return delta_; }
    TextPoint limit() const { return limit_; }
    // Scrolls so that (x, y) is at the top-left, clamped to the text.
    void scrollTo(uint64_t x, uint64_t y);
    // Null when the file could not be read.
    const ViewedText* text() const { return text_.get(); }

    void draw() override;
    // Entries 1-5 map to the window's 6, 7, 8, 2 and 3; text is drawn with 4.
    const Palette& getPalette() const override;
    void handleEvent(Event& event) override;
    void changeBounds(const Rect& bounds) override;
    // The file could be read.
    bool valid(uint16_t command) override;
    ~TextViewer() override;

    // Indexes the whole text now (what prints it needs it whole).
    void finishIndex();

    // The match last found, while it is to be shown.
    const std::optional<ViewedText::Found>& match() const { return match_; }
    bool following() const { return following_; }
    // Drops the notice too.
    void stopFollowing();
    // Commands 82 and 84 are on while it is active, when it searches.
    void setState(uint16_t state, bool enable) override;

  private:
    void readFile(const HostPath& hostPath);
    TextPoint maxDelta() const;
    // The rows that show text: all but the notice's.
    int textRows() const;
    void syncBars();
    bool idleStep() override;
    // Takes the index as far as it has gone: the extent, the bars, and the
    // rows shown when they were past its end.
    void takeIndex();
    // Waits in a box until line `line` is indexed (UINT64_MAX: the whole
    // text); false when the user gave up.
    bool waitForLine(uint64_t line);

    // Looks for `sought` and shows the match, or says it is not there.
    void search(const ViewedText::Sought& sought);
    void askAndSearch();
    void searchAgain();

    void startFollowing();
    int watchedDescriptor() const override;
    std::optional<uint64_t> nextLook() const override;
    void lookNow() override;
    // Shows what was written since the last look, or reads the file again.
    void lookAtFile();
    // Opens the file again from its start; no change while its name names
    // nothing.
    void readAgain();
    void showEnd();
    // After a wait for the index, if need be; Esc there stops following.
    void showEndOnceIndexed();

    std::unique_ptr<ViewedText> text_;
    TextPoint delta_;
    TextPoint limit_;
    // Our own moves of the bars are not news to us.
    bool syncing_ = false;
    IdleWorkSlot idleIndex_{*this};
    WaitBox* waitBox_ = nullptr;
    uint64_t waitedLine_ = 0;

    HostPath hostPath_;
    ViewerSearchHost* searchHost_;
    std::optional<ViewedText::Found> match_;
    ViewedText::Sought matchSought_;
    bool quickPrefix_ = false;  // Ctrl+Q came: F finds

    bool following_ = false;
    bool looking_ = false;                // at the file, maybe waiting for its index
    Program* watcher_ = nullptr;          // the program that wakes us for the file's news
    std::optional<FileWatch> fileWatch_;  // made at the first F, kept for the viewer's life
    bool watching_ = false;               // the file, through fileWatch_
    uint64_t lastLook_ = 0;               // without a watch, looks follow each other on a timer
    std::string notice_;                  // CP437, on the top row while it is not empty
};

}  // namespace vx
