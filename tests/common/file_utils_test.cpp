/*
 * Checks FileExists against a scratch directory mapped as drive C, using a table of DOS-style
 * paths with the answer expected for each.
 */
#include "common/file_utils.h"

#include <gtest/gtest.h>

#include "../harness/host_overrides.h"
#include "../harness/temp_dir.h"

namespace vx {
namespace {

TEST(FileExists, AnyEntryADirectoryOrAMatchCounts) {
    testing::TempDir dir;
    dir.Write("Menus/Demo.MNU", "");
    dir.Write("Menus/.hidden", "");
    // Drive C alone is mapped, so the D: row has nowhere to look, while the C: rows must find
    // mixed-case entries through other letter cases.
    testing::ScopedDriveMap drives("C=" + dir.path());
    struct Case {
        const char* path;
        bool exists;
    } cases[] = {
        {"C:\\MENUS\\DEMO.MNU", true},
        {"c:/menus/demo.mnu", true},
        {"C:\\MENUS", true},  // a directory exists too
        {"C:\\MENUS\\.HIDDEN", true},
        {"C:\\MENUS\\*.MNU", true},
        {"C:\\MENUS\\*.TXT", false},
        {"C:\\MENUS\\OTHER.MNU", false},
        {"D:\\MENUS", false},
        {"", false},
        {"NUL", true},
    };
    for (const auto& c : cases) EXPECT_EQ(FileExists(c.path), c.exists) << c.path;
}

}  // namespace
}  // namespace vx
