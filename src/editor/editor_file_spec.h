// The file name an editor is asked to open, as a VIEW or ROUTE target or a
// .CMD line writes it: a name, perhaps a trailing /option and a line number.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vx {

struct EditorFileSpec {
    std::string name;
    int64_t line = 0;  // 1-based; 0: none
};

// Trailing blanks and a trailing "/word" option are cut first. The last
// blank-separated word is a line number only when it is all digits and the
// whole text does not name an existing file (`exists`), so that a name with
// blanks and digits still opens.
EditorFileSpec ParseEditorFileSpec(std::string_view text,
                                   const std::function<bool(std::string_view)>& exists);

}  // namespace vx
