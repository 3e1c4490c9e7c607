/*
 * Hands out a source's bytes in order, numbers with the low byte first. Each read calls Fill,
 * which makes the bytes available in buffer_ or sets failed_, and then advances position_; after a
 * failure the position stays where it was and later reads are refused.
 */
#include "help/help_record_reader.h"

#include <algorithm>

namespace vx {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

}  // namespace

uint64_t HelpRecordReader::Remaining() const {
    const uint64_t size = source_.Size();
    // A position beyond the end gives 0, where the plain subtraction would wrap to a huge count.
    return position_ < size ? size - position_ : 0;
}

// Makes the `count` bytes at the position available in the buffer.
bool HelpRecordReader::Fill(std::size_t count) {
    if (failed_) return false;
    if (count > Remaining()) {
        failed_ = true;
        return false;
    }
    // A request that runs over the buffer's end is not joined from two parts: the buffer is
    // refilled from the position on.
    const bool buffered =
        position_ >= bufferStart_ && position_ + count <= bufferStart_ + buffer_.size();
    if (buffered) return true;
    // Reads ahead up to kChunk but not past the end: 2 bytes asked with 1000 left read 1000. A
    // larger `count` is read whole.
    const uint64_t want = std::max<uint64_t>(count, std::min<uint64_t>(kChunk, Remaining()));
    if (!source_.Read(position_, want, buffer_)) {
        failed_ = true;
        buffer_.clear();
        return false;
    }
    bufferStart_ = position_;
    return true;
}

bool HelpRecordReader::ReadByte(uint8_t& value) {
    if (!Fill(1)) return false;
    value = uint8_t(buffer_[position_ - bufferStart_]);
    ++position_;
    return true;
}

bool HelpRecordReader::ReadWord(uint16_t& value) {
    if (!Fill(2)) return false;
    const std::size_t at = position_ - bufferStart_;
    // Bytes 0x34 0x12 give 0x1234. The casts keep a char of 0x80 or more from being sign-extended
    // into the other byte.
    value = uint16_t(uint8_t(buffer_[at]) | (uint8_t(buffer_[at + 1]) << 8));
    position_ += 2;
    return true;
}

bool HelpRecordReader::ReadInt16(int16_t& value) {
    uint16_t word = 0;
    if (!ReadWord(word)) return false;
    value = int16_t(word);
    return true;
}

bool HelpRecordReader::ReadInt32(int32_t& value) {
    if (!Fill(4)) return false;
    const std::size_t at = position_ - bufferStart_;
    uint32_t bits = 0;
    for (int i = 3; i >= 0; --i) bits = (bits << 8) | uint8_t(buffer_[at + std::size_t(i)]);
    value = int32_t(bits);
    position_ += 4;
    return true;
}

bool HelpRecordReader::ReadBytes(std::size_t count, std::string& out) {
    if (!Fill(count)) return false;
    out.assign(buffer_, std::size_t(position_ - bufferStart_), count);
    position_ += count;
    return true;
}

bool HelpRecordReader::Skip(std::size_t count) {
    if (failed_ || count > Remaining()) {
        failed_ = true;
        return false;
    }
    // Reads nothing; the next Fill finds out whether the buffer still covers the position.
    position_ += count;
    return true;
}

}  // namespace vx
