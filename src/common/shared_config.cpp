#include "common/shared_config.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/readonly_file.h"

namespace vx {
namespace {

constexpr char kIdentification[] = "Velkorix Configuration File";  // offset 0, 27 bytes
constexpr std::size_t kEndOfTextAt = 27;
constexpr uint8_t kEndOfText = 0x1A;  // typing the file shows only the text
constexpr char kDefaultDataDirectory[] = "C:\\VELKOR6";
constexpr uint8_t kNoBackground = 8;  // shown for black on black

}  // namespace

SharedConfig::SharedConfig() {
    bytes_.fill(0);
    // The length leaves out the closing zero: the 27 letters fill offsets 0 to 26, right before
    // the end-of-text mark at 27 and the directory's length byte at 28.
    std::memcpy(bytes_.data(), kIdentification, sizeof kIdentification - 1);
    bytes_[kEndOfTextAt] = kEndOfText;
    // The default directory is followed by zeros; only an edit writes blanks.
    bytes_[kDataDirectoryAt] = sizeof kDefaultDataDirectory - 1;
    std::memcpy(bytes_.data() + kDataDirectoryAt + 1, kDefaultDataDirectory,
                sizeof kDefaultDataDirectory - 1);
    SetTextColour(0x0E);
    SetEntryColour(0x0F);
    SetBackgroundNumber(0);
    SetFieldChar('_');
    SetSearchColour(0x70);
}

SharedConfig SharedConfig::FromBytes(std::string_view bytes) {
    SharedConfig record;
    const std::size_t n = std::min(bytes.size(), kSharedConfigSize);
    std::memcpy(record.bytes_.data(), bytes.data(), n);
    return record;
}

std::string SharedConfig::Bytes() const {
    return std::string(reinterpret_cast<const char*>(bytes_.data()), bytes_.size());
}

std::string SharedConfig::DataDirectory() const {
    // Another program may have written any length byte: read no further than the field.
    const std::size_t length = std::min<std::size_t>(bytes_[kDataDirectoryAt], kDataDirectoryMax);
    const auto first = bytes_.begin() + kDataDirectoryAt + 1;
    return std::string(first, first + static_cast<std::ptrdiff_t>(length));
}

FieldStoreResult SharedConfig::SetDataDirectory(std::string_view directory) {
    // Checked before the first write, so a refusal leaves the record as it was; it also makes the
    // size fit the one-byte length.
    if (directory.size() > kDataDirectoryMax) return FieldStoreResult::TooLong;
    bytes_[kDataDirectoryAt] = static_cast<uint8_t>(directory.size());
    const auto first = bytes_.begin() + kDataDirectoryAt + 1;
    // Blanks the whole field first, so that a shorter name leaves no tail of the old one.
    std::fill(first, first + kDataDirectoryMax, ' ');
    std::copy(directory.begin(), directory.end(), first);
    return FieldStoreResult::Stored;
}

HostPath SharedConfigPath() {
    return ResolveHostChild(HostPath(), kSharedConfigFileName).host;
}

SharedConfigLoad LoadSharedConfig(const HostPath& path) {
    SharedConfigLoad load;
    const std::optional<ReadOnlyFile> file = ReadOnlyFile::Open(path.value, load.error);
    if (!file) return load;
    // An empty file skips the read and still counts as opened, with the defaults and bytesRead 0.
    const uint64_t size = std::min<uint64_t>(file->Size(), kSharedConfigSize);
    std::string bytes;
    if (size > 0 && !file->ReadAt(0, size, bytes)) {
        // Since opened stays false and EIO is not ENOENT, EditSharedConfig gives up here instead
        // of writing defaults over the file.
        load.error = EIO;
        return load;
    }
    load.opened = true;
    load.bytesRead = bytes.size();
    load.record = SharedConfig::FromBytes(bytes);
    return load;
}

SaveResult SaveSharedConfig(const HostPath& path, const SharedConfig& record) {
    SaveOptions options;
    options.kind = SaveKind::ShellFile;
    options.computedName = kSharedConfigFileName;
    return SaveFileAtomically(path, record.Bytes(), options);
}

void ApplyFieldChar(SharedConfig& record, std::string_view answer) {
    if (!answer.empty()) record.SetFieldChar(static_cast<uint8_t>(answer.front()));
}

uint8_t BackgroundAttribute(uint8_t number) {
    const auto attribute = static_cast<uint8_t>(number * 16 + number);
    return attribute == 0 ? kNoBackground : attribute;
}

SharedConfigPalette FieldColourPalette(const SharedConfig& record) {
    SharedConfigPalette palette = record.AsPalette();
    palette[kBackgroundAt] = BackgroundAttribute(record.BackgroundNumber());
    return palette;
}

void ApplyFieldColourPalette(SharedConfig& record, const SharedConfigPalette& edited) {
    // The order matters: the palette brings in the shown attribute, which the next line replaces
    // by its high half. So 0x33 goes back to 3, and the 8 shown for black goes back to 0.
    record.SetFromPalette(edited);
    record.SetBackgroundNumber(static_cast<uint8_t>(edited[kBackgroundAt] >> 4));
}

}  // namespace vx
