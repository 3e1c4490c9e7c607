#include "cmddialogs/pick_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "cmddialogs/data_file.h"
#include "cmddialogs/recording_slots.h"
#include "dialogs/dialog_screen.h"
#include "harness/temp_dir.h"
#include "platform/keys.h"

namespace vx {
namespace {

std::string FieldLine(std::string_view name, int type, int length) {
    std::string padded(name);
    padded.resize(10, ' ');
    return "_" + padded + " 1 2 14 20 2 " + std::to_string(type) + " " + std::to_string(length) +
           " 15 Question\r\n";
}

// VILLE (8) and AGE (3), records of 11 characters plus the line's tail.
std::string Enquete() {
    // In "PARIS    42 " the first 8 characters are the city, the next 3 the age and the twelfth
    // the marker, '?' on a deleted record. TITRE has length 0 and takes no room.
    std::string out =
        "3\r\n" + FieldLine("ville", 1, 8) + FieldLine("TITRE", 1, 0) + FieldLine("age", 2, 3);
    for (const char* record :
         {"PARIS    42 ", "lyon     7  ", "PARIS    30 ", "        18 ", "NICE     55?"})
        out += std::string(record) + "\r\n";
    return out;
}

TEST(PickListLineTest, TableOfLines) {
    // Arguments count from 1 in the line, so %4 is "ville". The blank inside the first one does
    // not split the file name built from %1%2%3.
    const std::vector<std::string> args = {"/srv/mes donnees/", "ENQ", ".REC", "ville"};
    struct Case {
        const char* line;
        const char* file;
        PickSource source;
        const char* field;
        bool multiple;
        std::optional<SlotRef> slot;
    };
    const Case cases[] = {
        {"PICKLIST enq.rec ville", "enq.rec", PickSource::Field, "VILLE", false, {}},
        {"PICKLIST %1%2%3 SEXE /mult",
         "/srv/mes donnees/ENQ.REC",
         PickSource::Field,
         "SEXE",
         true,
         {}},
        // Text around references is dropped.
        {"PICKLIST X%2 SEXE", "ENQ", PickSource::Field, "SEXE", false, {}},
        {"PICKLIST ENQ.REC /var /G3", "ENQ.REC", PickSource::FieldNames, "", false,
         SlotRef{SlotKind::Global, 3}},
        {"PICKLIST Codes.txt /ASCII /p9", "Codes.txt", PickSource::TextLines, "", false,
         SlotRef{SlotKind::Parameter, 9}},
        {"PICKLIST ENQ.REC AGE /G10", "ENQ.REC", PickSource::Field, "AGE", false, {}},
        {"PICKLIST ENQ.REC %4", "ENQ.REC", PickSource::Field, "VILLE", false, {}},
        {"PICKLIST ENQ.REC UNNOMTRESLONG", "ENQ.REC", PickSource::Field, "UNNOMTRESL", false, {}},
        {"PICKLIST %9 X", "", PickSource::Field, "X", false, {}},
    };
    // The field is put in capitals and cut to the 10 characters of a name, while the file keeps
    // its case. /G10 is no slot, as a slot has a single digit, and a reference past the last
    // argument gives an empty text.
    for (const Case& c : cases) {
        const PickListLine pick = ReadPickListLine(c.line, args);
        EXPECT_EQ(pick.file, c.file) << c.line;
        EXPECT_EQ(pick.source, c.source) << c.line;
        EXPECT_EQ(pick.field, c.field) << c.line;
        EXPECT_EQ(pick.multiple, c.multiple) << c.line;
        EXPECT_EQ(pick.slot, c.slot) << c.line;
    }
}

TEST(PickListValuesTest, SourcesGiveSortedDistinctValues) {
    testing::TempDir dir;
    const std::string rec = dir.Write("ENQ.REC", Enquete());
    const std::string txt = dir.Write("CODES.TXT",
                                      "Paris \xB3"
                                      "75\r\n\r\nLyon \xB3"
                                      "69\r\nParis \xB3"
                                      "75\r\n");
    struct Case {
        const char* line;
        std::string path;
        std::vector<std::string> values;
        int width;
    };
    const Case cases[] = {
        // Case-blind order; the empty value and the deleted record left out.
        {"PICKLIST E ville", rec, {"lyon", "PARIS"}, 12},
        {"PICKLIST E /VAR", rec, {"AGE", "VILLE"}, 0},
        {"PICKLIST E /ASCII",
         txt,
         {"Lyon \xB3"
          "69",
          "Paris \xB3"
          "75"},
         17},
    };
    for (const Case& c : cases) {
        const PickValuesRead read = ReadPickValues(ReadPickListLine(c.line, {}), c.path);
        EXPECT_EQ(read.error, PickValuesError::None) << c.line;
        EXPECT_EQ(read.values.values->strings(), c.values) << c.line;
        EXPECT_EQ(read.values.width, c.width) << c.line;
    }
    EXPECT_EQ(ReadPickValues(ReadPickListLine("P E NOPE", {}), rec).error,
              PickValuesError::NoSuchField);
    EXPECT_EQ(ReadPickValues(ReadPickListLine("P E AGE", {}), txt).error,
              PickValuesError::NotADataFile);
}

TEST(PickListValuesTest, DialogWidthIsClampedToTheScreen) {
    // 24 is the least width and the screen's 80 the greatest; 40 lies between them and is kept.
    EXPECT_EQ(PickListDialogWidth(12, 80), 24);
    EXPECT_EQ(PickListDialogWidth(40, 80), 40);
    EXPECT_EQ(PickListDialogWidth(263, 80), 80);  // a byte would have wrapped to 7
}

using Slots = testing::RecordingSlots;

using PickListScreen = testing::DialogScreen;

TEST_F(PickListScreen, SingleChoiceByTypingStoresTheSlot) {
    testing::TempDir dir;
    const std::string rec = dir.Write("ENQ.REC", Enquete());
    Slots slots;
    std::vector<std::string> rows;
    capture(rows);
    // The list opens with lyon first, so the typed letter is what moves the choice to PARIS,
    // whatever its case. Enter then takes it.
    console.type("p").key(kb::Enter);
    const PickListResult result = PickList("PICKLIST " + rec + " VILLE /G2", {}, false, slots);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.text, "PARIS");
    ASSERT_TRUE(slots.last);
    EXPECT_EQ(slots.last->second, "PARIS");
    // The rows are joined into one printed text, so the searches do not depend on where the dialog
    // stands.
    const std::string screen = ::testing::PrintToString(rows);
    EXPECT_NE(screen.find("ENQ.REC"), std::string::npos);
    EXPECT_NE(screen.find(" lyon"), std::string::npos);
    EXPECT_NE(screen.find("pour selection"), std::string::npos) << screen;

