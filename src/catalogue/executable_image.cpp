#include "catalogue/executable_image.h"

#include <algorithm>
#include <sstream>

#include "platform/readonly_file.h"

namespace vx {

bool MemoryByteSource::Read(uint64_t offset, uint64_t count, std::string& out) const {
    if (offset > bytes_.size() || count > bytes_.size() - offset) return false;
    out.assign(bytes_.substr(size_t(offset), size_t(count)));
    return true;
}

uint64_t FileByteSource::Size() const {
    return file_.Size();
}

bool FileByteSource::Read(uint64_t offset, uint64_t count, std::string& out) const {
    return file_.ReadAt(offset, count, out);
}

namespace {

uint64_t Unsigned(std::string_view bytes, size_t at, size_t width, bool bigEndian) {
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i) {
        const uint8_t byte = uint8_t(bytes[at + (bigEndian ? i : width - 1 - i)]);
        value = value << 8 | byte;
    }
    return value;
}

ImageEnd Failure(std::string error) {
    return ImageEnd{std::nullopt, std::move(error)};
}

ImageEnd MzImageEnd(const ByteSource& source) {
    std::string header;
    if (!source.Read(0, 6, header)) return Failure("truncated MZ header");
    const uint64_t lastPageBytes = Unsigned(header, 2, 2, false);
    const uint64_t pages = Unsigned(header, 4, 2, false);
    if (pages == 0 || lastPageBytes >= 512) return Failure("malformed MZ header");
    const uint64_t end = pages * 512 - (lastPageBytes == 0 ? 0 : 512 - lastPageBytes);
    if (end > source.Size()) return Failure("the MZ load image runs past the end of the file");
    return ImageEnd{end, {}};
}

// Field positions of the ELF headers for one class (32- or 64-bit).
struct ElfLayout {
    size_t headerSize, addressSize;
    size_t phOff, shOff, phEntSize, phNum, shEntSize, shNum;
    size_t phEntryMin, phOffset, phFileSize;
    size_t shEntryMin, shType, shOffset, shSize, shInfo;
};

constexpr ElfLayout kElf32{52, 4, 28, 32, 42, 44, 46, 48, 32, 4, 16, 40, 4, 16, 20, 28};
constexpr ElfLayout kElf64{64, 8, 32, 40, 54, 56, 58, 60, 56, 8, 32, 64, 4, 24, 32, 44};

constexpr uint32_t kSectionNoBits = 8;
constexpr uint64_t kExtendedProgramCount = 0xFFFF;

class ElfWalk {
  public:
    ElfWalk(const ByteSource& source, const ElfLayout& layout, bool bigEndian)
        : source_(source), layout_(layout), bigEndian_(bigEndian) {}

    ImageEnd Run() {
        std::string header;
        if (!source_.Read(0, layout_.headerSize, header)) return Failure("truncated ELF header");
        const size_t word = layout_.addressSize;
        const uint64_t phOff = Field(header, layout_.phOff, word);
        const uint64_t shOff = Field(header, layout_.shOff, word);
        const uint64_t phEntSize = Field(header, layout_.phEntSize, 2);
        uint64_t phNum = Field(header, layout_.phNum, 2);
        const uint64_t shEntSize = Field(header, layout_.shEntSize, 2);
        uint64_t shNum = Field(header, layout_.shNum, 2);
        end_ = layout_.headerSize;

        std::string sections;
        if (shOff != 0) {
            if (shEntSize < layout_.shEntryMin) return Failure("malformed ELF section headers");
            // Counts too large for the header are kept in section 0.
            if (shNum == 0 || phNum == kExtendedProgramCount) {
                std::string first;
                if (!source_.Read(shOff, shEntSize, first))
                    return Failure("ELF section header 0 lies outside the file");
                if (shNum == 0) shNum = Field(first, layout_.shSize, word);
                if (phNum == kExtendedProgramCount) phNum = Field(first, layout_.shInfo, 4);
            }
            if (!Table(shOff, shNum, shEntSize, sections))
                return Failure("ELF section header table lies outside the file");
        }
        std::string programs;
        if (phOff != 0 && phNum != 0) {
            if (phEntSize < layout_.phEntryMin) return Failure("malformed ELF program headers");
            if (!Table(phOff, phNum, phEntSize, programs))
                return Failure("ELF program header table lies outside the file");
        }
        for (uint64_t i = 0; i < phNum && !programs.empty(); ++i) {
            const size_t at = size_t(i * phEntSize);
            if (!Range(Field(programs, at + layout_.phOffset, word),
                       Field(programs, at + layout_.phFileSize, word)))
                return Failure("an ELF segment lies outside the file");
        }
        for (uint64_t i = 0; i < shNum && !sections.empty(); ++i) {
            const size_t at = size_t(i * shEntSize);
            if (Field(sections, at + layout_.shType, 4) == kSectionNoBits) continue;
            if (!Range(Field(sections, at + layout_.shOffset, word),
                       Field(sections, at + layout_.shSize, word)))
                return Failure("an ELF section lies outside the file");
        }
        return ImageEnd{end_, {}};
    }

