// The resource-file layout that holds the message catalogue ("ORK{CUR}.RES",
// or the same bytes appended to the executable). All numbers little-endian,
// positions relative to the signature:
//   0  "FBPR"   4  size of what follows these 8 bytes   8  position of the index
//   12 the resources (here one: the string list "STRINGS")
//   index: count (2), limit (2), delta (2), then per resource
//          position (4), size (4), key (length byte + characters)
// A string list: object type 52 (2), data size (2), the texts as
// length-prefixed strings back to back, group count (2), then per group
// first key (2), number of texts (2), offset of its first text (2). A group
// covers consecutive keys and holds at most 16 texts.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace vx {

inline constexpr std::string_view kCatalogueFileName = "ORK{CUR}.RES";
inline constexpr std::string_view kStringsResourceKey = "STRINGS";
inline constexpr uint16_t kStringListObjectType = 52;
inline constexpr uint16_t kStringListGroupMax = 16;
inline constexpr uint32_t kResourceHeaderSize = 12;
// The index is stored as the collection it was: room for 8, grown by 8.
inline constexpr uint16_t kResourceIndexLimit = 8;
inline constexpr uint16_t kResourceIndexDelta = 8;

struct ResourceWriteResult {
    std::string bytes;  // the whole resource file; empty when `error` is set
    std::string error;
};

// Builds the resource file holding `texts` (CP437, at most 255 bytes each)
// as the string list "STRINGS".
ResourceWriteResult WriteCatalogueResource(const std::map<uint16_t, std::string>& texts);

}  // namespace vx
