#include "cmddialogs/pick_directory.h"

#include "catalogue/host_texts.h"
#include "cmddialogs/verb_line_text.h"
#include "dialogs/dir_pick_dialog.h"
#include "dialogs/message_box.h"
#include "dialogs/run_data_dialog.h"
#include "platform/cp437.h"
#include "platform/dos_path.h"
#include "platform/host_charset.h"

namespace vx {

std::optional<PickDirectoryLine> ReadPickDirectoryLine(std::string_view line,
                                                       const VerbSlotHost& slots) {
    if (line.find('"') == std::string_view::npos) return std::nullopt;
    PickDirectoryLine pick;
    std::size_t pos = 0;
    pick.initial = QuotedTextAt(line, pos);
    pick.title = QuotedTextAt(line, pos);
    // Options are looked for after the two quoted texts, so slashes in the directory do not count.
    // One runs to the next blank: "/G1 /ADDSLASH" is two options, "/G1/ADDSLASH" a single one.
    for (std::size_t slash; (slash = line.find('/', pos)) != std::string_view::npos;) {
        std::size_t end = slash + 1;
        while (end < line.size() && line[end] != ' ') ++end;
        const std::string option = Cp437UpperCase(line.substr(slash + 1, end - slash - 1));
        pos = end;
        if (option.starts_with('G') || option.starts_with('P')) {
            pick.slot = ReadSlotOption(option);
            // A later G or P option replaces the slot, even with none if it cannot be read. The
            // starting text, once filled from a slot, is no longer empty and stays. A slot text of
            // "?" stands for no value and is not used as a directory.
            if (pick.slot && pick.initial.empty()) {
                const std::string text = slots.SlotText(*pick.slot);
                if (text != "?") pick.initial = text;
            }
        }
        pick.addSlash = option == "ADDSLASH";
    }
    return pick;
}

PickDirectoryResult PickDirectory(std::string_view line, bool rebuildMenus, VerbSlotHost& slots) {
    const std::optional<PickDirectoryLine> pick = ReadPickDirectoryLine(line, slots);
    if (!pick) return {};
    DirPickOptions options;
    options.options = kDirClearButton;
    options.title = pick->title;
    options.initialDirectory = pick->initial;
    DialogRecord record{pick->initial};
    if (RunDataDialog(new DirPickDialog(options), &record) != cmOK)
        return {.cancelled = true, .asked = true, .text = {}, .host = {}};
    PickDirectoryResult result;
    result.asked = true;
    if (!record.empty()) {
        if (const auto* text = std::get_if<std::string>(&record.front())) result.text = *text;
    }
    if (!result.text.empty()) {
        const ResolvedPath resolved = ResolvePath(result.text);
        result.host = resolved.host.empty() ? HostPath(result.text) : resolved.host;
    }
    if (pick->slot) {
        // A slot holds CP437 text: a '?' shown for a lacking character would
        // come back from it as a wildcard.
        if (!result.host.empty() && !HostToCp437(result.host.value).lossless) {
            ShowAlert(HostTextString(HostText::SlotNameLacksCharacters), {result.text},
                      afError | afOK);
            return {.cancelled = true, .asked = true, .text = {}, .host = {}};
        }
        // A slot is handed to children, which know no drive letters.
        std::string stored =
            result.host.empty() ? result.text : HostToCp437(result.host.value).text;
        if (pick->addSlash && !stored.empty() && !IsPathSeparator(stored.back())) stored += '/';
        slots.StoreSlot(*pick->slot, stored, rebuildMenus);
    }
    return result;
}

}  // namespace vx
