/*
 * Nests one installed environment inside another and checks that the free functions for queries,
 * search settings, buffer pool and clipboard act on the current one, and that leaving a scope
 * brings back the one before.
 */
#include "editor/editor_environment.h"

#include <gtest/gtest.h>

#include "editor/text_editor.h"
#include "toolkit/commands.h"

namespace vx {
namespace {

// What the shell sets on the environment main installed reaches the editors,
// and nothing of it leaks into the one that was current before.
TEST(EditorEnvironment, EditorsShareTheInstalledOneUntilItGoes) {
    EditorEnvironment& before = CurrentEditorEnvironment();
    // Outlives the block below, so its search text can still be read after the installation ends.
    EditorEnvironment shell;
    {
        const EditorEnvironmentInstallation installed(shell);
        ASSERT_EQ(&CurrentEditorEnvironment(), &shell);
        struct Yes final : EditorQueries {
            uint16_t AskSaveUntitled() override { return cmYes; }
        } yes;
        SetEditorQueries(&yes);
        EXPECT_EQ(CurrentEditorQueries().AskSaveUntitled(), cmYes);
        EditorSearchSettings().findText = "tablette";
        EXPECT_EQ(&EditorBufferPool(), &shell.pool);
        {
            // Destroyed while shell is still installed, so the null check after this block shows
            // the effect of destruction alone.
            TextEditor clipboard(Rect(0, 0, 10, 2), nullptr, nullptr, nullptr, 100);
            SetClipboardEditor(&clipboard);
            EXPECT_EQ(shell.clipboard, &clipboard);
        }
        EXPECT_EQ(shell.clipboard, nullptr) << "a destroyed clipboard editor stays reachable";

        EditorEnvironment nested;
        {
            const EditorEnvironmentInstallation inner(nested);
            // Nothing was set on nested, so the answer is cmCancel, not the cmYes of shell's hook.
            EXPECT_EQ(CurrentEditorQueries().AskSaveUntitled(), cmCancel);
        }
        EXPECT_EQ(&CurrentEditorEnvironment(), &shell);
    }
    EXPECT_EQ(&CurrentEditorEnvironment(), &before);
    EXPECT_EQ(shell.search.findText, "tablette");
    EXPECT_NE(before.search.findText, "tablette");
}

}  // namespace
}  // namespace vx
