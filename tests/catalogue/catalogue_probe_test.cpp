// Real executables that carry the catalogue block, run from a scratch
// directory: the search order, the block in a plain and in a large-.bss
// executable, the fallback of a stripped copy, and the error exit.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "catalogue/resource_file.h"
#include "catalogue_expected_texts.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

const fs::path kBuild = VX_BINARY_DIR;
const std::string kResName = "ORK{CUR}.RES";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct ProgramRun {
    int exitCode = -1;
    std::string out, err;
};

// Runs `argv` in `directory`, its output caught in files beside it.
ProgramRun RunIn(const fs::path& directory, const std::vector<std::string>& argv) {
    const fs::path outPath = directory.parent_path() / "stdout";
    const fs::path errPath = directory.parent_path() / "stderr";
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || chdir(directory.c_str()) != 0) _exit(127);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> args;
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return ProgramRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(outPath),
                      ReadFile(errPath)};
}

class CatalogueProbe : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/vx-catalogue-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = fs::canonical(pattern);
        bin = root / "bin";
        work = root / "work";
        fs::create_directories(bin);
        fs::create_directories(work);
    }
    void TearDown() override { fs::remove_all(root); }

    // A copy of a built program in the scratch bin directory.
    fs::path Copy(const std::string& program) {
        fs::copy_file(kBuild / program, bin / program);
        return bin / program;
    }

    static std::string Expected(const fs::path& from, std::initializer_list<uint16_t> keys) {
        std::string text = from.string() + "\n";
        for (const uint16_t key : keys) text += kExpectedCatalogue.at(key) + "\n";
        return text;
    }

    fs::path root, bin, work;
};

TEST_F(CatalogueProbe, TheExecutableCarriesTheCatalogue) {
    for (const std::string program : {"catalogue-probe", "catalogue-probe-bss"}) {
        const fs::path copy = Copy(program);
        const ProgramRun run = RunIn(work, {copy, "100", "219", "281", "325", "326"});
        EXPECT_EQ(run.exitCode, 0) << program << ": " << run.err;
        EXPECT_EQ(run.out, Expected(copy, {100, 219, 281, 325}) + "\n") << program;
    }
}

TEST_F(CatalogueProbe, TheBlockIsTheResourceFileAndAppendingReplacesIt) {
    const std::string resource = ReadFile(kBuild / kResName);
    const fs::path copy = Copy("catalogue-probe");
    const std::string image = ReadFile(copy);
    ASSERT_GT(image.size(), resource.size());
    EXPECT_EQ(image.substr(image.size() - resource.size()), resource);

    const fs::path other = root / "other.res";
    WriteFile(other, WriteCatalogueResource({{100, "autre"}}).bytes);
    const std::string tool = kBuild / "velkorix-res";
    ASSERT_EQ(RunIn(work, {tool, "append", other, copy}).exitCode, 0);
    ASSERT_EQ(RunIn(work, {tool, "append", other, copy}).exitCode, 0);
    EXPECT_EQ(ReadFile(copy), image.substr(0, image.size() - resource.size()) + ReadFile(other));
    EXPECT_TRUE(fs::status(copy).permissions() ==
                fs::status(kBuild / "catalogue-probe").permissions());
    EXPECT_EQ(RunIn(work, {copy, "100"}).out, copy.string() + "\nautre\n");
}

TEST_F(CatalogueProbe, AppendLeavesForeignTrailingDataAlone) {
    const fs::path copy = Copy("catalogue-probe");
    const std::string stripped = (root / "stripped").string();
    ASSERT_EQ(RunIn(work, {"objcopy", "--strip-all", copy, stripped}).exitCode, 0);
    WriteFile(stripped, ReadFile(stripped) + "not a block");
    const ProgramRun run =
        RunIn(work, {kBuild / "velkorix-res", "append", kBuild / kResName, stripped});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("not cutting it off"), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(stripped).substr(ReadFile(stripped).size() - 11), "not a block");
}

