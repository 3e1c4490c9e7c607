// The shell's answers to the editor's questions: the find, replace and
// save-as dialogs, the replace-this-occurrence box and the message boxes of
// the failures, one for each query code (editor_query.h).
#pragma once

#include <cstdint>

#include "toolkit/dialog.h"

namespace vx {

inline constexpr uint8_t kFindHistory = 10;
inline constexpr uint8_t kReplaceHistory = 11;

uint16_t ShowEditorQuery(uint16_t code, void* argument);

// The dialogs, built but not run (tests draw them).
Dialog* MakeFindDialog();
Dialog* MakeReplaceDialog();

}  // namespace vx
