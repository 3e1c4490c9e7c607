/*
 * Builds a complete resource file in memory from a map of texts. The texts are packed into one
 * data block and gathered into groups of consecutive keys; the list, the index and the header then
 * follow in that order, because the header's numbers depend on the finished lengths.
 */
#include "catalogue/resource_file.h"

#include <vector>

namespace vx {
namespace {

void Put16(std::string& out, uint32_t value) {
    out += char(value & 0xFF);
    out += char(value >> 8 & 0xFF);
}

void Put32(std::string& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

struct Group {
    uint16_t firstKey = 0;
    uint16_t count = 0;
    uint32_t offset = 0;
};

constexpr uint32_t kLimit16 = 0xFFFF;

}  // namespace

ResourceWriteResult WriteCatalogueResource(const std::map<uint16_t, std::string>& texts) {
    std::string data;
    std::vector<Group> groups;
    for (const auto& [key, text] : texts) {
        if (text.size() > 255)
            return {{}, "text " + std::to_string(key) + " is longer than 255 bytes"};
        Group* group = groups.empty() ? nullptr : &groups.back();
        // The map yields its keys in ascending order, so looking at the last group is enough. Keys
        // 100 to 116 give one group of 16 and a second that starts at 116.
        if (!group || group->count == kStringListGroupMax ||
            uint32_t(group->firstKey) + group->count != key) {
            groups.push_back({key, 0, uint32_t(data.size())});
            group = &groups.back();
        }
        ++group->count;
        data += char(text.size());
        data += text;
    }
    // Must come before the list is built: Put16 keeps the low 16 bits, so a larger size or offset
    // would be stored cut.
    if (data.size() > kLimit16 || groups.size() > kLimit16)
        return {{}, "the texts need more than 65535 bytes"};

    std::string list;
    Put16(list, kStringListObjectType);
    Put16(list, uint32_t(data.size()));
    list += data;
    Put16(list, uint32_t(groups.size()));
    for (const Group& group : groups) {
        Put16(list, group.firstKey);
        Put16(list, group.count);
        Put16(list, group.offset);
    }

    std::string index;
    Put16(index, 1);
    Put16(index, kResourceIndexLimit);
    Put16(index, kResourceIndexDelta);
    Put32(index, kResourceHeaderSize);
    Put32(index, uint32_t(list.size()));
    index += char(kStringsResourceKey.size());
    index += kStringsResourceKey;

    std::string file = "FBPR";
    const uint32_t indexPosition = kResourceHeaderSize + uint32_t(list.size());
    // One text of 2 bytes makes 3 bytes of data, a list of 15 and an index of 22: the index starts
    // at 27 and the size stored is 41.
    Put32(file, indexPosition + uint32_t(index.size()) - 8);
    Put32(file, indexPosition);
    file += list;
    file += index;
    return {file, {}};
}

}  // namespace vx
