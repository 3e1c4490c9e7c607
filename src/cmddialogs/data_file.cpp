/*
 * Reads a form's header once at opening, then hands out its records one at a time. Both ways of
 * opening wrap their input in a Source and run ReadHeader, which collects the fields and derives
 * the header length, record length and record count; every later file position is computed from
 * these three. ReadNextRecord serves the current record from a read-ahead buffer, refilled when
 * the record lies outside it, and FillRecord spreads its bytes over the fields. Values live in the
 * field list itself, so each read overwrites those of the one before.
 */
#include "cmddialogs/data_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string_view>

#include "platform/cp437.h"

namespace vx {
namespace {

constexpr uint64_t kDataPerLine = 78;
constexpr uint64_t kLineTail = 3;  // marker, CR, LF
constexpr std::size_t kNameLength = 10;
// A header line is kept up to this many bytes; the rest up to its line end
// is skipped, so a file without line ends cannot make a line grow unbounded.
constexpr std::size_t kLineLimit = 1024;
constexpr uint64_t kChunk = 64 * 1024;
constexpr uint64_t kReadAhead = 1024 * 1024;
// The header counts its fields in 16 bits.
constexpr int64_t kMaxFields = 0xFFFF;

// Whole lines of the header, read in chunks; the position after the last
// line end read is the header's length.
template <class Source>
class HeaderLines {
  public:
    // Keeps a reference: the source must outlive this reader.
    explicit HeaderLines(const Source& source) : source_(source) {}

    // False at the end of the file (a last line without a line end is
    // still a line).
    bool Next(std::string& line) {
        line.clear();
        bool any = false;
        while (true) {
            if (at_ == chunk_.size()) {
                // At the end of the source the answer is `any`, which is true once a chunk has had
                // bytes for this line. The chunk start stays put, so Position then equals the file
                // size.
                if (chunkStart_ + chunk_.size() >= source_.Size()) return any;
                chunkStart_ += chunk_.size();
                const uint64_t count = std::min(kChunk, source_.Size() - chunkStart_);
                if (!source_.ReadAt(chunkStart_, count, chunk_)) return false;
                at_ = 0;
            }
            any = true;
            const std::size_t end = chunk_.find('\n', at_);
            const std::size_t stop = end == std::string::npos ? chunk_.size() : end;
            if (line.size() < kLineLimit)
                line.append(chunk_, at_, std::min(stop - at_, kLineLimit - line.size()));
            // Advances over the whole stretch, including bytes beyond the line limit that were not
            // kept, so that Position stays exact for long lines.
            at_ = end == std::string::npos ? stop : end + 1;
            if (end != std::string::npos) break;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }

    uint64_t Position() const { return chunkStart_ + at_; }

  private:
    const Source& source_;
    std::string chunk_;
    uint64_t chunkStart_ = 0;
    std::size_t at_ = 0;
};

// Decimal integers of a header line, separated by blanks.
class LineScanner {
  public:
    explicit LineScanner(std::string_view line) : line_(line) {}

    // Moves the position on success alone. A number must end at a blank, a control character or
    // the line's end, so "12x" is refused as a whole.
    std::optional<int64_t> Number() {
        while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
        const char* begin = line_.data() + pos_;
        const char* end = line_.data() + line_.size();
        // from_chars does not accept a plus sign.
        if (begin != end && *begin == '+') ++begin;
        int64_t value = 0;
        const auto [ptr, error] = std::from_chars(begin, end, value);
        if (error != std::errc() || ptr == begin) return std::nullopt;
        // Compared unsigned, so that bytes from 0x80 up count as characters and not as blanks
        // where char is signed.
        if (ptr != end && uint8_t(*ptr) > ' ') return std::nullopt;
        pos_ = std::size_t(ptr - line_.data());
        return value;
    }
    std::optional<char> Char() {
        if (pos_ >= line_.size()) return std::nullopt;
        return line_[pos_++];
    }
    // Gives fewer characters when the line is short. The position never passes the line's end,
    // which substr would answer with an exception.
    std::string Take(std::size_t count) {
        const std::string_view taken = line_.substr(pos_, count);
        pos_ += taken.size();
        return std::string(taken);
    }
    std::string Rest() { return Take(std::string_view::npos); }

