// The demonstration menu that `make run` shows: it compiles without an
// error box, starts on its main menu, reaches every other menu from an
// item, uses every built-in identifier and has no two items of one box on
// the same hot key. The first menu of the README is examples/PREMIER.MNU.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "cmddialogs/picture.h"
#include "cmddialogs/prompt_dialog.h"
#include "common/shell_commands.h"
#include "menulang/menu_test_support.h"
#include "toolkit/hot_key.h"
#include "toolkit/input_line.h"

namespace vx {
namespace {

std::string SourceFile(const std::string& name) {
    std::ifstream in(VX_SOURCE_DIR "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string DemoText() {
    return SourceFile("examples/DEMO.MNU");
}

void CollectCommands(const Menu& menu, std::multiset<uint16_t>& commands) {
    for (const MenuItem& item : menu.items) {
        if (item.command != 0) commands.insert(item.command);
        if (item.subMenu) CollectCommands(*item.subMenu, commands);
    }
}

// The ready-made submenus (Fichier, Edition, Fenetre, Config) are the
// catalogue's: only the boxes the demo writes are looked at.
bool IsReadyMade(const MenuItem& item) {
    for (uint16_t title : {170, 166, 167, 146})
        if (item.caption == CatalogueText(title)) return true;
    return false;
}

// The captions of `menu` and of its own boxes that share a hot key.
void CollectHotKeyClashes(const Menu& menu, std::vector<std::string>& clashes) {
    std::set<uint8_t> seen;
    for (const MenuItem& item : menu.items) {
        const uint8_t key = HotKeyOf(item.caption);
        if (key != 0 && !seen.insert(key).second) clashes.push_back(item.caption);
        if (item.subMenu && !IsReadyMade(item)) CollectHotKeyClashes(*item.subMenu, clashes);
    }
}

struct DemoMenu : ::testing::Test {
    testing::ScopedCatalogue catalogue;
    testing::Compiled demo{DemoText()};

    std::vector<const MenuDefinition*> menus() const {
        std::vector<const MenuDefinition*> found;
        for (std::size_t i = 0; i < demo.tables.definitions.Size(); ++i)
            if (auto* m = dynamic_cast<const MenuDefinition*>(&demo.tables.definitions[i]))
                found.push_back(m);
        return found;
    }
};

TEST_F(DemoMenu, CompilesAndStartsOnTheMainMenu) {
    EXPECT_TRUE(demo.reporter.boxes.empty()) << demo.reporter.Texts().front();
    ASSERT_EQ(demo.host.installed.size(), 1u);
    EXPECT_EQ(demo.host.installed[0]->Name(), "PRINCIPAL");
    EXPECT_EQ(demo.host.stringTables, 1);
}

TEST_F(DemoMenu, EveryMenuIsReachedFromAnItemOfAnother) {
    std::multiset<uint16_t> commands;
    for (const MenuDefinition* menu : menus()) CollectCommands(*menu->menu, commands);
    std::set<std::string> reached;
    for (uint16_t command : commands)
        if (const CommandEntry* entry = demo.tables.commands.EntryFor(command))
            reached.insert(std::string(entry->Name()));
    ASSERT_GE(menus().size(), 3u);
    for (const MenuDefinition* menu : menus())
        EXPECT_TRUE(reached.count(std::string(menu->Name()))) << menu->Name();
}

TEST_F(DemoMenu, UsesEveryBuiltInIdentifier) {
    std::multiset<uint16_t> commands;
    for (const MenuDefinition* menu : menus()) CollectCommands(*menu->menu, commands);
    const uint16_t builtIns[] = {
        cmQuit,    cmCalculator,   cmCalendar,  cmPassword,     cmAsciiTable,
        cmDataDir, cmFieldColours, cmFieldChar, cmPrinterSetup, cmParamSetup,
        cmHelp,    cmOK,           cmCancel,    cmYes,          cmNo};
    for (uint16_t command : builtIns) EXPECT_TRUE(commands.count(command)) << command;
}

TEST_F(DemoMenu, NoTwoItemsOfABoxShareAHotKey) {
    for (const MenuDefinition* menu : menus()) {
        std::vector<std::string> clashes;
        CollectHotKeyClashes(*menu->menu, clashes);
        EXPECT_TRUE(clashes.empty()) << menu->Name() << ": " << clashes.front();
    }
}

// Items of one box that run one block show one text, whatever their
// captions say.
void CollectSharedBlocks(const Menu& menu, const CommandTable& commands,
                         std::vector<std::string>& shared) {
    std::set<std::string> seen;
    for (const MenuItem& item : menu.items) {
        if (const CommandEntry* entry = commands.EntryFor(item.command))
            if (!seen.insert(std::string(entry->Name())).second) shared.push_back(item.caption);
        if (item.subMenu && !IsReadyMade(item))
            CollectSharedBlocks(*item.subMenu, commands, shared);
    }
}

TEST_F(DemoMenu, EachItemOfABoxRunsItsOwnBlock) {
    for (const MenuDefinition* menu : menus()) {
        std::vector<std::string> shared;
        CollectSharedBlocks(*menu->menu, demo.tables.commands, shared);
        EXPECT_TRUE(shared.empty()) << menu->Name() << ": " << shared.front();
    }
}

// A field for any text shows enough of what is typed to be read back.
TEST_F(DemoMenu, FreeTextPromptsAreWideEnoughToRead) {
    int prompts = 0;
    for (std::size_t i = 0; i < demo.tables.definitions.Size(); ++i) {
        const auto* block = dynamic_cast<const CommandBlock*>(&demo.tables.definitions[i]);
        if (!block) continue;
        for (const std::string& text : block->lines) {
            if (!text.starts_with("DIALOG")) continue;
            const std::optional<PromptLine> line = ReadPromptLine(text);
            ASSERT_TRUE(line) << text;
            const std::optional<PictureDefinition> picture = ReadPicture(line->picture);
            if (!picture || picture->picture.find('@') == std::string::npos) continue;
            ++prompts;
            const std::unique_ptr<Dialog> dialog = BuildPromptDialog(*line, std::nullopt, "");
            const View* field =
                dialog->firstThat([](View* v) { return dynamic_cast<InputLine*>(v) != nullptr; });
            ASSERT_NE(field, nullptr) << text;
            EXPECT_GE(field->size.x, 30) << text;
        }
    }
    EXPECT_GT(prompts, 0);
}

// What the README shows an author is the file they can run.
TEST(FirstMenu, TheReadmeShowsExamplesPremierWhole) {
    const std::string readme = SourceFile("README.md");
    const std::size_t section = readme.find("## Writing a menu");
    ASSERT_NE(section, std::string::npos);
    const std::size_t open = readme.find("```\n", section);
    ASSERT_NE(open, std::string::npos);
    const std::size_t start = open + 4;
    const std::size_t close = readme.find("```\n", start);
    ASSERT_NE(close, std::string::npos);
    EXPECT_EQ(readme.substr(start, close - start), SourceFile("examples/PREMIER.MNU"));
}

}  // namespace
}  // namespace vx
