#include "cmddialogs/pick_list.h"

#include <algorithm>
#include <memory>

#include "catalogue/host_texts.h"
#include "catalogue/message_catalogue.h"
#include "catalogue/messages.h"
#include "cmddialogs/data_file.h"
#include "cmddialogs/pick_list_views.h"
#include "common/file_error_text.h"
#include "dialogs/message_box.h"
#include "platform/cp437.h"
#include "platform/dos_path.h"
#include "platform/host_system.h"
#include "platform/path_resolver.h"
#include "platform/text_file.h"
#include "toolkit/button.h"
#include "toolkit/commands.h"
#include "toolkit/desktop.h"
#include "toolkit/dialog.h"
#include "toolkit/label.h"
#include "toolkit/program.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/static_text.h"

namespace vx {
namespace {

// The same limit as field names in a data file, which hold at most 10 characters.
constexpr std::size_t kSourceLength = 10;
constexpr int kMaxRows = 12;
constexpr char kColumnBar = '\xB3';

// Leaves pos just behind the word, so repeated calls walk along the line. At the end of the line
// the result is empty, which callers read as a part left out.
std::string WordAt(std::string_view line, std::size_t& pos) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    const std::size_t start = pos;
    while (pos < line.size() && line[pos] != ' ') ++pos;
    return std::string(line.substr(start, pos - start));
}

// The d-th earlier result; d below 1 counts as 1.
std::string Argument(const std::vector<std::string>& arguments, char digit) {
    const int d = digit >= '1' && digit <= '9' ? digit - '0' : 1;
    return std::size_t(d) <= arguments.size() ? arguments[std::size_t(d - 1)] : std::string();
}

// Each pass removes one '%' and the character after it, so the loop ends. If the references gave
// any text, that text alone is the result; otherwise the rest of the word is. With "A.REC" as the
// only argument, "%1" and "X%1" both give "A.REC", while "X%2" gives "X".
std::string ResolveReferences(std::string word, const std::vector<std::string>& arguments) {
    std::string collected;
    for (std::size_t at; (at = word.find('%')) != std::string::npos;) {
        collected += Argument(arguments, at + 1 < word.size() ? word[at + 1] : '\0');
        word.erase(at, 2);
    }
    return collected.empty() ? word : collected;
}

std::string AfterBar(std::string_view value) {
    const std::size_t bar = value.find(kColumnBar);
    return std::string(bar == std::string::npos ? value : value.substr(bar + 1));
}

PickValuesRead TextLines(const std::string& hostPath) {
    PickValuesRead lines;
    const TextFileRead read = ReadTextFile(HostPath(hostPath), kDataFileMax);
    if (!read.Ok()) {
        lines.error = PickValuesError::FileUnreadable;
        lines.fileError = read.error;
        return lines;
    }
    PickValues& out = lines.values;
    const std::string_view text = read.decoded.text;
    out.values->reserve(std::size_t(std::count(text.begin(), text.end(), '\n')) + 1);
    std::size_t longest = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        start = end + 1;
        if (line.empty()) continue;
        longest = std::max(longest, line.size());
        out.values->insert(line);
    }
    out.width = int(std::min<std::size_t>(longest, 1000)) + 8;
    return lines;
}

}  // namespace

PickListLine ReadPickListLine(std::string_view line, const std::vector<std::string>& arguments) {
    PickListLine pick;
    std::size_t pos = 0;
    WordAt(line, pos);  // the verb
    pick.file = ResolveReferences(WordAt(line, pos), arguments);
    std::string source = Cp437UpperCase(WordAt(line, pos));
    // A reference is replaced before the cut to 10 characters and the comparisons below, so an
    // earlier result may name the field or even be "/VAR".
    if (!source.empty() && source[0] == '%')
        source = Cp437UpperCase(Argument(arguments, source.size() > 1 ? source[1] : '\0'));
    source = source.substr(0, kSourceLength);
    if (source == "/VAR")
        pick.source = PickSource::FieldNames;
    else if (source == "/ASCII")
        pick.source = PickSource::TextLines;
    else
        pick.field = source;
    const std::string option = Cp437UpperCase(WordAt(line, pos));
    pick.multiple = option == "/MULT";
    // Three characters such as "/G3", passed on without the slash as "G3". "/MULT" is longer, so a
    // line has either several choices or a slot.
    if (option.size() == 3 && option[0] == '/') pick.slot = ReadSlotOption(option.substr(1));
    return pick;
}

