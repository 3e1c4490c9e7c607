// The French texts that the POSIX build adds (data/catalogue/host_texts.txt,
// compiled into the program), taken by name. They are CP437, like the
// catalogue's, and go through the string formatter the same way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

// Each name stands for the key of its text in host_texts.txt.
enum class HostText : uint16_t {
    // Starting a command (1000-1099)
    OutputFileCannotOpen = 1000,
    DriveNotMapped = 1001,
    InterpreterCannotStart = 1002,
    ReasonFileNotFound = 1010,
    ReasonPathNotFound = 1011,
    ReasonAccessDenied = 1012,
    ReasonNoMemory = 1013,
    ReasonNotAProgram = 1014,
    ReasonDiskFull = 1015,
    ReasonNoReader = 1016,
    ReasonNamesTaken = 1017,
    ReasonOtherError = 1018,

    // Menu, start-up and configuration files (1100-1119).
    MenuFileUnreadable = 1100,      // %s file, %s reason; then the choice dialog
    MenuFileNotReloaded = 1101,     // %s file, %s reason
    MenuFileHoldsNoMenu = 1102,     // %s file
    MenuFileOutOfMemory = 1103,     // %s file
    BlockLineRefused = 1104,        // %d line, %s file, %s character (U+20AC)
    StartupLineRefused = 1105,      // %d line, %s file, %s character
    StartupFileUnreadable = 1106,   // %s file, %s reason
    ConfigFileUnreadable = 1107,    // %s file, %s reason
    SharedConfigUnreadable = 1108,  // %s file, %s reason
    ConfigFileNotSaved = 1109,      // %s file, %s reason
    SharedConfigRefused = 1110,     // %s file, %s reason
    // Why a file cannot be read or written (1120-1139).
    FileReasonNotFound = 1120,
    FileReasonAccessDenied = 1121,
    FileReasonDirectory = 1122,
    FileReasonNotRegularFile = 1123,
    FileReasonTooLarge = 1124,  // %d limit in KiB
    FileReasonOutOfMemory = 1125,
    FileReasonDiskFull = 1126,
    FileReasonSystemError = 1127,  // %d errno
    FileReasonForeignLink = 1128,
    FileReasonDanglingLink = 1129,
    FileReasonForeignCaseVariant = 1130,
    FileReasonForeignFile = 1131,

    // A batch line refused because a value would decide what the shell runs
    // (the line, then the reference concerned).
    RefusedNotAnInteger = 1300,
    RefusedLineBreakInBody = 1301,
    RefusedEndsBody = 1302,
    RefusedDelimiterValue = 1303,
    RefusedBackquotesTooDeep = 1304,

    // Run files and the channel to velkorix-cmd (1400-1499).
    RunValuesTooLarge = 1400,        // %d the limit in KiB
    InterpreterOtherVersion = 1401,  // %s interpreter, %s its version, %s ours
    RunDirectoryRefused = 1402,      // %s directory, %s reason
    RunDirReasonOthersWrite = 1410,
    RunDirReasonForeignOwner = 1411,
    RunDirReasonNotDirectory = 1412,
    RunDirReasonMoved = 1413,
    RunDirReasonCannotOpen = 1414,  // %s the system's reason

    // A chosen file whose name code page 437 cannot hold, refused where it
    // would be stored in a slot (%s the name as shown).
    SlotNameLacksCharacters = 1500,

    // The editor windows.
    EditorLacksCharacter = 1600,  // %s file, %s character
    EditorNotRegularFile = 1601,  // %s file
    EditorReadOnlyNoSave = 1603,  // %s file
    EditorReadOnlyTitle = 1604,
    EditorTooLargeHint = 1640,    // %s file
    EditorPasteDropped = 1641,    // %s the characters, as "U+20AC, U+0153"
    EditorRecoveredTexts = 1606,  // %s the recovery files, one a line
    EditorSaveFileKept = 1620,    // %s reason
    EditorSaveCopyKept = 1621,    // %s the copy of the previous text, %s reason
    EditorSaveReason = 1622,      // %s reason
    EditorChangedOnDisk = 1623,   // %s file

    // The help viewer (1700-1799)
    HelpFileCannotOpen = 1700,     // %s file, %s reason
    BookmarkRefused = 1701,        // %s file, %s reason
    HelpContextMissing = 1710,     // %d context, %s help file
    HelpBookmarkNotATopic = 1711,  // %d context

    // Lists and directories (1800-1899).
    DataDirectoryTooLong = 1800,  // %s directory, %d the field's room
    DirDrivesWordChosen = 1801,   // %s the drive-list word

    // Printing (1900-1949): the line after a status message.
    PrinterNotMapped = 1900,  // %s port, %s port
    PrinterLpt1NotMapped = 1901,
    PrinterLpMissing = 1902,
    PrinterUnknownDestination = 1903,  // %s destination, %s lpstat's words
    PrinterQueueDisabled = 1904,       // %s destination
    PrinterCannotOpen = 1905,          // %s path, %s reason
    PrinterForeignLink = 1906,         // %s path
    PrinterReasonNoReader = 1907,
    PrinterForeignFile = 1908,  // %s path
    PrinterWriteFailed = 1910,  // %s path, %s reason
    PrinterStalled = 1911,      // %s path
    PrinterLpFailed = 1912,     // %d exit code, %s lp's words
    PrinterLpTimedOut = 1913,
    PrinterLpStoppedReading = 1914,
    PrinterInterrupted = 1915,

    // The text viewer (1950-1999).
    ViewerNotRegularFile = 1950,    // %s file, %s reason
    ViewerCannotOpenReason = 1951,  // %s reason, after the English line
    ViewerIndexWait = 1952,         // %s file
    ViewerFollowReadAgain = 1953,   // %s file
    ViewerSearchWait = 1954,        // %s text sought, %s file

    // Field colours and the screen picture (2200-2249).
    ScreenPictureUnreadable = 2200,  // %s file, %s reason

    // Field definitions and big letters (2300-2349).
    BigLettersNoFont = 2300,
    FieldCountRefused = 2301,  // %s as typed, %d the least accepted

    // Pick lists (2400-2449).
    PickListFileUnreadable = 2400,  // %s file, %s reason

    // A restricted shell (2450-2469).
    RestrictedOutsideData = 2450,  // %s file, %s the data directory
    RestrictedNoUserScreen = 2451,
    // The record of runs (2470-2489).
    RunLogUnwritable = 2470,  // %s file, %s reason (English, from the system)
    // The screen (2500-2549).
    ScreenTooSmall = 2500,
};

// The text of `id`; "" for a key the table does not hold.
std::string HostTextString(HostText id);

// The table's source, as the build embedded it (tests check that it reads
// without a fault).
std::string_view HostTextsSource();

}  // namespace vx
