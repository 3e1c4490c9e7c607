// The view that has the focus when each dialog of the shell opens.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "cmddialogs/prompt_dialog.h"
#include "common/shell_commands.h"
#include "dialogs/dir_pick_dialog.h"
#include "dialogs/field_template_dialog.h"
#include "dialogs/file_pick_dialog.h"
#include "dialogs/message_box.h"
#include "dialogs/run_data_dialog.h"
#include "editor/editor_queries.h"
#include "harness/screen_console.h"
#include "harness/temp_dir.h"
#include "menulang/menu_test_support.h"
#include "platform/keys.h"
#include "shell/shell_app.h"
#include "toolkit/button.h"
#include "toolkit/cluster.h"
#include "toolkit/desktop.h"
#include "toolkit/input_line.h"
#include "toolkit/list_viewer.h"

namespace vx {
namespace {

// "button OK", "line at 3,3", "list at 3,6": enough to tell the views of a
// dialog apart.
std::string Describe(const View* v) {
    if (!v) return "none";
    const std::string at = " at " + std::to_string(v->origin.x) + "," + std::to_string(v->origin.y);
    if (const auto* b = dynamic_cast<const Button*>(v)) {
        // The tildes around the hot key are dropped, so a title "~N~om" would read "Nom". A
        // caption identifies a button well enough without its position.
        std::string caption;
        for (char c : b->title)
            if (c != '~') caption += c;
        return "button " + caption;
    }
    // These views are told apart by kind and origin, so moving one in its dialog changes the text
    // that the table below expects.
    if (dynamic_cast<const InputLine*>(v)) return "line" + at;
    if (dynamic_cast<const ListViewer*>(v)) return "list" + at;
    if (dynamic_cast<const Cluster*>(v)) return "cluster" + at;
    return "other" + at;
}

// Follows the current view from group to group down to the innermost one. It starts at the root,
// so the result is never null.
const View* FocusedLeaf(Group& root) {
    const View* v = &root;
    while (const auto* g = dynamic_cast<const Group*>(v)) {
        // A group without a current view is itself the answer, and Describe then reports it as
        // "other".
        if (!g->current) break;
        v = g->current;
    }
    return v;
}

// Builds a shell app on a scripted console, with a small menu in a temporary directory. The app is
// declared last so that it is destroyed before the console and settings it was given.
struct DialogFocus : ::testing::Test {
    testing::ScopedCatalogue catalogue;
    testing::TempDir dir;
    test::ScreenConsole console;
    ShellSettings settings;
    std::unique_ptr<ShellApp> app;

