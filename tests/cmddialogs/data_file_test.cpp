#include "cmddialogs/data_file.h"

#include <gtest/gtest.h>

#include "harness/temp_dir.h"

namespace vx {
namespace {

// A field line: display char, 10-character name, prompt col/row/colour,
// field col/row, type code, length, colour, separator, prompt text.
std::string FieldLine(std::string_view name, int type, int length) {
    std::string padded(name);
    // The name takes exactly 10 columns: a shorter one is filled with blanks and a longer one
    // would be cut, so the numbers after it keep their place.
    padded.resize(10, ' ');
    return "_" + padded + " 1 2 14 20 2 " + std::to_string(type) + " " + std::to_string(length) +
           " 15 Question " + std::string(name) + "\r\n";
}

// One record's bytes: the fields' texts run on across lines of 78
// characters, each line ending in the marker and CR LF.
std::string Record(std::string_view data, char marker = ' ') {
    std::string out;
    // 90 characters give two lines, 78 + 3 and 12 + 3, so 96 bytes; 78 characters give one line of
    // 81 and no empty second one. Empty data give no bytes at all.
    for (std::size_t at = 0; at < data.size(); at += 78) {
        out += data.substr(at, 78);
        out += marker;
        out += "\r\n";
    }
    return out;
}

std::string Padded(std::string_view text, std::size_t length) {
    std::string out(text);
    // A text longer than `length` would be cut here, so the fields behind it stay aligned in
    // either case.
    out.resize(length, ' ');
    return out;
}

TEST(DataFileTest, HeaderOfFieldsAndNames) {
    const std::string header = "4 7\r\n" + FieldLine("age", 2, 3) + FieldLine("TITRE", 1, 0) +
                               FieldLine("nom", 1, 20) + FieldLine("NOM", 1, 5);
    const std::optional<DataFile> data = DataFile::FromBytes(header);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->DeclaredFieldCount(), 4);
    EXPECT_EQ(data->DataFieldCount(), 3);
    EXPECT_EQ(data->FormColour(), 7);
    EXPECT_EQ(data->HeaderLength(), header.size());
    EXPECT_EQ(int(data->Fields().size()), 4);
    EXPECT_EQ(data->Fields().front().name, "AGE");
    EXPECT_EQ(data->Fields().front().promptText, "Question age");
    // Two fields called NOM give one name; a heading of length 0 none.
    EXPECT_EQ(data->FieldNames(), (std::set<std::string>{"AGE", "NOM"}));
    const FieldInfo* nom = data->FindField("nom");
    ASSERT_TRUE(nom);
    EXPECT_EQ(nom->length, 20);
    EXPECT_FALSE(data->FindField("VILLE"));
    EXPECT_EQ(data->RecordCount(), 0u);
}

TEST(DataFileTest, TypeCodes) {
    struct Case {
        int code;
        int type;
        int decimals;
    };
    const Case cases[] = {{102, 6, 2}, {100, 6, 0}, {20, 1, 0}, {14, 14, 0}, {0, 0, 0}, {-3, 1, 0}};
    for (const Case& c : cases) {
        const std::optional<DataFile> data =
            DataFile::FromBytes("1\r\n" + FieldLine("X", c.code, 4));
        ASSERT_TRUE(data) << c.code;
        EXPECT_EQ(data->Fields().front().type, c.type) << c.code;
        EXPECT_EQ(data->Fields().front().decimals, c.decimals) << c.code;
        EXPECT_EQ(data->FormColour(), 1);
    }
}

// A and B need 90 characters, so B is split by the marker and CR LF that end the first line. Those
// three bytes must not turn up in its value.
TEST(DataFileTest, FieldsAcrossTheLineBreakOfARecord) {
    const std::string header = "2\r\n" + FieldLine("A", 1, 50) + FieldLine("B", 1, 40);
    // 5 + 23 characters fill positions 50 to 77, and the 6 + 6 others start the second line at 81.
    // A wrong split would show at once, as each part has its own filler.
    const std::string second = "DEBUT" + std::string(23, '-') + "MILIEU" + std::string(6, '=');
    const std::string bytes = header + Record(Padded("un", 50) + second) +
                              Record(Padded("deux", 50) + Padded("", 40), '?');
    std::optional<DataFile> data = DataFile::FromBytes(bytes);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->RecordLength(), 96u);
    EXPECT_EQ(data->RecordCount(), 2u);
    // Kept across both reads: the field stays where it is and each read replaces its value.
    const FieldInfo* b = data->FindField("B");
    ASSERT_EQ(data->ReadNextRecord(), RecordRead::Read);
    EXPECT_EQ(data->FindField("A")->value, "un");
    EXPECT_EQ(b->value, second);  // positions 50-77, then 81-92
    // A deleted record is still decoded, so its values can be compared like those of any other.
    ASSERT_EQ(data->ReadNextRecord(), RecordRead::Deleted);
    EXPECT_TRUE(data->Deleted());
    EXPECT_EQ(data->FindField("A")->value, "deux");
    EXPECT_EQ(b->value, std::string(40, ' '));  // type 1 keeps its blanks
    EXPECT_TRUE(b->empty);
    EXPECT_EQ(data->ReadNextRecord(), RecordRead::End);
}

