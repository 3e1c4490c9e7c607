#include "editor/editor_file_spec.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vx {
namespace {

TEST(EditorFileSpec, LineNumbersOptionsAndNamesWithBlanks) {
    const std::set<std::string> existing = {"rapport 2024", "MY FILE.TXT"};
    const auto exists = [&](std::string_view name) {
        return existing.count(std::string(name)) != 0;
    };
    const struct {
        const char* text;
        const char* name;
        int64_t line;
    } cases[] = {
        {"NOTES.TXT 120", "NOTES.TXT", 120},
        {"NOTES.TXT", "NOTES.TXT", 0},
        {"NOTES.TXT x", "NOTES.TXT x", 0},  // not digits: part of the name
        {"NOTES.TXT 12 /B", "NOTES.TXT", 12},
        {"NOTES.TXT /B", "NOTES.TXT", 0},
        {"NOTES.TXT 7   ", "NOTES.TXT", 7},
        {"rapport 2024", "rapport 2024", 0},  // the whole text is a file
        {"MY FILE.TXT 3", "MY FILE.TXT", 3},
        {"C:/DATA/A.TXT", "C:/DATA/A.TXT", 0},  // a path's slashes stay
        {"42", "42", 0},                        // a number alone is a name
        {"A.TXT 99999999999999999999999", "A.TXT", 922337203685477570},
    };
    for (const auto& c : cases) {
        const EditorFileSpec spec = ParseEditorFileSpec(c.text, exists);
        EXPECT_EQ(spec.name, c.name) << c.text;
        EXPECT_EQ(spec.line, c.line) << c.text;
    }
}

}  // namespace
}  // namespace vx
