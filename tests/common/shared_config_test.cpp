/*
 * Checks the shared configuration record in memory and the way it goes to and from its file. The
 * record tests pin the byte layout, the limits of the directory field and the conversion between
 * stored colours and the palette. The file tests load a record, change it and save it, or pass a
 * callback to EditSharedConfig, which saves only when the callback returns true. Most start from
 * ForeignRecord, so that a byte lost or reset to its default on the way shows up in the
 * comparison.
 */
#include "common/shared_config.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <string>

#include "config_test_files.h"

namespace vx {
namespace {

using testing::ReadFileBytes;
using testing::ScratchDir;
using testing::WriteFileBytes;

// A record in which every byte differs from the defaults and from its neighbours.
std::string ForeignRecord() {
    std::string bytes(kSharedConfigSize, '\0');
    // The sum wraps at 256: byte 0 is 3, byte 1 is 10, byte 93 is 654 - 512 = 142.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 + 3);
    // The pattern would give 199 here, more than the 49 characters the field can hold; 4 makes the
    // length valid.
    bytes[28] = 4;  // data directory length
    return bytes;
}

// The header takes bytes 0 to 27, the directory's length byte is at 28 and its text starts at 29.
// The resize calls fill the gaps with zeros up to the next field and up to the full 128 bytes.
TEST(SharedConfigRecord, DefaultsByteForByte) {
    std::string expected = "Velkorix Configuration File\x1A";
    expected += '\x0A';
    // Appended apart from the length byte: in a single literal the C would be read as another hex
    // digit of \x0A.
    expected += "C:\\VELKOR6";
    expected.resize(93, '\0');
    expected += "\x0E\x0F";
    expected += '\0';
    expected += "_\x70";
    expected.resize(128, '\0');
    EXPECT_EQ(SharedConfig().Bytes(), expected);
    EXPECT_EQ(SharedConfig().DataDirectory(), "C:\\VELKOR6");
}

TEST(SharedConfigRecord, DataDirectoryFitsItsFieldOrIsRefused) {
    SharedConfig record;
    // The field has 50 bytes, one for the length and 49 for the text, so 49 characters is the most
    // it takes.
    const std::string longest(49, 'd');
    EXPECT_EQ(record.SetDataDirectory(longest), FieldStoreResult::Stored);
    EXPECT_EQ(record.DataDirectory(), longest);

    EXPECT_EQ(record.SetDataDirectory("/data"), FieldStoreResult::Stored);
    const std::string bytes = record.Bytes();
    // Storing pads with spaces, not zeros: 5 characters and 44 spaces fill the 49, leaving nothing
    // of the longer name stored before.
    EXPECT_EQ(bytes.substr(28, 50), "\x05/data" + std::string(44, ' '));
    EXPECT_EQ(bytes[78], '\0') << "the field ends at offset 77";

    // One character too many is refused as a whole, not cut, and the earlier value stays.
    EXPECT_EQ(record.SetDataDirectory(std::string(50, 'x')), FieldStoreResult::TooLong);
    EXPECT_EQ(record.DataDirectory(), "/data");

    std::string hostile = ForeignRecord();
    // A length byte read from a file may be larger than the field. Reading stops at the field's
    // end and gives the 49 bytes from offset 29.
    hostile[28] = char(200);
    EXPECT_EQ(SharedConfig::FromBytes(hostile).DataDirectory(), hostile.substr(29, 49));
}

TEST(SharedConfigRecord, FieldCharTakesTheFirstCharacterOrKeepsTheOld) {
    SharedConfig record;
    ApplyFieldChar(record, "#x");
    EXPECT_EQ(record.FieldChar(), '#');
    ApplyFieldChar(record, "");
    EXPECT_EQ(record.FieldChar(), '#');
}

TEST(SharedConfigRecord, BackgroundNumberIsShownAsAnAttributeAndStoredBack) {
    // A number n becomes an attribute with n in both halves, as 1 gives 0x11 and 15 gives 0xFF. 0
    // is the exception.
    EXPECT_EQ(BackgroundAttribute(0), 8);  // black on black would hide the sample
    EXPECT_EQ(BackgroundAttribute(1), 0x11);
    EXPECT_EQ(BackgroundAttribute(15), 0xFF);

    SharedConfig record = SharedConfig::FromBytes(ForeignRecord());
    record.SetBackgroundNumber(0);
    SharedConfigPalette palette = FieldColourPalette(record);
    // PaletteEntryOf counts from 1 and the palette array from 0, hence the - 1.
    EXPECT_EQ(palette[PaletteEntryOf(kBackgroundAt) - 1], 8);
    EXPECT_EQ(palette[PaletteEntryOf(kTextColourAt) - 1], record.TextColour());

    palette[PaletteEntryOf(kBackgroundAt) - 1] = 0x11;  // "Fond": blue
    palette[PaletteEntryOf(kSearchColourAt) - 1] = 0x4F;
    ApplyFieldColourPalette(record, palette);
    // The record keeps the number and the palette the attribute, so 0x11 goes back as 1. The other
    // colours, such as 0x4F, are stored unchanged.
    EXPECT_EQ(record.BackgroundNumber(), 1);
    EXPECT_EQ(record.SearchColour(), 0x4F);
    // Applying the palette leaves everything before the colour fields at offset 93 as it was.
    EXPECT_EQ(record.Bytes().substr(0, 93), ForeignRecord().substr(0, 93));
    EXPECT_EQ(FieldColourPalette(record)[PaletteEntryOf(kBackgroundAt) - 1], 0x11);
}

TEST(SharedConfigFile, FieldCharKeepsEveryOtherByte) {
    ScratchDir dir;
    const HostPath path = dir / kSharedConfigFileName;
    WriteFileBytes(path, ForeignRecord());

    SharedConfigLoad load = LoadSharedConfig(path);
    ASSERT_TRUE(load.opened);
    EXPECT_EQ(load.bytesRead, kSharedConfigSize);
    ApplyFieldChar(load.record, ".");
    ASSERT_TRUE(SaveSharedConfig(path, load.record).Ok());

    std::string expected = ForeignRecord();
    expected[kFieldCharAt] = '.';
    EXPECT_EQ(ReadFileBytes(path), expected);
}

TEST(SharedConfigFile, ShortFileIsReadOverTheDefaultsAndCompletedOnWriting) {
    ScratchDir dir;
    const HostPath path = dir / kSharedConfigFileName;
    // 40 bytes end inside the directory field, so the field character at offset 96 comes from the
    // defaults.
    const std::string head = ForeignRecord().substr(0, 40);
    WriteFileBytes(path, head);

    SharedConfigLoad load = LoadSharedConfig(path);
    EXPECT_EQ(load.bytesRead, 40u);
    EXPECT_EQ(load.record.FieldChar(), '_');
    ApplyFieldChar(load.record, "*");
    ASSERT_TRUE(SaveSharedConfig(path, load.record).Ok());

    // The saved file has the full length: the 40 bytes read, then the defaults, with the new field
    // character among them.
    std::string expected = SharedConfig().Bytes();
    expected.replace(0, 40, head);
    expected[kFieldCharAt] = '*';
    EXPECT_EQ(ReadFileBytes(path), expected);
}

TEST(SharedConfigFile, LongerFileGivesItsFirstRecordAndMissingFileTheDefaults) {
    ScratchDir dir;
    const HostPath path = dir / kSharedConfigFileName;
    WriteFileBytes(path, ForeignRecord() + "trailing");
    EXPECT_EQ(LoadSharedConfig(path).record.Bytes(), ForeignRecord());

    const SharedConfigLoad missing = LoadSharedConfig(dir / "NONE.CFG");
    EXPECT_FALSE(missing.opened);
    EXPECT_EQ(missing.record, SharedConfig());
    // Opening a directory for reading can succeed on POSIX systems, so it needs its own check.
    EXPECT_FALSE(LoadSharedConfig(dir.path()).opened);  // a directory
}

TEST(SharedConfigFile, AnEditWritesOnlyWhenItWasNotCancelled) {
    ScratchDir dir;
    const HostPath path = dir / kSharedConfigFileName;
    auto cancel = [](SharedConfig&) { return false; };
    EXPECT_EQ(EditSharedConfig(path, cancel), SharedEditResult::Cancelled);
    // Cancelling must not leave a file of defaults behind where there was none.
    EXPECT_EQ(testing::EntryCount(dir.path()), 0);

    WriteFileBytes(path, ForeignRecord());
    auto blue = [](SharedConfig& record) {
        record.SetBackgroundNumber(1);
        return true;
    };
    EXPECT_EQ(EditSharedConfig(path, blue), SharedEditResult::Saved);
    EXPECT_EQ(LoadSharedConfig(path).record.BackgroundNumber(), 1);
    // The cast keeps the comparison unsigned: byte 93 is 142, which is negative where char is
    // signed.
    EXPECT_EQ(LoadSharedConfig(path).record.TextColour(), uint8_t(ForeignRecord()[93]));

    // A file that doesn't exist is no reading error, so the edit goes ahead and fails only at the
    // save, for want of the directory.
    EXPECT_EQ(EditSharedConfig(dir / "missing/VELKORIX.CFG", blue), SharedEditResult::CannotWrite);
}

// A record that exists but cannot be read is not replaced by the defaults,
// which would lose the fields of the suite's other programs; a FIFO never
// blocks the read.
TEST(SharedConfigFile, AnUnreadableRecordIsNotEdited) {
    ScratchDir dir;
    const HostPath fifo = dir / "FIFO.CFG";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    bool asked = false;
    // Sets the flag and returns true in one expression. The flag must stay false, as the callback
    // may not run on a record that couldn't be read.
    auto edit = [&asked](SharedConfig&) { return asked = true; };
    for (const auto& [path, error] : {std::pair{fifo, EINVAL}, std::pair{dir.path(), EISDIR}}) {
        const SharedEdit result = EditSharedConfig(path, edit);
        EXPECT_EQ(result, SharedEditResult::CannotRead) << path.value;
        EXPECT_EQ(result.error, error) << path.value;
    }
    EXPECT_FALSE(asked);
}

TEST(SharedConfigFile, NewFileGetsTheOrdinaryMode) {
    ScratchDir dir;
    // The umask belongs to the whole process, so it is put back right after the save, before an
    // ASSERT can leave the test. 0666 without 022 gives the expected 0644.
    const mode_t old = ::umask(022);
    const SaveResult result = SaveSharedConfig(dir / kSharedConfigFileName, SharedConfig());
    ::umask(old);
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(testing::ModeOf(dir / kSharedConfigFileName), 0644u);
}

// A neighbour (uid 65534) plants a link at the name, or a case variant of it:
// the edit is refused, says why, and the file the link names keeps its bytes.
TEST(SharedConfigFile, ANamePlantedByAnotherUserIsNotWritten) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant entries of another user";
    auto blue = [](SharedConfig& record) {
        record.SetBackgroundNumber(1);
        return true;
    };
    const struct {
        const char* name;  // of the planted entry
        bool link;
        OpenRefusal refusal;
    } cases[] = {
        {"VELKORIX.CFG", true, OpenRefusal::ForeignLink},
        {"velkorix.cfg", false, OpenRefusal::ForeignCaseVariant},
    };
    for (const auto& c : cases) {
        // A new directory for each case, so that the two spellings of the name never meet.
        ScratchDir dir;
        const HostPath victim = dir / "victim";
        WriteFileBytes(victim, "keep me");
        const HostPath planted = dir / c.name;
        if (c.link) {
            ASSERT_EQ(::symlink(victim.c_str(), planted.c_str()), 0);
        } else {
            WriteFileBytes(planted, ForeignRecord());
            // Anyone may write to this file, so the refusal has to come from its owner and not
            // from its permissions.
            ASSERT_EQ(::chmod(planted.c_str(), 0666), 0);
        }
        // lchown changes the link itself; chown would follow it and give the victim file away
        // instead.
        ASSERT_EQ(::lchown(planted.c_str(), 65534, 65534), 0);
        const SharedEdit result = EditSharedConfig(planted, blue);
        EXPECT_EQ(result, SharedEditResult::CannotWrite) << c.name;
        EXPECT_EQ(result.refusal, c.refusal) << c.name;
        EXPECT_EQ(ReadFileBytes(victim), "keep me") << c.name;
        // For the link case, reading the planted name would only read the victim again.
        if (!c.link) {
            EXPECT_EQ(ReadFileBytes(planted), ForeignRecord()) << c.name;
        }
    }
}

}  // namespace
}  // namespace vx