    DialogFocus() {
        // The temporary stream closes at the end of this statement, so the menu is complete on
        // disk before CompileMenu needs it.
        std::ofstream(dir / "TEST.MNU") << "Main MENU BEGIN POPUP \"&Prog\" BEGIN END END\n";
        dir.Write("A.TXT", "x");
        app = std::make_unique<ShellApp>(console, ScreenKind::Color,
                                         ShellPaths{dir / "TEST.MNU", dir.path() + "/", "TEST"},
                                         settings);
        app->setTimeSource(console.clock());
        app->CompileMenu();
    }
    // Sends the command straight to the app, bypassing the menu. A dialog it opens runs inside
    // this call, so the console's script must be queued beforehand.
    void command(uint16_t c) {
        Event e = Event::command(evCommand, c);
        app->handleEvent(e);
    }
    // The focused view of the first box the run shows.
    std::string focusedIn(const std::function<void()>& open) {
        // Stays in place if the scripted step never runs, so a dialog that fails to open shows up
        // as a mismatch.
        std::string focused = "not shown";
        // Queued before open() is called, because open() returns only once the box has closed; the
        // focus has to be read from within its modal loop.
        console.pause().then([&] { focused = Describe(FocusedLeaf(*app)); });
        console.key(kb::Esc).key(kb::Esc);
        open();
        return focused;
    }
};

// The opener receives the fixture so that a row can reach the app; rows that need no app ignore
// it.
struct FocusRow {
    const char* name;
    std::function<void(DialogFocus&)> open;
    const char* focused;
};

void PrintTo(const FocusRow& row, std::ostream* os) {
    *os << row.name;
}

// A failed ASSERT leaves only this helper, not the test; the focus then reads "not shown". The
// unique_ptr keeps ownership while the desktop runs the dialog and frees it on return.
void RunPrompt(const char* line) {
    const std::optional<PromptLine> prompt = ReadPromptLine(line);
    ASSERT_TRUE(prompt);
    std::unique_ptr<Dialog> dialog = BuildPromptDialog(*prompt, std::nullopt, "");
    TheApplication()->desktop()->execView(dialog.get());
}

void RunFileDialog(const char* mask) {
    RunDataDialog(new FilePickDialog(mask, "Titre", "~N~om", pfOK, 100), nullptr);
}

// This table is built before any test starts, when there is neither an app nor the fixture's
// catalogue. Each dialog is therefore made inside its lambda, which runs only while a fixture is
// alive. A prompt with a picture opens on its input line; one without opens on OK.
const FocusRow kRows[] = {
    {"Alert", [](DialogFocus&) { ShowAlert("Texte", afConfirmation | afYes | afNo | afCancel); },
     "button Oui"},
    {"AskLine",
     [](DialogFocus&) {
         std::string value;
         AskLine("Titre", "~V~aleur", value, 10, false);
     },
     "line at 10,2"},
    {"About", [](DialogFocus& f) { f.app->ShowAbout(); }, "button OK"},
    {"PromptWithPicture", [](DialogFocus&) { RunPrompt("DIALOG \"Code\" \"###\""); },
     "line at 12,4"},
    {"PromptWithoutPicture", [](DialogFocus&) { RunPrompt("DIALOG \"Code\""); }, "button OK"},
    {"DefaultParameters", [](DialogFocus& f) { f.command(cmParamSetup); }, "line at 2,3"},
    {"PrinterSetup", [](DialogFocus& f) { f.command(cmPrinterSetup); }, "line at 2,3"},
    {"DataDirectory", [](DialogFocus& f) { f.command(cmDataDir); }, "line at 3,3"},
    {"PickDirectory",
     [](DialogFocus&) { RunDataDialog(new DirPickDialog(DirPickOptions{}), nullptr); },
     "line at 3,3"},
    {"FileDialogWithAMask", [](DialogFocus&) { RunFileDialog("*.TXT"); }, "line at 3,3"},
    {"FileDialogOnOneFile", [](DialogFocus&) { RunFileDialog("A.TXT"); }, "list at 3,6"},
    // The mask is accepted at once, which moves to the list.
    {"FileDialogOnEveryFile", [](DialogFocus&) { RunFileDialog("*.*"); }, "list at 3,2"},
    {"FieldCharacter", [](DialogFocus& f) { f.command(cmFieldChar); }, "line at 36,2"},
    {"NewPassword", [](DialogFocus& f) { f.command(cmPassword); }, "line at 35,2"},
    {"Find", [](DialogFocus&) { RunDataDialog(MakeFindDialog(), nullptr); }, "line at 3,3"},
    {"Replace", [](DialogFocus&) { RunDataDialog(MakeReplaceDialog(), nullptr); }, "line at 3,3"},
    {"FieldColours", [](DialogFocus& f) { f.command(cmFieldColours); }, "list at 2,2"},
    {"FieldTemplate",
     [](DialogFocus&) {
         std::string result;
         PickFieldTemplate(result);
     },
     "list at 2,1"},
};

// TestWithParam would bring in a second ::testing::Test base beside the fixture's own, so only the
// parameter interface is added.
class DialogFocusRows : public DialogFocus, public ::testing::WithParamInterface<FocusRow> {};

TEST_P(DialogFocusRows, StartsOnTheViewItsBuildingStepsName) {
    EXPECT_EQ(focusedIn([&] { GetParam().open(*this); }), GetParam().focused);
}

// GoogleTest requires these names to be unique and made of letters, digits or underscores, which
// binds the name of a new row.
INSTANTIATE_TEST_SUITE_P(Dialogs, DialogFocusRows, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vx
