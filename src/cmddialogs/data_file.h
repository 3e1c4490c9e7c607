// Reader of the suite's .REC data files: a text header describing the fields
// of a form, then fixed-length records. Each record is stored as lines of at
// most 78 characters of field data, each followed by the record's marker and
// a two-byte line end; fields run on across lines in header order. A marker
// '?' after the last field character marks a deleted record.
//
// The files come from outside: any bytes either open or fail the open,
// never crash, and nothing is allocated beyond what the file holds.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/readonly_file.h"

namespace vx {

struct FieldInfo {
    char displayChar = ' ';
    std::string name;  // upper case, at most 10 characters, no trailing blanks
    int16_t promptColumn = 0;
    int16_t promptRow = 0;
    uint8_t promptColour = 0;
    int16_t fieldColumn = 0;
    int16_t fieldRow = 0;
    uint8_t fieldColour = 0;
    uint8_t type = 1;  // 0-14 as coded, 6 for codes of 100 and more, else 1
    uint8_t decimals = 0;
    uint8_t length = 0;  // 0: a text-only line of the form
    std::string promptText;
    // The field in the record last read: its text, and whether it was blank.
    std::string value;
    bool empty = true;
};

// What ReadNextRecord found.
enum class RecordRead { Read, Deleted, End };

// Far above any survey a form holds, as for a menu file: a larger file is
// refused before a record is read, whatever memory its values would take.
inline constexpr uint64_t kDataFileMax = uint64_t(64) << 20;

class DataFile {
  public:
    // nullopt when the file cannot be opened or its header cannot be read
    // (a truncated header, a field count below 1 or above what the field
    // list can count, a number missing, a field length outside 0-255).
    // `error`: the errno of a file that cannot be opened (EINVAL not a
    // regular file, which is never waited on, EFBIG above kDataFileMax), or
    // 0 when it opened and its header cannot be read.
    // The file is positioned on record 1.
    static std::optional<DataFile> Open(const std::string& hostPath, int& error);
    static std::optional<DataFile> Open(const std::string& hostPath);

    // Opens header and records given as bytes (tests, fuzzing).
    static std::optional<DataFile> FromBytes(std::string bytes);

    DataFile(DataFile&&) noexcept;
    DataFile& operator=(DataFile&&) noexcept;
    ~DataFile();

    const std::vector<FieldInfo>& Fields() const { return fields_; }
    // Names of the fields of non-zero length, sorted, each once.
    const std::set<std::string>& FieldNames() const { return fieldNames_; }
    int DataFieldCount() const { return dataFieldCount_; }
    int DeclaredFieldCount() const { return declaredFieldCount_; }
    int FormColour() const { return formColour_; }
    uint64_t HeaderLength() const { return headerLength_; }
    uint64_t RecordLength() const { return recordLength_; }
    uint64_t RecordCount() const { return recordCount_; }
    // The record the next read takes (from 1); 0 after a failed seek.
    uint64_t CurrentRecord() const { return currentRecord_; }
    bool Deleted() const { return deleted_; }

    // The first field whose name equals `name` upper-cased and cut to 10
    // characters; null when there is none.
    const FieldInfo* FindField(std::string_view name) const;

    // Fills every field's value from the next record. Deleted: the record
    // is marked deleted (its values are still filled in). End: past the
    // last record, or a read error.
    RecordRead ReadNextRecord();

    // False when k is 0 or past the records.
    bool SeekRecord(uint64_t k);

  private:
    class Source;
    DataFile();
    bool ReadHeader();
    bool FillRecord(std::string_view record);

    std::unique_ptr<Source> source_;
    std::vector<FieldInfo> fields_;
    std::set<std::string> fieldNames_;
    int dataFieldCount_ = 0;
    int declaredFieldCount_ = 0;
    int formColour_ = 1;
    bool deleted_ = false;
    uint64_t headerLength_ = 0;
    uint64_t recordLength_ = 0;
    uint64_t recordCount_ = 0;
    uint64_t currentRecord_ = 0;
    // Records read ahead: [bufferFirst_, bufferFirst_ + buffer_.size() / recordLength_).
    std::string buffer_;
    uint64_t bufferFirst_ = 0;
};

}  // namespace vx
