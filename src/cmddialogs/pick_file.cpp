#include "cmddialogs/pick_file.h"

#include "catalogue/host_texts.h"
#include "catalogue/message_catalogue.h"
#include "catalogue/messages.h"
#include "cmddialogs/verb_line_text.h"
#include "dialogs/message_box.h"
#include "dialogs/run_data_dialog.h"
#include "platform/cp437.h"
#include "platform/dos_path.h"
#include "platform/host_charset.h"
#include "toolkit/commands.h"

namespace vx {
namespace {

constexpr uint16_t kPickFileOptions = 1;

// No file is set here, nor for a line that asked nothing; the flag is what tells the two apart.
PickFileResult Cancelled() {
    PickFileResult result;
    result.cancelled = true;
    return result;
}

}  // namespace

std::optional<PickFileLine> ReadPickFileLine(std::string_view line) {
    if (line.find('"') == std::string_view::npos) return std::nullopt;
    PickFileLine pick;
    std::size_t pos = 0;
    if (std::string mask = QuotedTextAt(line, pos); !mask.empty()) pick.mask = std::move(mask);
    pick.title = QuotedTextAt(line, pos);
    if (pick.title.empty()) pick.title = CatalogueText(Msg::ChooseFile);
    if (const std::size_t slash = line.find('/', pos); slash != std::string_view::npos) {
        const std::string option = Cp437UpperCase(line.substr(slash + 1));
        pick.breakApart = option == "BREAK";
        pick.slot = ReadSlotOption(option);
    }
    return pick;
}

PickFileResult PickFile(std::string_view line, bool rebuildMenus, VerbSlotHost& slots) {
    const std::optional<PickFileLine> pick = ReadPickFileLine(line);
    if (!pick) return {};
    const PathParts mask = SplitPath(pick->mask);
    DialogRecord record{pick->mask};
    auto* dialog =
        new FilePickDialog(mask.name + mask.extension, pick->title, CatalogueText(Msg::NameLabel),
                           kPickFileOptions, kFileHistory);
    const uint16_t command = RunDataDialog(dialog, &record);
    if (command != cmOK && command != cmPickFile) return Cancelled();
    std::optional<PickedFile> file = PickedFileOf(record);
    if (!file) return Cancelled();

    PickFileResult result;
    result.breakApart = pick->breakApart;
    // A slot is handed to children, which know no drive letters.
    const std::string path = file->host.empty() ? file->name : HostToCp437(file->host.value).text;
    const PathParts parts = SplitPath(path);
    result.text =
        pick->breakApart ? parts.directory + ' ' + parts.name + ' ' + parts.extension : path;
    if (pick->slot) {
        // A slot holds CP437 text: a name shown with '?' would come back
        // from it as a wildcard or as another file.
        if (!HostToCp437(file->host.value).lossless) {
            ShowAlert(HostTextString(HostText::SlotNameLacksCharacters), {file->name},
                      afError | afOK);
            return Cancelled();
        }
        slots.StoreSlot(*pick->slot, result.text, rebuildMenus);
    }
    result.file = std::move(file);
    return result;
}

}  // namespace vx