// The 18 characters are cut into three fields of 6: "  ab  ", "    cd" and "  ef  ". Trailing
// blanks go in all three types, and type 2 loses its leading blanks as well. A wholly blank field
// becomes an empty text in type 2 but keeps its 6 blanks in type 3.
TEST(DataFileTest, BlankAndLeadingBlanksByType) {
    const std::string header =
        "3\r\n" + FieldLine("T1", 1, 6) + FieldLine("T2", 2, 6) + FieldLine("T3", 3, 6);
    std::optional<DataFile> data =
        DataFile::FromBytes(header + Record("  ab      cd  ef  ") + Record(std::string(18, ' ')));
    ASSERT_TRUE(data);
    ASSERT_EQ(data->ReadNextRecord(), RecordRead::Read);
    EXPECT_EQ(data->FindField("T1")->value, "  ab");
    EXPECT_EQ(data->FindField("T2")->value, "cd");
    EXPECT_EQ(data->FindField("T3")->value, "  ef");
    ASSERT_EQ(data->ReadNextRecord(), RecordRead::Read);
    EXPECT_EQ(data->FindField("T2")->value, "");
    EXPECT_TRUE(data->FindField("T2")->empty);
    EXPECT_EQ(data->FindField("T3")->value, std::string(6, ' '));
}

// A record whose data fill a line exactly: the marker is the first of the
// three characters after it.
TEST(DataFileTest, RecordOfSeventyEightCharacters) {
    const std::string header = "1\r\n" + FieldLine("L", 2, 78);
    std::optional<DataFile> data = DataFile::FromBytes(header + Record(std::string(78, 'x'), '?') +
                                                       Record(std::string(78, 'y')));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->RecordLength(), 81u);
    EXPECT_EQ(data->ReadNextRecord(), RecordRead::Deleted);
    EXPECT_EQ(data->ReadNextRecord(), RecordRead::Read);
    EXPECT_EQ(data->FindField("L")->value, std::string(78, 'y'));
}

TEST(DataFileTest, RecordCountsAndSeeks) {
    const std::string header = "1\r\n" + FieldLine("A", 1, 2);
    // Exactly header + 3 bytes: no records; a short last record is not one.
    EXPECT_EQ(DataFile::FromBytes(header + "ab ")->RecordCount(), 0u);
    // Each record takes 2 + 3 = 5 bytes, so the 2 bytes left over do not make a third.
    std::optional<DataFile> data = DataFile::FromBytes(header + Record("ab") + Record("cd") + "ef");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->RecordCount(), 2u);
    // Records are numbered from 1, so 2 is the one holding "cd".
    EXPECT_TRUE(data->SeekRecord(2));
    ASSERT_EQ(data->ReadNextRecord(), RecordRead::Read);
    EXPECT_EQ(data->FindField("A")->value, "cd");
    EXPECT_EQ(data->ReadNextRecord(), RecordRead::End);
    EXPECT_FALSE(data->SeekRecord(0));
    // A refused seek does not rewind: the next read still finds the end, not the first record.
    EXPECT_EQ(data->ReadNextRecord(), RecordRead::End);
    // Fields all of length 0 hold no records, however long the file.
    std::optional<DataFile> headings =
        DataFile::FromBytes("1\r\n" + FieldLine("T", 1, 0) + std::string(500, 'z'));
    ASSERT_TRUE(headings);
    EXPECT_EQ(headings->RecordCount(), 0u);
    EXPECT_EQ(headings->ReadNextRecord(), RecordRead::End);
}

TEST(DataFileTest, HeadersThatFailTheOpen) {
    // A valid field line, so that in the cases using it the count alone makes the open fail.
    const std::string field = FieldLine("A", 1, 2);
    const std::string cases[] = {
        "",
        "0\r\n",
        "-2\r\n" + field,
        "ABC\r\n" + field,
        "2\r\n" + field,                                // truncated
        "70000\r\n" + field,                            // more than the list can count
        "99999999999999999999999\r\n",                  // absurd
        "1\r\n_A          1 2 14 20 2 1 256 15 x\r\n",  // length above 255
        "1\r\n_A          1 2 14 20 2 1 -1 15 x\r\n",
        "1\r\n_A          1 2 14 20 2 1\r\n",  // numbers missing
        "1\r\n_A          1 2 x4 20 2 1 5 15 x\r\n",
    };
    for (const std::string& bytes : cases) EXPECT_FALSE(DataFile::FromBytes(bytes)) << bytes;
}

TEST(DataFileTest, ReadsAFileByItsPath) {
    testing::TempDir dir;
    const std::string path = dir.Write(
        "ENQ.REC", "1\r\n" + FieldLine("VILLE", 1, 6) + Record("PARIS ") + Record("LYON  "));
    std::optional<DataFile> data = DataFile::Open(path);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->ReadNextRecord(), RecordRead::Read);
    EXPECT_EQ(data->FindField("ville")->value, "PARIS");
    // A missing file and a directory both give no DataFile rather than an empty one.
    EXPECT_FALSE(DataFile::Open(dir.path() + "/NONE.REC"));
    EXPECT_FALSE(DataFile::Open(dir.path()));
}

}  // namespace
}  // namespace vx
