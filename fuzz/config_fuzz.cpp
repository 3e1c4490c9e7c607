// A .CFG or VELKORIX.CFG can hold anything: the readers must take any bytes,
// and what the shell writes back must always be a well-formed 34-line file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/shared_config.h"
#include "common/shell_config.h"

namespace {

void CheckWellFormed(const std::string& text) {
    std::size_t lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            if (i == 0 || text[i - 1] != '\r') std::abort();
            ++lines;
        } else if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) {
            std::abort();
        }
    }
    if (lines != vx::kShellConfigLines || text.back() != '\n') std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Fed in two pieces, as a file arrives in reads of any size.
    vx::ShellConfigReader reader;
    reader.Feed(bytes.substr(0, size / 2));
    reader.Feed(bytes.substr(size / 2));
    const vx::ShellConfigParse parse = reader.Finish();
    if (parse.status != vx::ParseShellConfig(bytes).status) std::abort();
    const std::string written = vx::FormatShellConfig(parse.file);
    CheckWellFormed(written);
    if (vx::ParseShellConfig(written).status != vx::ConfigReadStatus::Read) std::abort();

    const vx::SharedConfig record = vx::SharedConfig::FromBytes(bytes);
    if (record.Bytes().size() != vx::kSharedConfigSize) std::abort();
    if (record.DataDirectory().size() > vx::kDataDirectoryMax) std::abort();
    vx::SharedConfig edited = record;
    vx::ApplyFieldColourPalette(edited, vx::FieldColourPalette(record));
    vx::ApplyFieldChar(edited, bytes.substr(0, 1));
    return 0;
}
