// Arbitrary bytes as a .HLP file: open it, load every context of its index,
// and lay the topics out at widths 1-200, serving every line and link place;
// read each topic as command lines and as the plain text copied and printed.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "help/help_document.h"
#include "help/help_dump.h"
#include "help/help_page.h"
#include "help/topic_commands.h"
#include "help/topic_text.h"

namespace {

// Topics laid out at every width; the others at a few, to keep runs fast.
constexpr std::size_t kFullyLaidOut = 4;

void LayOut(vx::HelpPage& page, int width) {
    vx::SetPageWidth(page, width);
    const int lines = vx::PageLineCount(page);
    for (int n = 0; n <= lines + 1; ++n) (void)vx::PageLine(page, n).size();
    for (int i = 0; i <= vx::LinkCount(page) + 1; ++i) {
        const vx::LinkPosition place = vx::LinkPlace(page, i);
        const bool served = i >= 1 && i <= vx::LinkCount(page);
        if (served && (place.line < 1 || (lines > 0 && place.line > lines))) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vx::HelpDocument document =
        vx::HelpDocument::FromBytes(std::string(reinterpret_cast<const char*>(data), size));
    (void)vx::DumpHelpFile(document).text.size();
    std::set<int32_t> laidOut;
    std::set<uint16_t> contexts = {0, 1999, 65535};
    for (const vx::TopicIndex::Entry& entry : document.Index().Entries()) {
        contexts.insert(entry.context);
    }
    for (const uint16_t context : contexts) {
        vx::HelpPage page = vx::LoadPage(document, context);
        const int32_t position = document.Index().Lookup(context);
        const bool full = laidOut.size() < kFullyLaidOut && laidOut.insert(position).second;
        for (int width = full ? 1 : 0; width <= 200; width += full ? 1 : 67) LayOut(page, width);
        for (const vx::TopicLine& line : vx::ReadTopicCommands(page).lines) {
            if (line.kind == vx::TopicLineKind::Command && line.text.empty()) __builtin_trap();
        }
        if (vx::PlainTopicText(page).find('~') != std::string::npos) __builtin_trap();
        const vx::PrintableTopic printable(page);
        for (uint64_t i = 0; i < printable.lineCount(); ++i) (void)printable.lineAt(i).size();
    }
    return 0;
}