  private:
    std::string_view line_;
    std::size_t pos_ = 0;
};

std::string TrimmedName(std::string name) {
    name = Cp437UpperCase(name);
    while (!name.empty() && uint8_t(name.back()) <= ' ') name.pop_back();
    return name;
}

// Code 102 gives type 6 with 2 decimals; 20 or -1 gives type 1 with none.
uint8_t FieldType(int64_t code, uint8_t& decimals) {
    decimals = 0;
    if (code >= 100) {
        decimals = uint8_t(code - 100);
        return 6;
    }
    return code >= 0 && code <= 14 ? uint8_t(code) : 1;
}

// The display character and the name are taken by position, so a name may hold blanks; the eight
// numbers after them are separated by blanks.
std::optional<FieldInfo> ReadFieldLine(std::string_view line) {
    LineScanner scan(line);
    FieldInfo field;
    const std::optional<char> display = scan.Char();
    if (!display) return std::nullopt;
    field.displayChar = *display;
    field.name = TrimmedName(scan.Take(kNameLength));
    int64_t numbers[8];
    for (int64_t& number : numbers) {
        const std::optional<int64_t> read = scan.Number();
        if (!read) return std::nullopt;
        number = *read;
    }
    const int64_t length = numbers[6];
    // Checked before the cast to 8 bits, which would turn 256 into 0 and the field into a
    // text-only line.
    if (length < 0 || length > 255) return std::nullopt;
    field.promptColumn = int16_t(numbers[0]);
    field.promptRow = int16_t(numbers[1]);
    field.promptColour = uint8_t(numbers[2]);
    field.fieldColumn = int16_t(numbers[3]);
    field.fieldRow = int16_t(numbers[4]);
    field.type = FieldType(numbers[5], field.decimals);
    field.length = uint8_t(length);
    field.fieldColour = uint8_t(numbers[7]);
    // One character is dropped, so further blanks belong to the prompt. A line that ends here
    // gives an empty prompt.
    scan.Char();  // the separator
    field.promptText = scan.Rest().substr(0, 255);
    return field;
}

}  // namespace

// Where the bytes come from: a file read by ranges, or bytes in memory.
class DataFile::Source {
  public:
    explicit Source(ReadOnlyFile file) : file_(std::move(file)) {}
    explicit Source(std::string bytes) : bytes_(std::move(bytes)) {}

    uint64_t Size() const { return file_ ? file_->Size() : bytes_.size(); }
    bool ReadAt(uint64_t offset, uint64_t count, std::string& out) const {
        if (file_) return file_->ReadAt(offset, count, out);
        // Subtracts instead of adding offset and count, whose sum could wrap around.
        if (offset > bytes_.size() || count > bytes_.size() - offset) return false;
        out.assign(bytes_, std::size_t(offset), std::size_t(count));
        return true;
    }

