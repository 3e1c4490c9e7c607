// Any program output as ROUTEMESSAGE shows it. The first byte sets the
// sizes of the pieces the output is read in; the rest is the output. Read
// in pieces it gives the text read whole, never more than 255 characters,
// in a box that fits the 80 x 25 screen.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "exec/batch_runner.h"
#include "exec/routed_message.h"

namespace {

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "routed_message_fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t sizes = data[0];
    std::string_view output(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string whole = vx::RoutedMessageText(output);

    vx::RoutedMessageBuilder builder;
    for (size_t n = 0; !output.empty(); ++n) {
        // Pieces of 1 to 16 bytes in a pattern the first byte chooses.
        const size_t piece = std::min(output.size(), size_t(1 + (sizes >> (n % 5)) % 16));
        if (!builder.Feed(output.substr(0, piece))) break;
        output.remove_prefix(piece);
    }
    const std::string text = builder.Text();
    Check(text == whole, "read in pieces, the text differs");
    Check(text.size() <= 255, "more than 255 characters");
    const vx::BoxSize box = vx::RoutedMessageBoxSize(text.size());
    Check(box.width <= 80 && box.height <= 25, "the box does not fit the screen");
    return 0;
}
