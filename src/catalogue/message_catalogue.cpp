#include "catalogue/message_catalogue.h"

#include <new>
#include <utility>
#include <vector>

#include "catalogue/executable_image.h"
#include "catalogue/resource_file.h"
#include "platform/readonly_file.h"

namespace vx {
namespace {

uint32_t Get16(std::string_view bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8;
}

uint32_t Get32(std::string_view bytes, size_t at) {
    return Get16(bytes, at) | Get16(bytes, at + 2) << 16;
}

CatalogueLoad Failure(std::string error) {
    return CatalogueLoad{std::nullopt, std::move(error)};
}

// A resource block larger than this is no catalogue (its string data alone
// is limited to 64 KiB).
constexpr uint64_t kBlockSizeMax = 64u << 20;

constexpr size_t kIndexHeaderSize = 6;
constexpr size_t kIndexEntryFixedSize = 9;  // position, size, key length byte
constexpr size_t kListHeaderSize = 4;
constexpr size_t kGroupSize = 6;

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The "STRINGS" resource's range inside `file`, or an error.
std::optional<std::string_view> FindStringsResource(std::string_view file, std::string& error) {
    const uint32_t indexPosition = Get32(file, 8);
    if (indexPosition > file.size() || file.size() - indexPosition < kIndexHeaderSize) {
        error = "the resource index lies outside the file";
        return std::nullopt;
    }
    const uint32_t count = Get16(file, indexPosition);
    size_t at = indexPosition + kIndexHeaderSize;
    for (uint32_t i = 0; i < count; ++i) {
        if (file.size() - at < kIndexEntryFixedSize) break;
        const uint32_t position = Get32(file, at);
        const uint32_t size = Get32(file, at + 4);
        const size_t keyLength = uint8_t(file[at + 8]);
        at += kIndexEntryFixedSize;
        if (file.size() - at < keyLength) break;
        const std::string_view key = file.substr(at, keyLength);
        at += keyLength;
        if (key != kStringsResourceKey) continue;
        if (position > file.size() || size > file.size() - position) {
            error = "the " + Quoted(kStringsResourceKey) + " resource lies outside the file";
            return std::nullopt;
        }
        return file.substr(position, size);
    }
    error = "no " + Quoted(kStringsResourceKey) + " string list";
    return std::nullopt;
}

}  // namespace

std::string MessageCatalogue::Text(uint16_t key) const {
    for (const Group& group : groups_) {
        if (key < group.firstKey || key - group.firstKey >= group.count) continue;
        size_t at = group.offset;
        for (int skip = key - group.firstKey; skip > 0; --skip) {
            if (at >= data_.size()) return {};
            at += 1 + uint8_t(data_[at]);
        }
        if (at >= data_.size()) return {};
        const size_t length = uint8_t(data_[at]);
        if (data_.size() - at - 1 < length) return {};
        return data_.substr(at + 1, length);
    }
    return {};
}

CatalogueLoad ParseCatalogueResource(std::string_view bytes) {
    if (bytes.size() < kResourceHeaderSize || bytes.substr(0, 4) != kResourceSignature)
        return Failure("not a resource file (no " + Quoted(kResourceSignature) + " signature)");
    const uint64_t length = uint64_t(8) + Get32(bytes, 4);
    if (length < kResourceHeaderSize || length > bytes.size())
        return Failure("truncated resource file");
    std::string error;
    const auto list = FindStringsResource(bytes.substr(0, size_t(length)), error);
    if (!list) return Failure(error);

    const std::string noList = "the " + Quoted(kStringsResourceKey) + " resource ";
    if (list->size() < kListHeaderSize) return Failure(noList + "is truncated");
    if (Get16(*list, 0) != kStringListObjectType)
        return Failure(noList + "is not a string list (object type " +
                       std::to_string(kStringListObjectType) + ")");
    const size_t dataSize = Get16(*list, 2);
    if (list->size() - kListHeaderSize < dataSize + 2) return Failure(noList + "is truncated");
    const size_t groupsAt = kListHeaderSize + dataSize + 2;
    const size_t groupCount = Get16(*list, groupsAt - 2);
    if ((list->size() - groupsAt) / kGroupSize < groupCount)
        return Failure(noList + "has a truncated group table");

    MessageCatalogue catalogue;
    catalogue.data_ = std::string(list->substr(kListHeaderSize, dataSize));
    // The groups' texts lie back to back and fill the data exactly: a group
    // that claims more or fewer texts than it has, or an offset elsewhere,
    // is damage that would show garbled or missing texts.
    size_t end = 0;
    for (size_t i = 0; i < groupCount; ++i) {
        const size_t at = groupsAt + i * kGroupSize;
        const MessageCatalogue::Group group{uint16_t(Get16(*list, at)),
                                            uint16_t(Get16(*list, at + 2)),
                                            uint16_t(Get16(*list, at + 4))};
        const std::string where = noList + "group " + std::to_string(i + 1) + " ";
        if (group.count == 0 || group.count > kStringListGroupMax ||
            uint32_t(group.firstKey) + group.count > 0x10000)
            return Failure(where + "holds " + std::to_string(group.count) + " texts");
        if (group.offset != end) return Failure(where + "does not start where the texts do");
        for (uint16_t text = 0; text < group.count; ++text) {
            if (end >= dataSize || dataSize - end - 1 < uint8_t(catalogue.data_[end]))
                return Failure(where + "runs past the end of the texts");
            end += 1 + uint8_t(catalogue.data_[end]);
        }
        catalogue.groups_.push_back(group);
    }
    if (end != dataSize) return Failure(noList + "holds texts that no group covers");
    return CatalogueLoad{std::move(catalogue), {}};
}

namespace {

CatalogueLoad LoadFromSource(const ByteSource& source) {
    const ResourceBlockSearch search = FindResourceBlock(source);
    if (!search.blockOffset) return Failure(search.error);
    if (search.blockSize > kBlockSizeMax) return Failure("the resource block is too large");
    // A reader's allocation failure is a load error, never the end of the program.
    try {
        std::string block;
        if (!source.Read(*search.blockOffset, search.blockSize, block))
            return Failure("read error in the resource block");
        return ParseCatalogueResource(block);
    } catch (const std::bad_alloc&) {
        return Failure("not enough memory for the resource block");
    }
}

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The catalogue that CatalogueText reads: owned by whoever made it.
const MessageCatalogue* installedCatalogue = nullptr;

}  // namespace

CatalogueLoad ParseCatalogueImage(std::string_view bytes) {
    return LoadFromSource(MemoryByteSource(bytes));
}

CatalogueLoad LoadCatalogueFile(const std::string& path) {
    std::string reason;
    const auto file = ReadOnlyFile::Open(path, &reason);
    if (!file) return Failure("cannot open it: " + reason);
    return LoadFromSource(FileByteSource(*file));
}

CatalogueOpening OpenMessageCatalogue(const std::string& executablePath) {
    const std::string fileName(kCatalogueFileName);
    const std::string directory = DirectoryOf(executablePath);
    const std::string installed = directory + std::string(kInstalledDataDirectory) + fileName;
    std::vector<std::string> candidates;
    for (const std::string& file : {directory + fileName, fileName})
        if (HostPathExists(file)) candidates.push_back(file);
    candidates.push_back(executablePath);
    if (HostPathExists(installed)) candidates.push_back(installed);

    CatalogueOpening opening;
    std::string executableError;
    for (const std::string& candidate : candidates) {
        CatalogueLoad load = LoadCatalogueFile(candidate);
        if (load.catalogue) {
            opening.ok = true;
            opening.path = candidate;
            opening.catalogue = std::move(load.catalogue);
            return opening;
        }
        // A damaged file is passed over for the next place in the order.
        if (candidate == executablePath)
            executableError = load.error;
        else
            opening.passedOver.push_back(candidate + ": " + load.error);
    }
    opening.path = executablePath;
    opening.error = "message catalogue not found: " +
                    (opening.passedOver.empty()
                         ? "no " + fileName + " in " + (directory.empty() ? "./" : directory) +
                               " nor in the current directory nor in " + installed + ", and "
                         : "no usable " + fileName + ", and ") +
                    executablePath + " carries none (" + executableError + ")";
    return opening;
}

CatalogueInstallation::CatalogueInstallation(const MessageCatalogue& catalogue)
    : previous_(installedCatalogue) {
    installedCatalogue = &catalogue;
}

CatalogueInstallation::~CatalogueInstallation() {
    installedCatalogue = previous_;
}

std::string CatalogueText(uint16_t key) {
    return installedCatalogue ? installedCatalogue->Text(key) : std::string();
}

}  // namespace vx