  private:
    uint64_t Field(std::string_view bytes, size_t at, size_t width) const {
        return Unsigned(bytes, at, width, bigEndian_);
    }

    // Takes in a range of the file; false when it does not lie inside it.
    bool Range(uint64_t offset, uint64_t size) {
        const uint64_t fileSize = source_.Size();
        if (offset > fileSize || size > fileSize - offset) return false;
        end_ = std::max(end_, offset + size);
        return true;
    }

    bool Table(uint64_t offset, uint64_t count, uint64_t entrySize, std::string& out) {
        const uint64_t fileSize = source_.Size();
        if (count != 0 && entrySize > fileSize / count) return false;
        return Range(offset, count * entrySize) && source_.Read(offset, count * entrySize, out);
    }

    const ByteSource& source_;
    const ElfLayout& layout_;
    const bool bigEndian_;
    uint64_t end_ = 0;
};

ImageEnd ElfImageEnd(const ByteSource& source, std::string_view ident) {
    const uint8_t elfClass = uint8_t(ident[4]);
    const uint8_t byteOrder = uint8_t(ident[5]);
    if ((elfClass != 1 && elfClass != 2) || (byteOrder != 1 && byteOrder != 2))
        return Failure("unknown ELF class or byte order");
    return ElfWalk(source, elfClass == 1 ? kElf32 : kElf64, byteOrder == 2).Run();
}

std::string AtOffset(std::string_view what, uint64_t offset) {
    std::ostringstream text;
    text << what << " at offset " << offset;
    return text.str();
}

}  // namespace

ImageEnd ExecutableImageEnd(const ByteSource& source) {
    std::string ident;
    if (source.Read(0, 6, ident) && ident.compare(0, 4,
                                                  "\x7F"
                                                  "ELF") == 0)
        return ElfImageEnd(source, ident);
    if (source.Read(0, 2, ident) && (ident == "MZ" || ident == "ZM")) return MzImageEnd(source);
    return ImageEnd{0, {}};
}

ResourceBlockSearch FindResourceBlock(const ByteSource& source) {
    ResourceBlockSearch search;
    const ImageEnd image = ExecutableImageEnd(source);
    if (!image.end) {
        search.error = image.error;
        return search;
    }
    const uint64_t fileSize = source.Size();
    uint64_t at = *image.end;
    std::string header;
    while (at < fileSize) {
        if (!source.Read(at, 8, header)) {
            search.error = AtOffset("a truncated block header", at);
            return search;
        }
        const std::string_view signature = std::string_view(header).substr(0, 4);
        const uint64_t length = 8 + Unsigned(header, 4, 4, false);
        if (signature != kResourceSignature && signature != kOverlaySignature) {
            search.error = AtOffset("data that is not a resource block", at);
            return search;
        }
        if (length > fileSize - at) {
            search.error = AtOffset("a block that runs past the end of the file", at);
            // A broken resource block may be replaced; broken overlay code is left alone.
            if (signature == kResourceSignature) search.appendAt = at;
            return search;
        }
        if (signature == kResourceSignature) {
            search.blockOffset = at;
            search.blockSize = length;
            search.appendAt = at;
            return search;
        }
        at += length;
    }
    search.appendAt = at;
    search.error = "no resource block after the executable image";
    return search;
}

}  // namespace vx
