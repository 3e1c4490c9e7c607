// Paths, masks and VELKORIX_DRIVES come from users, menu files and the
// environment: the lexical path routines must take any bytes, and keep their
// promises (a full path has no "." or ".." left, a split joins back).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/dos_path.h"
#include "platform/drive_map.h"
#include "platform/text_file.h"
#include "platform/wildcard.h"

namespace {

std::string Normalised(std::string_view path) {
    std::string out(path);
    for (char& c : out) c = c == '\\' ? '/' : c;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\0');
    const std::string_view first = input.substr(0, cut);
    const std::string_view second = cut == std::string_view::npos ? "" : input.substr(cut + 1);

    vx::MatchesWildcard(first, second);
    vx::DriveMap::Parse(input).DriveOfHostPath(second);
    vx::DecodeTextBytes(input);

    const vx::PathParts parts = vx::SplitPath(first);
    if (parts.name.find_first_of("/\\") != std::string::npos) std::abort();
    if (vx::JoinPathParts(parts) != Normalised(first)) std::abort();

    const std::string full = vx::ExpandPath(first, "/base/dir/");
    if (!vx::IsAbsolutePath(full)) std::abort();
    const std::string_view rest = std::string_view(full).substr(vx::RootOfPath(full).size());
    for (const auto component : vx::PathComponents(rest)) {
        if (component == "." || component == "..") std::abort();
    }
    return 0;
}
