// How a file's bytes become the editor's text and back, a piece at a time.
// The encoding rules: a file that is valid UTF-8 and holds multi-byte
// sequences is UTF-8 (a byte-order mark is skipped and written back); any
// other file is CP437, read as bytes. The line-end rules: the text always
// holds CR LF; a file with at least one LF and no CR at all is an LF file,
// converted on loading and back on saving; any other file is kept exactly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

enum class FileEncoding : uint8_t {
    Ascii,  // no byte above 0x7F: saved in the host's charset
    Cp437,
    Utf8,
};

enum class FileLineEnds : uint8_t { Kept, Lf };

struct FileFormat {
    FileEncoding encoding = FileEncoding::Ascii;
    FileLineEnds lineEnds = FileLineEnds::Kept;
    bool byteOrderMark = false;
};

// Streaming decoder: UTF-8 is assumed until a byte proves otherwise, then
// the caller starts again with `cp437Only` (the bytes already given were
// decoded as UTF-8). Runs of ASCII are copied as they are.
class TextDecoder {
  public:
    explicit TextDecoder(bool cp437Only) : cp437Only_(cp437Only) {}

    // Appends the CP437 text of `bytes` to `out`; false when the file
    // turned out not to be UTF-8.
    bool feed(std::string_view bytes, std::string& out);
    // With cp437Only the bytes are the text: the caller keeps them as they
    // are and only lets the decoder look.
    bool passesThrough() const { return cp437Only_; }
    void look(std::string_view bytes);
    // The end of the file; false when it ends inside a UTF-8 sequence.
    bool finish(std::string& out);

    FileEncoding encoding() const;
    bool byteOrderMark() const { return bom_; }
    // False when a UTF-8 character has no CP437 form ('?' stands in), a PC
    // glyph such as ♪ included: saving would lose it.
    bool lossless() const { return firstLacking_.empty(); }
    // The first such character, as UTF-8.
    const std::string& firstLacking() const { return firstLacking_; }

  private:
    bool cp437Only_;
    bool sawHigh_ = false;
    bool bom_ = false;
    bool atStart_ = true;
    std::string pending_;  // an incomplete sequence at the end of a piece
    std::string firstLacking_;
};

// Streaming line-end conversion on loading. `feed` returns false when a
// CR shows up after LF ends were converted: the file then keeps its line
// ends and must be read again with `keepExactly`.
class LineEndDecoder {
  public:
    explicit LineEndDecoder(bool keepExactly) : keep_(keepExactly) {}
    bool feed(std::string_view text, std::string& out);
    // Once the file is known to keep its line ends, text passes unchanged
    // and need not be fed.
    bool passesThrough() const { return keep_ || (decided_ && !converting_); }
    FileLineEnds lineEnds() const { return converting_ ? FileLineEnds::Lf : FileLineEnds::Kept; }

  private:
    bool keep_;
    bool decided_ = false;
    bool converting_ = false;
};

// Streaming encoder for saving: the text's pieces in order, to file bytes.
class TextEncoder {
  public:
    // `hostIsUtf8` decides how an Ascii file (and a new one) is written.
    TextEncoder(const FileFormat& format, bool hostIsUtf8);
    // Appends the file bytes of `text` to `out`.
    void feed(std::string_view text, std::string& out);
    void finish(std::string& out);

  private:
    bool utf8_;
    bool lf_;
    bool bomDue_;
    bool pendingCr_ = false;
};

}  // namespace vx
