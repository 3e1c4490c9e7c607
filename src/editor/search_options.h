// Search settings shared by every editor: the options word and the last
// find and replacement texts, kept between searches.
#pragma once

#include <cstdint>
#include <string>

namespace vx {

enum SearchOption : uint16_t {
    soCaseSensitive = 0x0001,
    soWholeWords = 0x0002,
    soPromptOnReplace = 0x0004,
    soReplaceAll = 0x0008,
    soDoReplace = 0x0010,
    soBackupFiles = 0x0100,
};

struct SearchSettings {
    uint16_t options = soPromptOnReplace | soBackupFiles;  // 0x0104
    std::string findText;
    std::string replaceText;
};

// The set of the current editor environment (editor_environment.h).
SearchSettings& EditorSearchSettings();

}  // namespace vx
