// "VELKORIX.CFG": the 128-byte record that the shell shares with the other
// programs of the suite (data directory, field colours, default field
// character). It has no lasting copy in memory: every edit reads the record,
// changes its own field and writes all 128 bytes back, so that fields the
// shell does not know are kept.
#pragma once

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/atomic_file.h"
#include "platform/path_resolver.h"

namespace vx {

inline constexpr std::size_t kSharedConfigSize = 128;
inline constexpr char kSharedConfigFileName[] = "VELKORIX.CFG";
inline constexpr std::size_t kDataDirectoryMax = 49;

// Offsets of the fields in the record.
inline constexpr std::size_t kDataDirectoryAt = 28;  // length byte, then the characters
inline constexpr std::size_t kTextColourAt = 93;
inline constexpr std::size_t kEntryColourAt = 94;
inline constexpr std::size_t kBackgroundAt = 95;
inline constexpr std::size_t kFieldCharAt = 96;
inline constexpr std::size_t kSearchColourAt = 97;

// The record seen as a palette, as the field-colour dialog edits it: entry p
// (1-based) is the byte at offset p - 1.
using SharedConfigPalette = std::array<uint8_t, kSharedConfigSize>;
constexpr int PaletteEntryOf(std::size_t offset) {
    return static_cast<int>(offset) + 1;
}

enum class FieldStoreResult {
    Stored,
    TooLong,  // the value does not fit its fixed-size field: nothing was changed
};

class SharedConfig {
  public:
    SharedConfig();  // the defaults: "C:\VELKOR6", colours 0x0E 0x0F 0 0x70, '_'

    // The defaults overlaid with what a file holds: its first 128 bytes, or
    // fewer, the rest staying the defaults.
    static SharedConfig FromBytes(std::string_view bytes);
    std::string Bytes() const;  // the 128 bytes to write

    // Offset 28: a length byte and up to 49 characters; the rest of the field
    // is written blank. A longer value is refused, not cut.
    std::string DataDirectory() const;
    FieldStoreResult SetDataDirectory(std::string_view directory);

    uint8_t TextColour() const { return bytes_[kTextColourAt]; }
    uint8_t EntryColour() const { return bytes_[kEntryColourAt]; }
    uint8_t BackgroundNumber() const { return bytes_[kBackgroundAt]; }  // colour number 0-15
    uint8_t FieldChar() const { return bytes_[kFieldCharAt]; }
    uint8_t SearchColour() const { return bytes_[kSearchColourAt]; }
    void SetTextColour(uint8_t attribute) { bytes_[kTextColourAt] = attribute; }
    void SetEntryColour(uint8_t attribute) { bytes_[kEntryColourAt] = attribute; }
    void SetBackgroundNumber(uint8_t number) { bytes_[kBackgroundAt] = number; }
    void SetFieldChar(uint8_t c) { bytes_[kFieldCharAt] = c; }
    void SetSearchColour(uint8_t attribute) { bytes_[kSearchColourAt] = attribute; }

    SharedConfigPalette AsPalette() const { return bytes_; }
    void SetFromPalette(const SharedConfigPalette& palette) { bytes_ = palette; }

    bool operator==(const SharedConfig&) const = default;

  private:
    std::array<uint8_t, kSharedConfigSize> bytes_;
};

struct SharedConfigLoad {
    SharedConfig record;        // the defaults when nothing could be read
    std::size_t bytesRead = 0;  // below 128 for a short file
    bool opened = false;
    int error = 0;  // errno when not opened: ENOENT, or EINVAL for what is not a regular file
};

// The file in the current directory (an existing case variant of its name
// is the one read and written).
HostPath SharedConfigPath();

// A file that cannot be opened or read leaves the defaults. A FIFO or
// device is never opened for good.
SharedConfigLoad LoadSharedConfig(const HostPath& path);

// All 128 bytes, through a temporary file and a rename; a new file gets the
// ordinary mode, since the suite's other programs read it.
SaveResult SaveSharedConfig(const HostPath& path, const SharedConfig& record);

enum class SharedEditResult {
    Cancelled,  // the edit gave up: nothing was written
    Saved,
    CannotWrite,  // the file could not be written (the caller shows message 175)
    // The file exists but cannot be read (not a regular file, no
    // permission): nothing was asked or written, lest the fields of the
    // other programs be lost.
    CannotRead,
};

struct SharedEdit {
    SharedEditResult result = SharedEditResult::Cancelled;
    int error = 0;  // errno of the read when CannotRead, of the save when CannotWrite
    OpenRefusal refusal = OpenRefusal::None;  // CannotWrite: a name another user planted
    bool operator==(SharedEditResult other) const { return result == other; }
};

// The read-modify-write rule of every editor of the record: read it (or take
// the defaults when there is no file), let `edit` change its own field (it
// runs the dialog and returns false when that was cancelled), then write all
// 128 bytes back.
template <typename Edit>
SharedEdit EditSharedConfig(const HostPath& path, Edit edit) {
    const SharedConfigLoad load = LoadSharedConfig(path);
    if (!load.opened && load.error != ENOENT) return {SharedEditResult::CannotRead, load.error};
    SharedConfig record = load.record;
    if (!edit(record)) return {SharedEditResult::Cancelled};
    const SaveResult saved = SaveSharedConfig(path, record);
    if (saved.Ok()) return {SharedEditResult::Saved};
    return {SharedEditResult::CannotWrite, saved.error, saved.refusal};
}

// The record step of the default-field-character command: the first
// character of the answer; an empty answer keeps the old character.
void ApplyFieldChar(SharedConfig& record, std::string_view answer);

// The field-colour dialog shows the background colour number as an
// attribute, b * 16 + b (0, black on black, shows as 8). FieldColourPalette
// gives the palette it edits; ApplyFieldColourPalette keeps the edited
// palette and stores back the background part of the "Fond" attribute.
uint8_t BackgroundAttribute(uint8_t number);
SharedConfigPalette FieldColourPalette(const SharedConfig& record);
void ApplyFieldColourPalette(SharedConfig& record, const SharedConfigPalette& edited);

}  // namespace vx
