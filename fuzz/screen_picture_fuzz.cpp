// A .SCR file can hold anything: every picture must read as 23 rows of 131
// characters, and every row must take its colour mark, its macros and its
// '~' stretches without a crash, a hang or a read past its end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "common/global_tables.h"
#include "exec/macro_expansion.h"
#include "toolkit/draw_buffer.h"
#include "tools/screen_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const vx::ScreenPicture picture = vx::ParseScreenPicture(bytes, 0xB0);

    vx::GlobalStringTable globals;
    vx::ParamTable params;
    globals[1] = "%G1%G2 Lyon";
    params[2].value = std::string(200, 'p');
    vx::MacroSources sources;
    sources.globals = &globals;
    sources.params = &params;
    sources.plainPassword = [] { return std::string("secret"); };
    sources.environment = [](std::string_view name) -> std::optional<std::string> {
        if (name.empty()) return std::nullopt;
        return std::string(name) + "%" + std::string(name) + "%";
    };

    vx::DrawBuffer line(160);
    for (const std::string& row : picture.rows) {
        if (row.size() != std::size_t(vx::kPictureColumns)) std::abort();
        vx::PictureRow shown = vx::TakeColourMark(row);
        if (shown.highlightIndex > 9) std::abort();
        vx::ExpandMacros(shown.text, true, false, sources);
        line.moveCStr(0, shown.text, 0x1E07);
    }
    return 0;
}
