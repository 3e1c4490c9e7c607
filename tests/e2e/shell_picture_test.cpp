// The demo's screen picture and the field-colour command in the real shell:
// the picture decoded from UTF-8 with a variable's value, and Réglages >
// Couleur des champs in both of its forms writing VELKORIX.CFG.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "e2e/shell_session.h"
#include "harness/case_names.h"
#include "typed_keys.h"

namespace vx::e2e {
namespace {

const std::string kExamples = std::string(VX_SOURCE_DIR) + "/examples/";

struct Form {
    const char* name;
    std::vector<std::string> environment;
    const char* shows;  // a text only that form shows
};

void PrintTo(const Form& form, std::ostream* out) {
    *out << form.name;
}

class FieldColoursInTheDemo : public ::testing::TestWithParam<Form> {};

TEST_P(FieldColoursInTheDemo, ThePictureShowsAndTheDialogWritesTheRecord) {
    std::vector<std::string> environment = GetParam().environment;
    environment.push_back("USER=vx-e2e-user");
    ShellRun run(
        kExamples + "DEMO.MNU", 80, 25, environment,
        [](const testing::TempDir& dir) {
            std::filesystem::copy_file(kExamples + "DEMO.SCR", dir / "E2E.SCR");
        },
        true);
    ASSERT_TRUE(run.session);
    ASSERT_TRUE(run.waitForOpenBar()) << run->screenText();
    EXPECT_TRUE(run.waitForText("Velkorix Shell : le menu de démonstration")) << run->screenText();
    EXPECT_TRUE(run.waitForText("Utilisateur (USER)       vx-e2e-user")) << run->screenText();

    run->type("rc");  // Réglages > Couleur des champs
    ASSERT_TRUE(run.waitForText("Configure les couleurs des champs")) << run->screenText();
    EXPECT_TRUE(run.waitForText(GetParam().shows)) << run->screenText();
    run->type("\r");
    ASSERT_TRUE(run.waitForTextGone("Configure les couleurs des champs")) << run->screenText();
    EXPECT_EQ(std::filesystem::file_size(run.dir / "VELKORIX.CFG"), 128u);
    run->type(kF10);
    run.expectCleanExit();
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FieldColoursInTheDemo,
    ::testing::Values(Form{"Colour", {"VELKORIX_SCREEN=color"}, "████"},
                      Form{"NoColor", {"NO_COLOR=1"}, "( ) Normal"},
                      Form{"BlackAndWhite", {"VELKORIX_SCREEN=bw"}, "( ) Inversé"}),
    testing::PrintedName());

// A FIFO planted as the picture: the start neither blocks nor keeps quiet.
TEST(ScreenPictureAtStart, AFifoIsSaidAndTheShellGoesOn) {
    ShellRun run("E2E.MNU", 80, 25, {}, [](const testing::TempDir& dir) {
        ASSERT_EQ(::mkfifo((dir / "E2E.SCR").c_str(), 0600), 0);
    });
    ASSERT_TRUE(run.session);
    ASSERT_TRUE(run.waitForText("E2E.SCR ne peut pas")) << run->screenText();
    EXPECT_TRUE(run.waitForText("ordinaire.")) << run->screenText();
    run->type("\r");
    ASSERT_TRUE(run.waitForOpenBar()) << run->screenText();
    run->type(kF10);
    run.expectCleanExit();
}

}  // namespace
}  // namespace vx::e2e
