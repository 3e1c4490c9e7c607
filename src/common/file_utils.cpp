/*
 * Reduces existence to whether one directory search finds an entry.
 */
#include "common/file_utils.h"

#include "platform/dir_search.h"

namespace vx {

bool FileExists(std::string_view path) {
    DirSearch search;
    return search.FindFirst(path, fa::kAny);
}

}  // namespace vx