TEST_F(CatalogueProbe, SearchOrderBesideTheExecutableThenCurrentDirectory) {
    const fs::path copy = Copy("catalogue-probe");
    WriteFile(work / kResName, WriteCatalogueResource({{100, "courant"}}).bytes);
    EXPECT_EQ(RunIn(work, {copy, "100"}).out, kResName + "\ncourant\n");
    WriteFile(bin / kResName, WriteCatalogueResource({{100, "voisin"}}).bytes);
    EXPECT_EQ(RunIn(work, {copy, "100"}).out, (bin / kResName).string() + "\nvoisin\n");
}

TEST_F(CatalogueProbe, AStrippedCopyFallsBackToTheResourceFile) {
    const fs::path copy = Copy("catalogue-probe");
    const fs::path stripped = bin / "stripped";
    ASSERT_EQ(RunIn(work, {"objcopy", "--strip-all", copy, stripped}).exitCode, 0);

    const ProgramRun missing = RunIn(work, {stripped, "100"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "stripped: message catalogue not found: no ORK{CUR}.RES in " +
                               bin.string() + "/ nor in the current directory nor in " +
                               bin.string() + "/../share/velkorix/ORK{CUR}.RES, and " +
                               stripped.string() +
                               " carries none (no resource block after the executable image)\n");

    fs::copy_file(kBuild / kResName, bin / kResName);
    const ProgramRun found = RunIn(work, {stripped, "105", "287"});
    EXPECT_EQ(found.exitCode, 0) << found.err;
    EXPECT_EQ(found.out, Expected(bin / kResName, {105, 287}));
}

// A damaged, unreadable or special file in the search order is passed over,
// with a line on stderr, for the next place: in the end the executable.
TEST_F(CatalogueProbe, ADamagedCandidateIsPassedOver) {
    const fs::path copy = Copy("catalogue-probe");
    const std::string resource = WriteCatalogueResource({{100, "cent"}, {101, "cent un"}}).bytes;
    std::string wrongCount = resource;
    wrongCount[16 + 13 + 2 + 2] = 3;  // the one group claims 3 texts of 2
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::string reason;
    };
    const Case cases[] = {
        {"truncated", [](const fs::path& p) { WriteFile(p, "FBPR\x04"); },
         "a truncated block header at offset 0"},
        {"wrong count", [&](const fs::path& p) { WriteFile(p, wrongCount); },
         "the \"STRINGS\" resource group 1 runs past the end of the texts"},
        {"directory", [](const fs::path& p) { fs::create_directory(p); },
         "cannot open it: is a directory"},
        {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         "cannot open it: not a regular file"},
    };
    for (const Case& c : cases) {
        for (const fs::path& place : {bin / kResName, work / kResName}) {
            c.make(place);
            const ProgramRun run = RunIn(work, {copy, "105"});
            EXPECT_EQ(run.exitCode, 0) << c.name;
            const std::string shown = place.parent_path() == work ? kResName : place.string();
            EXPECT_EQ(run.err, "catalogue-probe: passed over the message catalogue " + shown +
                                   ": " + c.reason + "\n")
                << c.name;
            EXPECT_EQ(run.out, Expected(copy, {105})) << c.name;
            fs::remove_all(place);
        }
    }
}

TEST_F(CatalogueProbe, WhenNothingServesTheErrorNamesEveryPlace) {
    const fs::path copy = Copy("catalogue-probe");
    const fs::path stripped = bin / "stripped";
    ASSERT_EQ(RunIn(work, {"objcopy", "--strip-all", copy, stripped}).exitCode, 0);
    WriteFile(work / kResName, "FBPR\x04");
    const ProgramRun broken = RunIn(work, {stripped, "100"});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_EQ(broken.err, "stripped: passed over the message catalogue " + kResName +
                              ": a truncated block header at offset 0\n"
                              "stripped: message catalogue not found: no usable " +
                              kResName + ", and " + stripped.string() +
                              " carries none (no resource block after the executable image)\n");
}

}  // namespace
}  // namespace vx