PickValuesRead ReadPickValues(const PickListLine& line, const std::string& hostPath) {
    PickValuesRead read;
    if (line.source == PickSource::TextLines) {
        read = TextLines(hostPath);
        read.values.values->sort();
        return read;
    }
    std::optional<DataFile> data = DataFile::Open(hostPath, read.fileError);
    if (!data) {
        read.error =
            read.fileError != 0 ? PickValuesError::FileUnreadable : PickValuesError::NotADataFile;
        return read;
    }
    if (line.source == PickSource::FieldNames) {
        for (const std::string& name : data->FieldNames()) read.values.values->insert(name);
        read.values.values->sort();
        return read;
    }
    const FieldInfo* field = data->FindField(line.field);
    if (!field) {
        read.error = PickValuesError::NoSuchField;
        return read;
    }
    PickValueSet& values = *read.values.values;
    // A header can promise any count: past a few million the table grows.
    values.reserve(std::size_t(std::min<uint64_t>(data->RecordCount(), 1u << 22)));
    for (RecordRead r; (r = data->ReadNextRecord()) != RecordRead::End;) {
        if (r == RecordRead::Deleted || field->empty) continue;
        values.insert(field->value);
    }
    values.sort();
    read.values.width = field->length + 4;
    return read;
}

// The two buttons span w / 2 - 11 to w / 2 + 11, so a box under 22 columns would not hold them. 20
// becomes 24, 23 stays, 100 on an 80-column screen becomes 80. A screen narrower than 24 counts as
// 24.
int PickListDialogWidth(int width, int screenWidth) {
    if (width < 22) width = 24;
    return std::min(width, std::max(screenWidth, 24));
}

PickListResult PickList(std::string_view line, const std::vector<std::string>& arguments,
                        bool rebuildMenus, VerbSlotHost& slots) {
    const PickListLine pick = ReadPickListLine(line, arguments);
    const ResolvedPath resolved = ResolvePath(ExpandPath(pick.file, CurrentDirectory()));
    if (!resolved.Found()) {
        ShowAlert(CatalogueText(Msg::PickFileMissing), {pick.file}, afWarning | afOK);
        return {};
    }
    const PickValuesRead read = ReadPickValues(pick, resolved.host.value);
    switch (read.error) {
        case PickValuesError::None:
            break;
        case PickValuesError::FileUnreadable:
            ShowAlert(HostTextString(HostText::PickListFileUnreadable),
                      {pick.file, FileErrorReason(read.fileError, kDataFileMax)}, afWarning | afOK);
            return {};
        case PickValuesError::NotADataFile:
            ShowAlert(CatalogueText(Msg::NotADataFile), {pick.file}, afWarning | afOK);
            return {};
        case PickValuesError::NoSuchField:
            ShowAlert(CatalogueText(Msg::FieldNotFound), {pick.field}, afWarning | afOK);
            return {};
    }
    const std::shared_ptr<const PickValueSet> values = read.values.values;
    if (values->empty()) return {};

    Program* app = TheApplication();
    const int w = PickListDialogWidth(read.values.width, app ? app->size.x : 80);
    const int h = int(std::min<std::size_t>(values->size() + 1, kMaxRows));
    const PathParts parts = SplitPath(pick.file);
    auto* dialog = new Dialog(Rect(0, 5, w, h + 9), parts.name + parts.extension);
    dialog->options |= ofCentered;
    dialog->insert(new Button(Rect(w / 2 - 11, h + 1, w / 2 - 1, h + 3), CatalogueText(Msg::Ok),
                              cmOK, bfDefault));
    dialog->insert(new Button(Rect(w / 2 + 1, h + 1, w / 2 + 11, h + 3), CatalogueText(Msg::Cancel),
                              cmCancel));
    if (pick.multiple)
        dialog->insert(new StaticText(Rect(w / 2 - 11, h, w / 2 + 11, h + 1),
                                      CatalogueText(Msg::PickMultipleKeys)));
    auto* bar = new ScrollBar(Rect(w - 3, 1, w - 2, h));
    dialog->insert(bar);
    MultiPickList* multi = nullptr;
    PickValueList* single = nullptr;
    View* list = nullptr;
    if (pick.multiple)
        list = multi = new MultiPickList(Rect(2, 1, w - 3, h), bar, values);
    else
        list = single = new PickValueList(Rect(2, 1, w - 3, h), bar, values);
    dialog->insert(list);
    dialog->insert(
        pick.multiple
            ? new Label(Rect(1, h + 3, 21, h + 4), CatalogueText(Msg::PickMultipleKeys), list)
            : new Label(Rect(1, h + 3, 20, h + 4), CatalogueText(Msg::PickEnterKey), list));
    list->select();

    if (!app || !app->validView(dialog)) return {.cancelled = true, .text = {}};
    std::unique_ptr<Dialog> owned(dialog);
    Group* owner = app->desktop() ? static_cast<Group*>(app->desktop()) : app;
    if (owner->execView(owned.get()) == cmCancel) return {.cancelled = true, .text = {}};
    PickListResult result;
    if (multi) {
        for (const std::string_view value : multi->markedValues())
            result.text += ' ' + AfterBar(value);
    } else {
        result.text = AfterBar(single->focusedValue());
    }
    if (!pick.multiple && pick.slot) slots.StoreSlot(*pick.slot, result.text, rebuildMenus);
    return result;
}

}  // namespace vx
