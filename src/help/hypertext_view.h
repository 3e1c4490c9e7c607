// The view of a help window: one topic of a help file, its cross-links
// highlighted, moved through with Tab and Shift+Tab (Down and Up), followed
// with Return or a double click; a history of the topics shown (Ctrl+Left,
// Ctrl+Right, Ctrl+Home, Ctrl+End); pop-up notes, links to other files and
// the bookmark and topic list of the file; topics that run commands;
// copying and printing the topic shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "help/help_document.h"
#include "help/help_page.h"
#include "toolkit/scroller.h"

namespace vx {

class HypertextView : public Scroller {
  public:
    // `fileName`: the help file's full path (CP437), for its companion files.
    HypertextView(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar,
                  HelpDocument document, std::string fileName, uint16_t context);

    void draw() override;
    void handleEvent(Event& event) override;
    // Every change of state sets the commands the view allows (UpdateCommands).
    void setState(uint16_t mask, bool enable) override;
    void changeBounds(const Rect& bounds) override;
    // Colours 1 text, 2 link, 3 selected link, 4 emphasis, 5 reserved-context link.
    const Palette& getPalette() const override;

    // Shows context k; `linkAt` is the screen cell of the link that led
    // there (where a pop-up note opens).
    void GoToContext(uint16_t k, Point linkAt = {});
    // Link i (from 1), as Return or a double click follows it.
    void FollowLink(int i, bool doubleClick = false);
    void GoToBookmark();
    void ShowTopicList();
    // Scrolls the least that brings the selected link into view.
    void MakeLinkVisible();
    // Copy on; while its window is selected, close, zoom and resize off when
    // the view takes the screen's whole height (the text-only layout hides
    // the frame), on otherwise.
    void UpdateCommands();
    // The topic shown, as plain text: onto the clipboard, to the printer.
    void CopyTopic();
    void PrintTopic();

    const std::string& fileName() const { return fileName_; }
    const HelpDocument& document() const { return document_; }
    const HelpPage& page() const { return page_; }
    uint16_t currentContext() const { return currentContext_; }
    int selected() const { return selected_; }
    int historyPos() const { return historyPos_; }
    int historyCount() const { return int(history_.size()); }
    const std::vector<uint16_t>& history() const { return history_; }
    // The colour scheme pop-up notes take (the window's).
    uint8_t noteKind = 0;

  private:
    bool HandleKey(uint16_t keyCode);
    bool HandleMouseDown(const Event& event);
    void SelectNext();
    void SelectPrevious();
    void GoToHistoryEntry(int index);
    void AppendHistory(uint16_t context);
    void ShowPage(uint16_t context, Point scroll);
    void ShowPopup(uint16_t context, Point linkAt);
    // Follows a file link; one that leads back to this view while it is
    // being followed (a link to its own window, or a ring of links) does
    // nothing there.
    void OpenLinkedFile(uint16_t context);
    // Runs the lines of the command topic `context`, then closes the window
    // or opens the topic list when the topic asks and no dialog was cancelled.
    void RunTopicCommands(uint16_t context);
    // The link under a cell of the view, 0 for none.
    int LinkAt(Point local) const;
    void UpdateLimits();

    HelpDocument document_;
    std::string fileName_;
    HelpPage page_;
    uint16_t pageContext_ = 0;  // the context page_ was loaded for
    std::vector<uint16_t> history_;
    int historyPos_ = 0;
    uint16_t currentContext_ = 0;
    uint16_t lastPushed_ = 0;
    int selected_ = 1;
    int drawnSelected_ = 1;
    bool followingLink_ = false;
};

// A display line as drawn: each TAB becomes eight blanks.
std::string ExpandHelpTabs(const std::string& line);

}  // namespace vx
