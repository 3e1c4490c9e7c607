// Every built-in identifier of the menu language, chosen from the demo menu
// in the real shell, does what it stands for: the accessories and the
// setting dialogs open (and close again), IDHELP shows the menu's help, and
// IDOK, IDCANCEL, IDYES and IDNO only send their commands, which leave the
// shell as it was. IDQUIT ends it.
#include <filesystem>

#include "shell_session.h"
#include "typed_keys.h"

namespace vx {
namespace {

using e2e::kEsc;

using e2e::ShellRun;

// Keys typed, then a text to wait for, or to wait to go, before the next ones.
struct Step {
    std::string keys;
    std::string waitFor;
    std::string waitGone = {};
};
using Steps = std::vector<Step>;

// Esc then a letter is Alt+letter: the bar's titles.
const std::string kAltA = std::string(kEsc) + "a";
const std::string kAltB = std::string(kEsc) + "b";
const std::string kAltP = std::string(kEsc) + "p";
const std::string kAltR = std::string(kEsc) + "r";

const Steps kSettings = {{kAltR, "Quitter"}};
const Steps kButtons = {{kAltB, "Annule"}};
// Programmes > Outils installs the Outils bar, which holds the accessories.
const Steps kAccessories = {
    {kAltP, "Liste des fichiers"}, {"o", "Accessoires"}, {kAltA, "Calendrier"}};

// Esc closes a window once its delay has passed: what it showed goes.
Steps Esc(const std::string& shown) {
    return {{kEsc, "", shown}};
}
// ... and Accessoires > Menu principal brings the first bar back.
Steps CloseAccessory(const std::string& shown) {
    return {{kEsc, "", shown}, {kAltA, "Menu principal"}, {"p", ""}};
}

Steps Then(Steps steps, const Step& last) {
    steps.push_back(last);
    return steps;
}

struct IdentifierRow {
    const char* identifier;
    Steps choose;   // from the open main bar; the last step's text shows in its window
    Steps use;      // typed into the window, each with what it shows
    Steps putAway;  // back to the open main bar
};

std::vector<IdentifierRow> Rows() {
    return {
        {"IDCALC", Then(kAccessories, {"c", "√"}), {{"2/0=", "Erreur"}}, CloseAccessory("√")},
        {"IDCLND", Then(kAccessories, {"a", "Semaine:"}), {}, CloseAccessory("Semaine:")},
        {"IDASCII",
         Then(kAccessories, {"s", "Signe:"}),
         {{"A", "Decimal:  65"}},
         CloseAccessory("Signe:")},
        {"IDPASS",
         Then(kSettings, {"m", "Changer le mot de passe"}),
         {},
         Esc("Changer le mot de passe")},
        {"IDPATH",
         Then(kSettings, {"r", "Répertoire des données"}),
         {},
         Esc("Répertoire des données")},
        {"IDCHAR",
         Then(kSettings, {"t", "Caractère de champ par défaut"}),
         {},
         Esc("Caractère de champ par défaut")},
        {"IDSETUP",
         Then(kSettings, {"d", "Configuration des paramètres"}),
         {},
         Esc("Configuration des paramètres")},
        {"IDHELP", Then(kSettings, {"a", "E2E.HLP"}), {}, Esc("E2E.HLP")},
        {"IDFIELD", Then(kSettings, {"c", "Champ de recherche"}), {}, Esc("Champ de recherche")},
        {"IDPRINT",
         Then(kSettings, {"i", "Initialisation de l'imprimante"}),
         {},
         Esc("Initialisation de l'imprimante")},
        {"IDOK", Then(kButtons, {"o", "", "Annule"}), {}, {}},
        {"IDCANCEL", Then(kButtons, {"a", "", "Annule"}), {}, {}},
        {"IDYES", Then(kButtons, {"u", "", "Annule"}), {}, {}},
        {"IDNO", Then(kButtons, {"n", "", "Annule"}), {}, {}},
    };
}

// The demo's bar is open with some title highlighted (the one last used):
// a background differs along the titles.
bool WaitForOpenBar(ShellRun& run) {
    return run->waitUntil(
        [&run] {
            if (run->row(0).find("Programmes") == std::string::npos) return false;
            for (int x = 1; x < 60; ++x)
                if (run->attributesAt(x, 0).background != run->attributesAt(0, 0).background)
                    return true;
            return false;
        },
        e2e::kWaitMs);
}

void Type(ShellRun& run, const Steps& steps) {
    for (const Step& step : steps) {
        run->type(step.keys);
        if (!step.waitFor.empty()) {
            ASSERT_TRUE(run.waitForText(step.waitFor)) << run->screenText();
        }
        if (!step.waitGone.empty()) {
            ASSERT_TRUE(run.waitForTextGone(step.waitGone)) << run->screenText();
        }
    }
}

TEST(BuiltInIdentifiers, EachDoesWhatItStandsForFromTheDemoMenu) {
    ShellRun run(std::string(VX_SOURCE_DIR) + "/examples/DEMO.MNU", 80, 25, {},
                 [](const testing::TempDir& dir) {
                     std::filesystem::copy_file(std::string(VX_BINARY_DIR) + "/examples/DEMO.HLP",
                                                dir.path() + "/E2E.HLP");
                 });
    ASSERT_TRUE(run.session);
    ASSERT_TRUE(WaitForOpenBar(run)) << run->screenText();
    for (const IdentifierRow& row : Rows()) {
        SCOPED_TRACE(row.identifier);
        ASSERT_NO_FATAL_FAILURE(Type(run, row.choose));
        ASSERT_NO_FATAL_FAILURE(Type(run, row.use));
        ASSERT_NO_FATAL_FAILURE(Type(run, row.putAway));
        ASSERT_TRUE(WaitForOpenBar(run)) << run->screenText();
    }
    // The shell still answers after the four commands: IDQUIT ends it.
    ASSERT_NO_FATAL_FAILURE(Type(run, Then(kSettings, {"q", ""})));
    // (The parameter dialog gave the labels their defaults: the .CFG is not
    // the default one.)
    const std::optional<int> status = run->waitExit(e2e::kWaitMs);
    ASSERT_TRUE(status.has_value()) << run->screenText();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_EQ(test::DescribeLeftoverModes(*run.session), "");
}

}  // namespace
}  // namespace vx
