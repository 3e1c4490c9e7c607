// The PICKLIST verb: one or several values chosen from a list before the run.
//   PICKLIST file source [option]
// file: a path; %<d> references stand for earlier results (the d-th batch
//   parameter), and when there are any they alone make the file word.
// source: a field name of the .REC file (its distinct non-empty values),
//   /VAR (its field names), /ASCII (the non-empty lines of a text file), or
//   %<d> (the field name is an earlier result).
// option: /MULT (several values), /G<d> or /P<d> (the choice is also
//   stored in that slot), or none.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cmddialogs/pick_values.h"
#include "cmddialogs/verb_slots.h"

namespace vx {

enum class PickSource { Field, FieldNames, TextLines };

struct PickListLine {
    std::string file;   // references resolved, letter case kept
    std::string field;  // upper case, at most 10 characters (Field only)
    PickSource source = PickSource::Field;
    bool multiple = false;
    std::optional<SlotRef> slot;
};

// `arguments`: the batch parameters so far, one word each (a chosen path
// with blanks stays one word).
PickListLine ReadPickListLine(std::string_view line, const std::vector<std::string>& arguments);

struct PickValues {
    std::shared_ptr<PickValueSet> values = std::make_shared<PickValueSet>();  // sorted
    int width = 0;  // the dialog's width before clamping
};

// The values of the line's source in `hostPath`, or why there are none.
// A file of either source is read only when it is a regular file of at most
// kDataFileMax bytes.
enum class PickValuesError {
    None,
    FileUnreadable,  // fileError: the errno (EINVAL not a regular file, EFBIG too large)
    NotADataFile,    // its header cannot be read
    NoSuchField,
};
struct PickValuesRead {
    PickValuesError error = PickValuesError::None;
    int fileError = 0;
    PickValues values;
};
PickValuesRead ReadPickValues(const PickListLine& line, const std::string& hostPath);

struct PickListResult {
    bool cancelled = false;
    std::string text;  // the value, or " A B" in multi mode; empty: nothing chosen
};

PickListResult PickList(std::string_view line, const std::vector<std::string>& arguments,
                        bool rebuildMenus, VerbSlotHost& slots);

// The dialog's width for a list `width` wide on a screen `screenWidth` wide.
int PickListDialogWidth(int width, int screenWidth);

}  // namespace vx
