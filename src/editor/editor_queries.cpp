/*
 * Answers the editor's questions with modal boxes and dialogs and hands back the closing command.
 * Plain reports and yes/no questions go straight to ShowAlert or ShowAlertSized. Find, replace and
 * save-as pack the caller's values into a DialogRecord, run the dialog through RunDataDialog and
 * copy the values back only on acceptance, so a cancelled dialog changes nothing. The order of the
 * record's slots must agree with the order in which the dialog's data controls are inserted.
 */
#include "editor/editor_queries.h"

#include <string>

#include "catalogue/host_texts.h"
#include "catalogue/message_catalogue.h"
#include "catalogue/messages.h"
#include "dialogs/file_pick_dialog.h"
#include "dialogs/message_box.h"
#include "dialogs/run_data_dialog.h"
#include "editor/editor_query.h"
#include "platform/host_system.h"
#include "toolkit/alert_flags.h"
#include "toolkit/button.h"
#include "toolkit/check_boxes.h"
#include "toolkit/history_button.h"
#include "toolkit/input_line.h"
#include "toolkit/label.h"

namespace vx {
namespace {

constexpr uint16_t kFindHelpContext = 1012;
constexpr uint16_t kReplaceHelpContext = 1013;
constexpr uint16_t kSaveAsHelpContext = 1003;
// For the boxes of a save, which name a file and often a second path.
const Rect kWideBox(0, 0, 70, 11);

// Lays out one row of a search dialog from a few coordinates: with y 3 and right 32 the line spans
// columns 3 to 32, its label sits on row 2 and the history button takes columns 32 to 35. The
// label and the button are given the line they serve, so the line has to be made first. The text
// may be longer than the visible line, up to kMaxSearchText.
InputLine* AddSearchLine(Dialog& dialog, int y, int right, int labelText, int labelRight,
                         uint8_t history) {
    auto* line = new InputLine(Rect(3, y, right, y + 1), int(kMaxSearchText));
    dialog.insert(line);
    dialog.insert(new Label(Rect(2, y - 1, labelRight, y), CatalogueText(labelText), line));
    dialog.insert(new HistoryButton(Rect(right, y, right + 3, y + 1), line, history));
    return line;
}

// Both buttons are 10 columns wide, so the two positions must lie at least 10 apart: 14 and 26
// give columns 14 to 24 and 26 to 36, inside the find dialog's 38.
void AddButtons(Dialog& dialog, int okX, int cancelX, int y) {
    dialog.insert(
        new Button(Rect(okX, y, okX + 10, y + 2), CatalogueText(Msg::Ok), cmOK, bfDefault));
    dialog.insert(
        new Button(Rect(cancelX, y, cancelX + 10, y + 2), CatalogueText(Msg::Cancel), cmCancel));
}

// Counts in thousands of bytes, not 1024, and drops the remainder: 2,500,999 gives 2500. The cap
// keeps a huge block from turning negative in the 32-bit format argument.
int32_t FreeKilobytes() {
    const uint64_t kb = QueryMemory().largestBlock / 1000;
    return kb > uint64_t(INT32_MAX) ? INT32_MAX : int32_t(kb);
}

// The name travels as a format argument and is never joined to the text, so a percent sign in it
// is not taken for a placeholder.
uint16_t Failure(std::string_view text, std::string_view name) {
    return ShowAlert(text, {name}, afError | afOK);
}

// The message, then why, and whether the file still holds its previous
// text.
uint16_t SaveFailure(int message, const SaveNotice& notice) {
    const std::string text = std::string(CatalogueText(message)) + "\r\n";
    // A named copy means that writing the previous text back failed too, so this case is decided
    // before the message number and the box tells where that text is kept.
    if (!notice.oldTextCopy.empty()) {
        const FormatArg args[] = {notice.fileName, notice.oldTextCopy, notice.reason};
        return ShowAlertSized(kWideBox, text + HostTextString(HostText::EditorSaveCopyKept), args,
                              afError | afOK);
    }
    // ReportSaveFailed passes 276 when the file was already there, and only then can the box say
    // that it keeps its previous text; for 277 no file could be made, so just the reason follows.
    const HostText why = message == 276 ? HostText::EditorSaveFileKept : HostText::EditorSaveReason;
    const FormatArg args[] = {notice.fileName, notice.reason};
    return ShowAlertSized(kWideBox, text + HostTextString(why), args, afError | afOK);
}

// Slot 0 is the search text and slot 1 the option bits, following the input line and check boxes
// of MakeFindDialog. Reordering those controls means changing these indices too, as std::get
// throws when a slot holds another type.
uint16_t RunFind(FindRecord& find) {
    DialogRecord record{find.find, find.options};
    const uint16_t result = RunDataDialog(MakeFindDialog(), &record);
    if (result == cmOK) {
        find.find = std::get<std::string>(record[0]);
        find.options = std::get<uint16_t>(record[1]);
    }
    return result;
}

// Works like RunFind with one more slot: the two texts are 0 and 1, and the options move to 2.
uint16_t RunReplace(ReplaceRecord& replace) {
    DialogRecord record{replace.find, replace.replace, replace.options};
    const uint16_t result = RunDataDialog(MakeReplaceDialog(), &record);
    if (result == cmOK) {
        replace.find = std::get<std::string>(record[0]);
        replace.replace = std::get<std::string>(record[1]);
        replace.options = std::get<uint16_t>(record[2]);
    }
    return result;
}

uint16_t RunSaveAs(std::string& name) {
    // An empty record keeps the mask in the name line. The name line stays
    // in sight and nothing is accepted by itself: the user chooses the name.
    DialogRecord record;
    if (!name.empty()) record.push_back(name);
    auto* dialog =
        new FilePickDialog("*.*", CatalogueText(Msg::SaveAsTitle), CatalogueText(Msg::NameLabel),
                           pfOK | pfNameLine, kNewFileHistory);
    dialog->helpCtx = kSaveAsHelpContext;
    const uint16_t result = RunDataDialog(dialog, &record);
    // Either accepting command counts, and both are returned as cmOK below, so the caller has a
    // single success value to test.
    if (result != cmOK && result != cmPickFile) return cmCancel;
    const std::optional<PickedFile> picked = PickedFileOf(record);
    // An accepted dialog without a usable name is treated as cancelled, which leaves the caller's
    // name as it was.
    if (!picked || picked->name.empty()) return cmCancel;
    name = picked->name;
    return cmOK;
}

}  // namespace

Dialog* MakeFindDialog() {
    auto* dialog = new Dialog(Rect(0, 0, 38, 12), CatalogueText(Msg::FindTitle));
    dialog->options |= ofCentered;
    dialog->helpCtx = kFindHelpContext;
    InputLine* line = AddSearchLine(*dialog, 3, 32, 268, 19, kFindHistory);
    dialog->insert(new CheckBoxes(
        Rect(3, 5, 35, 7), {CatalogueText(Msg::CaseSensitive), CatalogueText(Msg::WholeWords)}));
    AddButtons(*dialog, 14, 26, 9);
    // Input starts in the search text, although the check boxes and buttons were inserted after
    // it.
    line->select();
    return dialog;
}

Dialog* MakeReplaceDialog() {
    auto* dialog = new Dialog(Rect(0, 0, 40, 16), CatalogueText(Msg::ReplaceTitle));
    dialog->options |= ofCentered;
    dialog->helpCtx = kReplaceHelpContext;
    InputLine* line = AddSearchLine(*dialog, 3, 34, 268, 19, kFindHistory);
    AddSearchLine(*dialog, 6, 34, 272, 16, kReplaceHistory);
    // The first two boxes repeat those of the find dialog in the same order; the replace-only
    // choices follow them. The four rows from 8 to 12 hold one caption each.
    dialog->insert(new CheckBoxes(
        Rect(3, 8, 37, 12), {CatalogueText(Msg::CaseSensitive), CatalogueText(Msg::WholeWords),
                             CatalogueText(Msg::PromptOnReplace), CatalogueText(Msg::ReplaceAll)}));
    AddButtons(*dialog, 17, 28, 13);
    line->select();
    return dialog;
}

namespace {

// The answers of the application's dialogs.
class DialogEditorQueries final : public EditorQueries {
  public:
    void ReportOutOfMemory() override {
        ShowAlert(CatalogueText(Msg::OutOfMemory), {FreeKilobytes()}, afError | afOK);
    }
    void ReportTooLarge(const LoadNotice& file) override {
        // Formatted apart: a '%' in the file name stays text.
        const std::string text =
            FormatString(CatalogueText(Msg::OutOfMemory), {FreeKilobytes()}) + "\r\n" +
            FormatString(HostTextString(HostText::EditorTooLargeHint), {file.fileName});
        // ShowAlertSized formats the text it is given, so the finished message goes in as the
        // argument of a bare %s and is not scanned a second time.
        const FormatArg args[] = {text};
        ShowAlertSized(kWideBox, "%s", args, afError | afOK);
    }
    void ReportReadError(const std::string& fileName) override {
        Failure(CatalogueText(Msg::ReadError), fileName);
    }
    void ReportSaveFailed(const SaveNotice& notice, bool creating) override {
        SaveFailure(creating ? 277 : 276, notice);
    }
    uint16_t AskSaveModified(const std::string& fileName) override {
        return ShowAlert(CatalogueText(Msg::SaveModified), {fileName},
                         afInformation | afYes | afNo | afCancel);
    }
    uint16_t AskSaveUntitled() override {
        return ShowAlert(CatalogueText(Msg::SaveUntitled), afInformation | afYes | afNo | afCancel);
    }
    uint16_t AskSaveAs(std::string& fileName) override { return RunSaveAs(fileName); }
    // Acceptance is cmOK here, unlike the cmYes of the other confirmations, so the caller must
    // test for that value.
    uint16_t AskReplaceExisting(const std::string& fileName) override {
        return ShowAlert(CatalogueText(Msg::FileExistsReplace), {fileName},
                         afWarning | afOK | afCancel);
    }
    // There is no No button: the user either overwrites with cmYes or gives up the save with
    // cmCancel.
    uint16_t AskOverwriteChanged(const std::string& fileName) override {
        const FormatArg args[] = {fileName};
        return ShowAlertSized(kWideBox, HostTextString(HostText::EditorChangedOnDisk), args,
                              afWarning | afYes | afCancel);
    }
    uint16_t AskFind(FindRecord& record) override { return RunFind(record); }
    uint16_t AskReplace(ReplaceRecord& record) override { return RunReplace(record); }
    void ReportSearchFailed(const std::string& searched) override {
        Failure(CatalogueText(Msg::NotFound), searched);
    }
    uint16_t AskReplaceHere(Point) override {
        // Centred like every box, whatever the cursor's place.
        return ShowAlertSized(Rect(0, 0, 40, 7), CatalogueText(Msg::ReplaceThisOne), {},
                              afInformation | afYes | afNo | afCancel);
    }
    void ReportReadOnlyLacking(const LoadNotice& notice) override {
        ShowAlert(HostTextString(HostText::EditorLacksCharacter), {notice.fileName, notice.detail},
                  afWarning | afOK);
    }
    void ReportNotRegularFile(const LoadNotice& notice) override {
        Failure(HostTextString(HostText::EditorNotRegularFile), notice.fileName);
    }
    void ReportSaveReadOnly(const LoadNotice& notice) override {
        Failure(HostTextString(HostText::EditorReadOnlyNoSave), notice.fileName);
    }
    void ReportPasteLacking(const std::string& names) override {
        const FormatArg args[] = {names};
        ShowAlertSized(kWideBox, HostTextString(HostText::EditorPasteDropped), args,
                       afWarning | afOK);
    }
};

}  // namespace

// The object lives until the process ends, so its address can be kept in an environment, which
// does not own its queries.
EditorQueries& EditorDialogQueries() {
    static DialogEditorQueries dialogs;  // no state: the dialogs' answers only
    return dialogs;
}

}  // namespace vx
