/*
 * Opens a help file, or one held in memory, and reads its header and index in the constructor;
 * topics are read by others through Stream. Bad contents end up as flags: a wrong signature leaves
 * isHelpFile_ false, an unreadable index sets the stream error, and either way the index stays
 * empty.
 */
#include "help/help_document.h"

#include <algorithm>
#include <utility>

#include "help/help_file_layout.h"
#include "help/help_record_reader.h"
#include "platform/readonly_file.h"

namespace vx {

// The bytes behind the stream: a file, or a string in memory.
struct HelpDocument::Storage {
    std::optional<ReadOnlyFile> file;
    std::string bytes;
    // Declared last, so it is destroyed before the file or string it was made from.
    std::unique_ptr<ByteSource> source;
};

int32_t TopicIndex::Lookup(uint16_t context) const {
    // Needs ascending contexts, which ReadHeaderAndIndex gives by counting up. With entries for 1
    // and 4, a search for 3 stops at 4 and yields -1.
    const auto found = std::lower_bound(
        entries_.begin(), entries_.end(), context,
        [](const Entry& entry, uint16_t wanted) { return entry.context < wanted; });
    return found != entries_.end() && found->context == context ? found->position : -1;
}

std::optional<HelpDocument> HelpDocument::OpenFile(const HostPath& path, std::string* error) {
    std::optional<ReadOnlyFile> file = ReadOnlyFile::Open(path.value, error);
    if (!file) return std::nullopt;
    auto storage = std::make_unique<Storage>();
    storage->file = std::move(file);
    storage->source = std::make_unique<FileByteSource>(*storage->file);
    return HelpDocument(std::move(storage));
}

HelpDocument HelpDocument::FromBytes(std::string bytes) {
    auto storage = std::make_unique<Storage>();
    storage->bytes = std::move(bytes);
    storage->source = std::make_unique<MemoryByteSource>(storage->bytes);
    return HelpDocument(std::move(storage));
}

HelpDocument::HelpDocument(std::unique_ptr<Storage> storage) : storage_(std::move(storage)) {
    ReadHeaderAndIndex();
}

// Defaulted here, where Storage is complete: the header only declares it, and unique_ptr needs the
// full type to destroy it.
HelpDocument::HelpDocument(HelpDocument&&) noexcept = default;
HelpDocument& HelpDocument::operator=(HelpDocument&&) noexcept = default;
HelpDocument::~HelpDocument() = default;

const ByteSource& HelpDocument::Stream() const {
    return *storage_->source;
}

std::optional<uint8_t> HelpDocument::FixedScheme() const {
    if (!isHelpFile_ || variant_ >= kHelpFixedSchemeCount) return std::nullopt;
    return variant_;
}

void HelpDocument::ReadHeaderAndIndex() {
    const ByteSource& source = Stream();
    std::string signature;
    if (source.Size() <= 4 || !source.Read(0, 4, signature)) return;
    variant_ = uint8_t(signature[0]);
    isHelpFile_ = signature.compare(1, 3, kHelpSignatureTail) == 0;
    if (!isHelpFile_) return;

    HelpRecordReader header(source, 8);
    if (!header.ReadInt32(indexPosition_) || indexPosition_ < 0) {
        streamError_ = true;
        return;
    }
    HelpRecordReader reader(source, uint64_t(indexPosition_));
    uint16_t type = 0, count = 0;
    // The entries must all fit before the first is read, which is why the loop ignores ReadInt32's
    // result: a count of 3 needs 12 bytes, and 11 give 11 / 4 = 2, an error.
    if (!reader.ReadWord(type) || type != kHelpIndexRecord || !reader.ReadWord(count) ||
        reader.Remaining() / 4 < count) {
        streamError_ = true;
        return;
    }
    for (uint32_t context = 0; context < count; ++context) {
        int32_t position = 0;
        reader.ReadInt32(position);
        if (position > 0) index_.Append({uint16_t(context), position});
    }
}

}  // namespace vx