  private:
    std::optional<ReadOnlyFile> file_;
    std::string bytes_;
};

// These are defaulted here and not in the header because destroying the unique_ptr needs the
// complete Source type.
DataFile::DataFile() = default;
DataFile::DataFile(DataFile&&) noexcept = default;
DataFile& DataFile::operator=(DataFile&&) noexcept = default;
DataFile::~DataFile() = default;

std::optional<DataFile> DataFile::Open(const std::string& hostPath) {
    int error = 0;
    return Open(hostPath, error);
}

std::optional<DataFile> DataFile::Open(const std::string& hostPath, int& error) {
    error = 0;
    std::optional<ReadOnlyFile> file = ReadOnlyFile::Open(hostPath, error);
    if (!file) return std::nullopt;
    if (file->Size() > kDataFileMax) {
        error = EFBIG;
        return std::nullopt;
    }
    DataFile data;
    data.source_ = std::make_unique<Source>(std::move(*file));
    if (!data.ReadHeader()) return std::nullopt;
    return data;
}

std::optional<DataFile> DataFile::FromBytes(std::string bytes) {
    DataFile data;
    data.source_ = std::make_unique<Source>(std::move(bytes));
    if (!data.ReadHeader()) return std::nullopt;
    return data;
}

// On false the object is left half filled; both callers discard it.
bool DataFile::ReadHeader() {
    HeaderLines lines(*source_);
    std::string line;
    if (!lines.Next(line)) return false;
    LineScanner first(line);
    const std::optional<int64_t> count = first.Number();
    if (!count || *count < 1 || *count > kMaxFields) return false;
    declaredFieldCount_ = int(*count);
    formColour_ = int(first.Number().value_or(1));

    uint64_t total = 0;
    for (int k = 0; k < declaredFieldCount_; ++k) {
        if (!lines.Next(line)) return false;
        std::optional<FieldInfo> field = ReadFieldLine(line);
        if (!field) return false;
        total += field->length;
        if (field->length != 0) {
            // Counts fields, so two of the same name count twice here but appear once in the name
            // set.
            ++dataFieldCount_;
            fieldNames_.insert(field->name);
        }
        fields_.push_back(std::move(*field));
    }
    headerLength_ = lines.Position();
    // Each started line of 78 data bytes adds a tail of 3: a total of 100 takes two lines, so the
    // record is 106 bytes long. A total of 78 fills one line exactly and gives 81.
    recordLength_ = total + kLineTail * ((total + kDataPerLine - 1) / kDataPerLine);
    // The division drops an incomplete record at the end: 430 bytes after the header, at 106 a
    // record, make 4 records and leave 6 bytes unused.
    const uint64_t size = source_->Size();
    // Fields all of length 0 make records of no bytes: no records at all.
    if (recordLength_ != 0 && size > headerLength_ + kLineTail)
        recordCount_ = (size - headerLength_) / recordLength_;
    // Succeeds without any records too, since the position just after the last record is allowed;
    // the first read then reports the end.
    SeekRecord(1);
    return true;
}

const FieldInfo* DataFile::FindField(std::string_view name) const {
    const std::string key = Cp437UpperCase(name.substr(0, kNameLength));
    // Header order decides between fields of equal name. The key is not trimmed, so callers pass
    // names without trailing blanks.
    const auto found = std::find_if(fields_.begin(), fields_.end(),
                                    [&key](const FieldInfo& field) { return field.name == key; });
    return found == fields_.end() ? nullptr : &*found;
}

bool DataFile::SeekRecord(uint64_t k) {
    // One past the last record is the state that reading the last record leaves behind, so it is
    // accepted.
    if (k == 0 || k > recordCount_ + 1) {
        currentRecord_ = 0;
        return false;
    }
    currentRecord_ = k;
    return true;
}

RecordRead DataFile::ReadNextRecord() {
    // Done before the end test, so that no values of the previous record remain when End is
    // returned.
    for (FieldInfo& field : fields_) {
        field.empty = true;
        field.value.clear();
    }
    if (currentRecord_ == 0 || currentRecord_ > recordCount_) return RecordRead::End;
    // A nonzero record count implies a nonzero record length, so the test above also protects
    // these divisions. A record longer than the read-ahead is still read whole, one at a time;
    // records of 106 bytes come 9892 at a time.
    const uint64_t perChunk = std::max<uint64_t>(1, kReadAhead / recordLength_);
    const uint64_t buffered = buffer_.size() / recordLength_;
    if (currentRecord_ < bufferFirst_ || currentRecord_ >= bufferFirst_ + buffered) {
        const uint64_t count = std::min(perChunk, recordCount_ - currentRecord_ + 1);
        const uint64_t offset = headerLength_ + (currentRecord_ - 1) * recordLength_;
        if (!source_->ReadAt(offset, count * recordLength_, buffer_)) {
            // An empty buffer holds no records, so a later call reads again. The current record
            // has not moved.
            buffer_.clear();
            return RecordRead::End;
        }
        bufferFirst_ = currentRecord_;
    }
    const std::string_view record = std::string_view(buffer_).substr(
        std::size_t((currentRecord_ - bufferFirst_) * recordLength_), std::size_t(recordLength_));
    ++currentRecord_;
    deleted_ = !FillRecord(record);
    return deleted_ ? RecordRead::Deleted : RecordRead::Read;
}

// False when the record is marked deleted.
bool DataFile::FillRecord(std::string_view record) {
    // `p` is the position in the record, line tails included, and `left` the data bytes still free
    // on the current line. A first field of 100 bytes takes 78, jumps from 78 to 81, takes 22 and
    // ends with p at 103 and left at 56.
    std::size_t p = 0;
    uint64_t left = kDataPerLine;
    bool lineJustEnded = false;
    for (FieldInfo& field : fields_) {
        // A field's bytes, a line's worth at a time: the blanks before its
        // first other byte are dropped, except in the types that keep them.
        const bool keepsLeadingBlanks = field.type == 1 || field.type == 3;
        for (uint64_t k = 0; k < field.length;) {
            const uint64_t take = std::min<uint64_t>(uint64_t(field.length) - k, left);
            // substr throws for a start past the end, hence the clamp.
            std::string_view span = record.substr(std::min(p, record.size()), std::size_t(take));
            const std::size_t first = span.find_first_not_of(' ');
            if (first != std::string_view::npos) {
                // `empty` stays true until another byte than a blank is met, so leading blanks are
                // dropped even when they run over a line end.
                if (field.empty && !keepsLeadingBlanks) span.remove_prefix(first);
                field.empty = false;
            }
            if (!field.empty || keepsLeadingBlanks) field.value.append(span);
            p += std::size_t(take);
            k += take;
            left -= take;
            lineJustEnded = left == 0;
            if (lineJustEnded) {
                left = kDataPerLine;
                p += kLineTail;
            }
        }
        // A blank field of type 1 or 3 skips this and keeps its blanks as value while `empty` is
        // true. Otherwise "  ab  " becomes "  ab" in those types and "ab" in the others.
        if (!field.empty) {
            const std::size_t last = field.value.find_last_not_of(' ');
            field.value.resize(last == std::string::npos ? 0 : last + 1);
        }
    }
    // When the data fills its last line exactly, `p` has already jumped over the tail and must go
    // back to the marker: with 78 data bytes it is at 81, the marker at 78. Fields of length 0 at
    // the end do not change the flag.
    const std::size_t marker = lineJustEnded ? p - kLineTail : p;
    return marker >= record.size() || record[marker] != '?';
}

}  // namespace vx
