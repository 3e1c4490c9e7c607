// Sequential little-endian reads from a help file at a position, through a
// buffer, so that a topic of thousands of links costs a few reads. A read
// past the end of the file fails and every later read fails too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "catalogue/executable_image.h"

namespace vx {

class HelpRecordReader {
  public:
    HelpRecordReader(const ByteSource& source, uint64_t position)
        : source_(source), position_(position) {}

    bool ReadByte(uint8_t& value);
    bool ReadWord(uint16_t& value);
    bool ReadInt16(int16_t& value);
    bool ReadInt32(int32_t& value);
    // Exactly `count` bytes into `out`, or false without reading past the end.
    bool ReadBytes(std::size_t count, std::string& out);
    bool Skip(std::size_t count);

    bool Failed() const { return failed_; }
    // Bytes left between the position and the end of the file.
    uint64_t Remaining() const;

  private:
    bool Fill(std::size_t count);

    const ByteSource& source_;
    uint64_t position_;  // of the next byte to hand out
    std::string buffer_;
    uint64_t bufferStart_ = 0;
    bool failed_ = false;
};

}  // namespace vx
