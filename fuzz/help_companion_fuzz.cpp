// A help file's .BMK and .LST lie beside it, written by anyone: their readers
// must take any bytes, keep a stored window on the desktop, and read back
// what the viewer writes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/bookmark_text.h"
#include "help/bookmark_file.h"
#include "help/topic_list.h"

// The same bytes are read twice, once as a bookmark and once as a topic list. A bookmark's window
// is placed on three desktop sizes, then its values are formatted and parsed again to see that
// they survive. The topic list must come out with usable entries in order.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const vx::BookmarkText bookmark = vx::ParseBookmarkText(bytes);
    const uint16_t context = vx::BookmarkContext(bookmark);
    if (context == 1998) std::abort();
    if (bookmark.size) {
        for (const vx::Point desktop : {vx::Point{80, 23}, vx::Point{80, 22}, vx::Point{132, 50}}) {
            const vx::Rect r = vx::PlaceBookmarkBounds(*bookmark.size, desktop);
            if (r.a.x < 0 || r.a.y < 0 || r.b.x > desktop.x + 255 || r.b.y > desktop.y + 255)
                std::abort();
            if (r.width() < vx::kBookmarkMinSize.x || r.height() < vx::kBookmarkMinSize.y)
                std::abort();
        }
    }
    // The cast comes before the remainder so that the result is 0 to 2: -1 becomes 255 and gives
    // 0, where -1 % 3 would stay negative.
    const int palette = int(uint8_t(bookmark.palette.value_or(0))) % 3;
    const vx::BookmarkSize stored = bookmark.size.value_or(vx::BookmarkSize{});
    const vx::BookmarkText back =
        vx::ParseBookmarkText(vx::FormatBookmarkText(context, palette, stored));
    // An absent size was written as the default one, so back.size must hold a value here.
    if (vx::BookmarkContext(back) != context || back.palette != palette || back.size != stored)
        std::abort();

    const vx::TopicList list = vx::ParseTopicList(bytes);
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        if (list.entries[i].empty() || !vx::TopicListContext(list.entries[i])) std::abort();
        // Equal neighbours fail too, so the list must be strictly ascending, without duplicates.
        if (i > 0 && vx::CompareTopicEntries(list.entries[i - 1], list.entries[i]) >= 0)
            std::abort();
    }
    return 0;
}
