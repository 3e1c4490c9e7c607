/*
 * Reads a help file's topic list and lets the user pick a context from it. ParseTopicList decodes,
 * filters and sorts the lines; RunTopicListDialog shows them in a TopicListBox and turns the
 * focused entry back into a number with TopicListContext. Sorting, dropping duplicates and
 * type-ahead share CompareTopicEntries, so a change of order there reaches all three.
 */
#include "help/topic_list.h"

#include <algorithm>
#include <memory>

#include "catalogue/message_catalogue.h"
#include "catalogue/messages.h"
#include "common/string_utils.h"
#include "dialogs/incremental_list_box.h"
#include "help/bookmark_file.h"
#include "platform/cp437.h"
#include "platform/text_file.h"
#include "toolkit/button.h"
#include "toolkit/dialog.h"
#include "toolkit/program.h"
#include "toolkit/scroll_bar.h"

namespace vx {
namespace {

constexpr std::size_t kContextWidth = 6;
constexpr int kHeaderLines = 2;
constexpr int kMaxWidth = 76;
constexpr int kMaxRows = 12;

// Holds a reference to the entries, which must outlive the box and stay sorted by
// CompareTopicEntries for the binary search.
class TopicListBox : public IncrementalListBox {
  public:
    TopicListBox(const Rect& bounds, ScrollBar* bar, const std::vector<std::string>& entries)
        : IncrementalListBox(bounds, 1, bar), entries_(entries) {
        setRange(int(entries_.size()));
    }
    std::string getText(int item, int maxLen) const override {
        if (item < 0 || item >= int(entries_.size())) return {};
        return entries_[size_t(item)].substr(0, size_t(std::max(maxLen, 0)));
    }

  protected:
    // Finds the first entry not below the typed text: "in" is searched as "IN" and stops at
    // "Index" when nothing from "IN" on precedes it. When every entry sorts lower, the result is
    // the number of entries, one past the last.
    int searchIndex(const std::string& text, bool) const override {
        const std::string key = Cp437UpperCase(text);
        const auto at = std::lower_bound(entries_.begin(), entries_.end(), key,
                                         [](const std::string& a, const std::string& b) {
                                             return CompareTopicEntries(a, b) < 0;
                                         });
        return int(at - entries_.begin());
    }

  private:
    const std::vector<std::string>& entries_;
};

}  // namespace

int CompareTopicEntries(std::string_view a, std::string_view b) {
    const int folded = Cp437UpperCase(a).compare(Cp437UpperCase(b));
    if (folded != 0) return folded;
    // Gives 0 for identical bytes alone, so entries differing in case stay separate.
    return a.compare(b);
}

std::optional<uint16_t> TopicListContext(std::string_view entry) {
    // An entry shorter than six characters is taken whole. "Printing  1023" leaves "  1023" and
    // gives 1023, but "Index 12" leaves "dex 12", whose letters give 0.
    const std::string_view tail =
        entry.substr(entry.size() - std::min(entry.size(), kContextWidth));
    uint32_t value = 0;
    bool digits = false;
    for (char c : tail) {
        if (c == ' ') continue;
        if (c < '0' || c > '9') return 0;  // not a number: the first topic
        // Six digits reach 999,999 at most, so the sum cannot overflow before the range test
        // below.
        value = value * 10 + uint32_t(c - '0');
        digits = true;
    }
    if (value > UINT16_MAX) return std::nullopt;
    return digits ? uint16_t(value) : 0;
}

TopicList ParseTopicList(std::string_view bytes) {
    // The lines are views into this string, so it has to live until the entries are copied out.
    const std::string text = DecodeTextBytes(bytes).text;
    const std::vector<std::string_view> lines = SplitLines(text);
    TopicList list;
    for (std::size_t i = kHeaderLines; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        // Counted before the filter, so dropped lines also add to the size of the dialog.
        ++list.lineCount;
        list.longest = std::max(list.longest, line.size());
        // Tests whether there is a context, not its value: an entry with context 0 stays.
        if (line.empty() || !TopicListContext(line)) continue;
        list.entries.emplace_back(line);
    }
    std::sort(
        list.entries.begin(), list.entries.end(),
        [](const std::string& a, const std::string& b) { return CompareTopicEntries(a, b) < 0; });
    // std::unique drops only neighbours, so it depends on the sort above.
    list.entries.erase(std::unique(list.entries.begin(), list.entries.end()), list.entries.end());
    return list;
}

std::optional<uint16_t> RunTopicListDialog(std::string_view helpFile) {
    const ResolvedPath file = CompanionFile(helpFile, ".LST");
    Program* app = TheApplication();
    if (!file.Found() || !app) return std::nullopt;
    const FileBytesRead read = ReadFileBytes(file.host, kCompanionFileLimit);
    if (!read.Ok()) return std::nullopt;
    const TopicList list = ParseTopicList(read.bytes);
    if (list.entries.size() < 2) return std::nullopt;

    const int w = std::min(int(list.longest) + 2, kMaxWidth);
    // Up to twelve rows; the dialog is five rows taller, for its frame and the buttons under the
    // list.
    const int h = std::min(list.lineCount, kMaxRows);
    const int x = app->size.x / 2 - w / 2;
    auto dialog =
        std::make_unique<Dialog>(Rect(x, 5, x + w, h + 10), CatalogueText(Msg::ChooseTopic));
    dialog->options |= ofCentered;
    const int c = w / 2;
    dialog->insert(
        new Button(Rect(c - 11, h + 2, c - 1, h + 4), CatalogueText(Msg::Ok), cmOK, bfDefault));
    dialog->insert(
        new Button(Rect(c + 1, h + 2, c + 11, h + 4), CatalogueText(Msg::Cancel), cmCancel));
    auto* bar = new ScrollBar(Rect(w - 3, 1, w - 2, h + 1));
    dialog->insert(bar);
    // The list is declared before the dialog and so destroyed after it, which keeps the box's
    // reference valid.
    auto* box = new TopicListBox(Rect(2, 1, w - 3, h + 1), bar, list.entries);
    dialog->insert(box);
    box->select();
    if (app->execView(dialog.get()) != cmOK) return std::nullopt;
    return TopicListContext(box->getText(box->focused, w));
}

}  // namespace vx
