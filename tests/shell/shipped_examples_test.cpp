// Every file shipped in examples/ read through the reader the shell or its
// tools use for it, as a user's first try would: a file one of them would
// refuse, cut or misread fails here, and a new kind of file needs a reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "cmddialogs/data_file.h"
#include "common/printer_init.h"
#include "help/help_compiler.h"
#include "menulang/menu_source.h"
#include "menulang/menu_test_support.h"
#include "platform/text_file.h"
#include "shell/menu_check.h"
#include "tools/screen_picture.h"

namespace vx {
namespace {

// Joined at compile time from two adjacent literals, so VX_SOURCE_DIR must expand to a string
// literal.
const std::filesystem::path kExamples = VX_SOURCE_DIR "/examples";

std::string Bytes(const std::filesystem::path& file) {
    const FileBytesRead read = ReadFileBytes(HostPath(file.string()));
    // EXPECT, because ASSERT can't be used in a function that returns a value. After a failure the
    // caller carries on with whatever bytes came back.
    EXPECT_TRUE(read.Ok()) << file;
    return read.bytes;
}

// Hands the file over to testing::Compiled, whose tables, reporter and host the callers then
// inspect.
testing::Compiled CompiledMenu(const std::filesystem::path& file) {
    MenuFileRead read = ReadMenuFile(HostPath(file.string()));
    EXPECT_TRUE(read.Ok()) << file;
    return testing::Compiled(std::move(read.file));
}

void ReadsPrinterDefinition(const std::filesystem::path& file) {
    const std::string bytes = Bytes(file);
    const std::optional<std::string> init = ParsePrinterDefinition(bytes);
    // Leaves only this function, so the remaining files are still checked.
    ASSERT_TRUE(init) << file;
    // The length byte covers the whole string: nothing is left after it.
    EXPECT_EQ(bytes.size(), 7 + 1 + init->size()) << file << ": " << *init;
    // Reading by path must give the same string as parsing the bytes.
    EXPECT_EQ(ReadPrinterDefinition(file.string()), init) << file;
}

void ReadsDataFile(const std::filesystem::path& file) {
    std::optional<DataFile> data = DataFile::Open(file.string());
    ASSERT_TRUE(data) << file;
    EXPECT_GT(data->DataFieldCount(), 0) << file;
    uint64_t records = 0;
    while (data->ReadNextRecord() != RecordRead::End) ++records;
    // Needed beside the next check, which would also pass with both counts at 0.
    EXPECT_GT(records, 0u) << file;
    EXPECT_EQ(records, data->RecordCount()) << file;
}

void ReadsScreenPicture(const std::filesystem::path& file) {
    const ScreenPictureLoad load = LoadScreenPicture(HostPath(file.string()), 0xB0);
    ASSERT_TRUE(load.picture) << file << ": " << load.error;
    // Counts the rows holding at least one character other than the 0xB0 passed to the loader. A
    // picture made of nothing but that fill would load, yet fail here.
    int drawn = 0;
    for (const std::string& row : load.picture->rows)
        drawn += row.find_first_not_of('\xB0') != std::string::npos;
    EXPECT_GT(drawn, 0) << file;
}

void CompilesMenu(const std::filesystem::path& file) {
    const testing::Compiled menu = CompiledMenu(file);
    // The streamed text is evaluated only when the check fails, so front() isn't called on an
    // empty list. The checks on errors, warnings and diagnostics below rely on this too.
    EXPECT_TRUE(menu.reporter.boxes.empty()) << file << ": " << menu.reporter.Texts().front();
    EXPECT_EQ(menu.host.installed.size(), 1u) << file;
}

// A help source names the items of the menu of the same name.
void CompilesHelpSource(const std::filesystem::path& file) {
    // DEMO.HTX needs DEMO.MNU beside it; without that menu the read in CompiledMenu() fails.
    std::filesystem::path menuFile = file;
    menuFile.replace_extension(".MNU");
    const testing::Compiled menu = CompiledMenu(menuFile);
    MenuItemNumbers items;
    // Numbers follow the order of the command table from 2000: the third command gets 2002.
    // Commands sharing a name keep all their numbers under it.
    for (std::size_t k = 0; k < menu.tables.commands.Size(); ++k)
        items[std::string(menu.tables.commands[k].Name())].push_back(uint16_t(2000 + k));
    const HelpCompileResult result = CompileHelpSource(Bytes(file), {&items, menuFile.string()});
    EXPECT_TRUE(result.Ok()) << file << ":" << result.errors.front().line;
    EXPECT_TRUE(result.warnings.empty()) << file << ":" << result.warnings.front().line;
}

// The start-up commands of the menu of the same name.
void ReadsStartupCommands(const std::filesystem::path& file) {
    std::filesystem::path menuFile = file;
    menuFile.replace_extension(".MNU");
    const testing::Compiled menu = CompiledMenu(menuFile);
    // The check gets the number of commands in the menu, not their names.
    const std::vector<MenuDiagnostic> found =
        CheckStartupCommands(Bytes(file), menu.tables.commands.Size());
    EXPECT_TRUE(found.empty()) << file << ":" << found.front().where.line << ": "
                               << found.front().message;
}

TEST(ShippedExamples, EveryFileReadsThroughItsOwnReader) {
    testing::ScopedCatalogue catalogue;
    // Keys include the dot and match case exactly, so a file ending in ".prn" counts as having no
    // reader.
    const std::map<std::string, std::function<void(const std::filesystem::path&)>> readers = {
        {".PRN", ReadsPrinterDefinition}, {".REC", ReadsDataFile},
        {".SCR", ReadsScreenPicture},     {".MNU", CompilesMenu},
        {".HTX", CompilesHelpSource},     {".CMD", ReadsStartupCommands},
    };
    int files = 0;
    // Does not descend: a subdirectory is itself an entry and is looked up by its extension like a
    // file.
    for (const auto& entry : std::filesystem::directory_iterator(kExamples)) {
        const auto reader = readers.find(entry.path().extension().string());
        if (reader == readers.end()) {
            ADD_FAILURE() << entry.path() << ": no reader checks this kind of file";
            continue;
        }
        // Adds the path to each failure reported until the end of this pass, including those
        // inside the reader.
        SCOPED_TRACE(entry.path().string());
        reader->second(entry.path());
        ++files;
    }
    // An empty directory would otherwise pass with nothing checked.
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace vx