    console.key(kb::Esc);
    EXPECT_TRUE(PickList("PICKLIST " + rec + " VILLE", {}, false, slots).cancelled);
}

// The result lists the marked values in the order of marking, not of the list, each with a blank
// before it.
TEST_F(PickListScreen, MultiChoiceMarksInOrder) {
    testing::TempDir dir;
    const std::string txt = dir.Write("L.TXT", "A\r\nB\r\nC\r\n");
    Slots slots;
    // C then A, in that order.
    console.key(kb::End).type(" ").key(kb::Home).type(" ").key(kb::Enter);
    EXPECT_EQ(PickList("PICKLIST " + txt + " /ASCII /MULT", {}, false, slots).text, " C A");
    // '+' adds the rest after those already marked; '-' clears.
    std::vector<std::string> rows;
    // B is marked by hand, then '+' appends A and C in list order, which gives " B A C".
    console.key(kb::Down).type(" +");
    capture(rows);
    console.key(kb::Enter);
    EXPECT_EQ(PickList("PICKLIST " + txt + " /ASCII /MULT", {}, false, slots).text, " B A C");
    const std::string screen = ::testing::PrintToString(rows);
    EXPECT_NE(screen.find("\u25BAB"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Espace"), std::string::npos) << screen;
    console.type("+-").key(kb::Enter);
    EXPECT_EQ(PickList("PICKLIST " + txt + " /ASCII /MULT", {}, false, slots).text, "");
    // None of these lines names a slot, so nothing was stored.
    EXPECT_FALSE(slots.last);
}

TEST_F(PickListScreen, MissingFileAndEmptyListOpenNoList) {
    testing::TempDir dir;
    Slots slots;
    std::vector<std::string> rows;
    capture(rows);
    // This key is for the message about the missing file. None is queued for the empty list, which
    // must come back without waiting and does not count as cancelled.
    console.key(kb::Enter);
    EXPECT_EQ(PickList("PICKLIST " + dir.path() + "/NONE.REC VILLE", {}, false, slots).text, "");
    EXPECT_NE(::testing::PrintToString(rows).find("n'existe pas"), std::string::npos);
    const std::string empty = dir.Write("EMPTY.TXT", "\r\n\r\n");
    EXPECT_FALSE(PickList("PICKLIST " + empty + " /ASCII", {}, false, slots).cancelled);
}

// Each reason a file gives no list is told as it is: a file that exists is
// never said to be missing, and none is waited on or loaded whole.
TEST_F(PickListScreen, EachFileThatGivesNoListSaysWhy) {
    testing::TempDir dir;
    const std::string rec = dir.Write("ENQ.REC", Enquete());
    const std::string text = dir.Write("NOTES.TXT", "pas un formulaire\r\n");
    const std::string fifo = dir / "FIFO.REC";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = dir.Write("HUGE.REC", "");
    std::filesystem::resize_file(huge, kDataFileMax + 1);  // sparse
    struct Case {
        std::string line;
        const char* shown;
    };
    const Case cases[] = {
        {"PICKLIST " + text + " VILLE", "n'est pas un fichier .REC valide"},
        {"PICKLIST " + rec + " NOPE", "Variable NOPE non trouv"},
        {"PICKLIST " + fifo + " VILLE", "ce n'est pas un fichier ordinaire"},
        {"PICKLIST " + fifo + " /ASCII", "ce n'est pas un fichier ordinaire"},
        {"PICKLIST /dev/zero /ASCII", "ce n'est pas un fichier ordinaire"},
        {"PICKLIST " + huge + " /VAR", "taille permise de 65536 Ko"},
        {"PICKLIST " + huge + " /ASCII", "taille permise de 65536 Ko"},
    };
    for (const Case& c : cases) {
        Slots slots;
        std::vector<std::string> rows;
        capture(rows);
        console.key(kb::Enter);
        const PickListResult result = PickList(c.line, {}, false, slots);
        EXPECT_EQ(result.text, "") << c.line;
        const std::string screen = test::BoxText(rows);
        EXPECT_NE(screen.find(c.shown), std::string::npos) << c.line << "\n" << screen;
        EXPECT_EQ(screen.find("n'existe pas"), std::string::npos) << c.line;
    }
}

}  // namespace
}  // namespace vx
