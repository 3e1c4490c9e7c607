/*
 * Turns one verb line into a modal dialog and its answer. PromptDialog drives the steps:
 * ReadPromptLine splits the line into its parts, ReadPromptFile loads the text named in brackets,
 * BuildPromptDialog lays out the views, and the dialog then runs on a data record. The starting
 * text comes from the slot or the default, and the typed text goes back to the slot only after OK.
 * Sizes are tied together across the steps: the line and byte limits used in reading the file are
 * those of the pane that shows it.
 */
#include "cmddialogs/prompt_dialog.h"

#include <algorithm>

#include "catalogue/message_catalogue.h"
#include "catalogue/messages.h"
#include "catalogue/string_format.h"
#include "cmddialogs/picture_input_line.h"
#include "common/global_tables.h"
#include "common/string_utils.h"
#include "dialogs/run_data_dialog.h"
#include "platform/cp437.h"
#include "platform/file_chunk_reader.h"
#include "platform/path_resolver.h"
#include "platform/text_file.h"
#include "toolkit/button.h"
#include "toolkit/commands.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/static_text.h"
#include "toolkit/terminal_view.h"

namespace vx {
namespace {

constexpr int kFileWidth = 70;
constexpr int kPaneLines = 12;
constexpr int kLineControlWidth = 70;
// More than the pane holds, so that a file is never read whole for it.
constexpr std::size_t kFileReadLimit = kTerminalBufferSize + 4096;

std::size_t Quote(std::string_view line, std::size_t from) {
    return from >= line.size() ? std::string_view::npos : line.find('"', from);
}

// The text after the quote at `open` up to the next one (or the end); `after`
// moves past the closing quote.
std::string Quoted(std::string_view line, std::size_t open, std::size_t& after) {
    const std::size_t close = Quote(line, open + 1);
    const std::size_t end = close == std::string_view::npos ? line.size() : close;
    // An unclosed quote takes the rest of the line, and `after` then stands at its end, so the
    // caller finds neither a picture nor an option.
    after = close == std::string_view::npos ? line.size() : close + 1;
    return std::string(line.substr(open + 1, end - open - 1));
}

}  // namespace

std::optional<PromptLine> ReadPromptLine(std::string_view line) {
    const std::size_t first = Quote(line, 0);
    if (first == std::string_view::npos) return std::nullopt;
    std::size_t after = 0;
    PromptLine prompt;
    prompt.prompt = Quoted(line, first, after);
    if (prompt.prompt.empty()) return std::nullopt;
    if (const std::size_t open = Quote(line, after); open != std::string_view::npos)
        prompt.picture = Quoted(line, open, after);

    // The search starts behind the quoted texts, so the slashes of a picture such as "<DD/MM/YY"
    // are not taken for the option.
    if (const std::size_t slash = line.find('/', after); slash != std::string_view::npos) {
        const std::string_view written = line.substr(slash + 1);
        const std::string option = Cp437UpperCase(written);
        if (option.starts_with("D=")) {
            // The key is tested on the upper-cased copy but the value is taken from the line as
            // written: /d=Paris gives "Paris". The value runs to the end of the line, blanks
            // included, with its quotes dropped.
            for (const char c : written.substr(2))
                if (c != '"') prompt.defaultValue.push_back(c);
        } else {
            prompt.slot = ReadSlotOption(option);
        }
    }

    // The name comes out before the line controls: a path may hold "/n".
    std::string& text = prompt.prompt;
    const std::size_t open = text.find('[');
    const std::size_t close = text.find(']');
    if (open != std::string::npos && close != std::string::npos && open < close) {
        prompt.textFile = text.substr(open + 1, close - open - 1);
        text.erase(open, close - open + 1);
    }
    // Whole widths only, counted while the line controls are still in the text: 69 characters give
    // 0, 150 give 2.
    prompt.promptLines = int(text.size()) / kLineControlWidth;
    ExpandMessageMarks(text, prompt.promptLines);
    return prompt;
}

std::optional<PromptFile> ReadPromptFile(std::string_view name) {
    if (name.empty()) return std::nullopt;
    const ResolvedPath path = ResolvePath(name);
    if (!path.Found()) return std::nullopt;
    FileChunkReader::Opened opened = FileChunkReader::Open(path.host);
    if (!opened.reader) return std::nullopt;
    std::string bytes(kFileReadLimit, '\0');
    std::size_t used = 0;
    // A read may return fewer bytes than asked for, so reading goes on until the buffer is full or
    // the file ends. An error gives up the whole file rather than showing a part of it.
    while (used < bytes.size()) {
        const int64_t got = opened.reader->read(bytes.data() + used, bytes.size() - used);
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        used += std::size_t(got);
    }
    bytes.resize(used);
    // A cut last line (or character) is not shown half.
    if (used == kFileReadLimit) {
        // A full buffer is taken as a cut file, and what follows its last line end is dropped.
        // Without any line end nothing is left.
        const std::size_t lastEnd = bytes.rfind('\n');
        bytes.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
    }

    PromptFile file;
    file.name = std::string(name);
    const std::string text = DecodeTextBytes(bytes).text;
    const std::vector<std::string_view> lines = SplitLines(text);
    // Counts the lines found, not those kept below, and stops at 12, so a count of 12 means 12 or
    // more and selects the scrolling pane.
    file.count = std::min(int(lines.size()), kPaneLines);
    std::size_t room = kTerminalBufferSize;
    for (const std::string_view line : lines) {
        // Must match what BuildPromptDialog writes to the pane for each line: a line of 70
        // characters uses 73 bytes. The first line that does not fit ends the loop, so that no
        // later, shorter one is shown out of its place.
        const std::size_t needs = line.size() + 3;  // the blank before it, CR LF after
        if (needs > room) break;
        room -= needs;
        file.lines.emplace_back(line);
    }
    return file;
}

std::unique_ptr<Dialog> BuildPromptDialog(const PromptLine& line,
                                          const std::optional<PromptFile>& file,
                                          std::string_view initial) {
    const int n = line.promptLines;
    const bool paned = file && file->count >= kPaneLines;
    int w = 0;
    int h = 0;
    std::string title;
    if (file) {
        w = kFileWidth;
        h = paned ? kPaneLines : std::max(file->count - 1, 0);
        if (paned) {
            const std::string arrows = {char(24), char(25), char(26), char(27)};
            title = FormatString(CatalogueText(Msg::PickListHint), {arrows, file->name});
        }
    } else {
        h = n;
        // Gives 26 to 74 columns: a 10-character prompt is raised to 22 and a 90-character one
        // held to 70, before the 4 are added.
        w = std::clamp(std::max(int(line.prompt.size()), int(line.picture.size())), 22, 70) + 4;
    }
    auto dialog = std::make_unique<Dialog>(Rect(0, 0, w + 4, h + 9), title);
    dialog->options |= ofCentered;
    const int W = w + 4;
    const int H = h + 9;

    if (paned) {
        auto* bar = new ScrollBar(Rect(W - 3, 1, W - 2, h + 1));
        bar->setKeyboard(true);
        dialog->insert(bar);
        auto* pane = new TerminalView(Rect(2, 1, W - 3, h + 1), nullptr, bar);
        // The pane cannot take the focus, which stays with the input line and the buttons;
        // ofPreProcess lets it see the keys before the focused view, so the text still scrolls.
        pane->options = uint16_t((pane->options & ~ofSelectable) | ofPreProcess);
        for (const std::string& text : file->lines) pane->write(" " + text + "\r\n");
        // Writing leaves the pane at the end of the text; this brings back its first line.
        pane->scrollTo(0, 0);
        dialog->insert(pane);
    } else if (file) {
        // Both limits are needed: `lines` can be shorter than `count` when a line was too long for
        // the pane's buffer.
        for (int i = 1; i <= file->count && i <= int(file->lines.size()); ++i)
            dialog->insert(
                new StaticText(Rect(2, i, w - 2, i + 1), file->lines[std::size_t(i - 1)]));
    }

    if (!line.picture.empty()) {
        const int length = int(line.picture.size());
        // Half the width of the field, which comes out at 2q - 1 columns: a picture of 8
        // characters gives q = 6 and 11 columns. The cap of 35 holds it to 69.
        const int q = std::min(length > w ? w / 2 + 1 : length / 2 + 2, 35);
        std::unique_ptr<PictureInputLine> input =
            CreatePictureInputLine(Rect(w / 2 - q + 2, H - 5, w / 2 + q + 1, H - 4), line.picture);
        // A short form that names no picture leaves the dialog without an input line, and it then
        // works as a plain message with its buttons.
        if (input) {
            input->setText(initial);
            dialog->insert(input.release());
        }
    }

    // With a file the prompt is placed from the bottom, just above the input row. Five file lines
    // and n = 0 give h = 4 and H = 13: file on rows 1 to 5, prompt on 7, input on 8, buttons from
    // 10.
    const Rect promptBounds = file ? Rect(2, H - n - 6, W - 2, H - 5) : Rect(2, 2, W - 2, h + 3);
    dialog->insert(new StaticText(promptBounds, line.prompt));
    dialog->insert(new Button(Rect(w / 2 - 11, h + 6, w / 2 - 1, h + 8), CatalogueText(Msg::Ok),
                              cmOK, bfDefault));
    dialog->insert(new Button(Rect(w / 2 + 1, h + 6, w / 2 + 11, h + 8), CatalogueText(Msg::Cancel),
                              cmCancel));
    // From Annule, inserted last, Tab's way wraps to the first that takes it.
    dialog->selectNext(true);
    return dialog;
}

PromptResult PromptDialog(std::string_view line, bool rebuildMenus, VerbSlotHost& slots) {
    const std::optional<PromptLine> prompt = ReadPromptLine(line);
    if (!prompt) return {};
    std::string initial = prompt->defaultValue;
    if (prompt->slot) {
        initial = slots.SlotText(*prompt->slot);
        // "No value" is shown as an empty field; storing below turns an empty text back into it.
        if (initial == kNoValue) initial.clear();
    }
    std::unique_ptr<Dialog> dialog =
        BuildPromptDialog(*prompt, ReadPromptFile(prompt->textFile), initial);
    DialogRecord record = dialog->getData();
    // Noted before the run, because the record is handed to the dialog and may come back changed.
    const bool hasInput = !record.empty();
    if (RunDataDialog(dialog.release(), &record) != cmOK) return {.cancelled = true, .text = {}};
    PromptResult result;
    // Without an input line there is no answer to keep, so OK must not overwrite the slot with "no
    // value".
    if (!hasInput) return result;
    if (!record.empty())
        if (const auto* text = std::get_if<std::string>(&record.front())) result.text = *text;
    if (prompt->slot)
        slots.StoreSlot(*prompt->slot, result.text.empty() ? kNoValue : result.text, rebuildMenus);
    return result;
}

}  // namespace vx
