// The application's answers to the editor's questions (editor_query.h): the
// find, replace and save-as dialogs, the replace-this-occurrence box and the
// message boxes of the failures.
#pragma once

#include <cstdint>

#include "editor/editor_query.h"
#include "toolkit/dialog.h"

namespace vx {

inline constexpr uint8_t kFindHistory = 10;
inline constexpr uint8_t kReplaceHistory = 11;

EditorQueries& EditorDialogQueries();

// The dialogs, built but not run (tests draw them).
Dialog* MakeFindDialog();
Dialog* MakeReplaceDialog();

}  // namespace vx
