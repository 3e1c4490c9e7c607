// Finding the resource block that is appended to an executable. The block
// follows the executable's own image: an MZ load image, or for ELF the
// furthest byte that its headers describe. After the image come blocks, each
// a 4-byte signature and a 4-byte size of what follows those 8 bytes:
// "FBOV" blocks are passed over, "FBPR" is the resource file.
// The reader of the catalogue and velkorix-res share this walk.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

class ReadOnlyFile;

// Ranges of a file or of memory, read on demand.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    virtual uint64_t Size() const = 0;
    // Exactly `count` bytes at `offset`; false when the range is not all there.
    virtual bool Read(uint64_t offset, uint64_t count, std::string& out) const = 0;
};

class MemoryByteSource final : public ByteSource {
  public:
    explicit MemoryByteSource(std::string_view bytes) : bytes_(bytes) {}
    uint64_t Size() const override { return bytes_.size(); }
    bool Read(uint64_t offset, uint64_t count, std::string& out) const override;

  private:
    std::string_view bytes_;
};

class FileByteSource final : public ByteSource {
  public:
    explicit FileByteSource(const ReadOnlyFile& file) : file_(file) {}
    uint64_t Size() const override;
    bool Read(uint64_t offset, uint64_t count, std::string& out) const override;

  private:
    const ReadOnlyFile& file_;
};

struct ImageEnd {
    std::optional<uint64_t> end;  // first byte after the image; 0 for a file of no known format
    std::string error;            // why the headers could not be followed
};

// Where the executable image ends: MZ (page count and last-page byte count),
// ELF 32/64-bit in either byte order (the furthest of the header tables'
// ends, the program headers' file ranges and the sections' ends, SHT_NOBITS
// sections excepted), 0 for anything else.
ImageEnd ExecutableImageEnd(const ByteSource& source);

inline constexpr std::string_view kResourceSignature = "FBPR";
inline constexpr std::string_view kOverlaySignature = "FBOV";

struct ResourceBlockSearch {
    std::optional<uint64_t> blockOffset;  // the "FBPR" block, when found
    uint64_t blockSize = 0;               // its whole length, 8 + its size field
    // Where a new resource block belongs: the old block's place, or the end
    // of the blocks when there is none. Empty when the file ends in data that
    // is not a block, which a tool must not cut off.
    std::optional<uint64_t> appendAt;
    std::string error;  // why no block was found
};

ResourceBlockSearch FindResourceBlock(const ByteSource& source);

}  // namespace vx
