#include "platform/path_resolver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "../harness/host_overrides.h"
#include "../harness/temp_dir.h"

namespace vx {
namespace {

class PathResolverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_.Write("Data/Demo.MNU", "m");
        dir_.Write("Data/exact.txt", "e");
        dir_.Write("Data/EXACT.TXT", "E");
        dir_.Write("Data/twin.txt", "1");
        dir_.Write("Data/TWIN.txt", "2");
        dir_.Write("Data/caf\xC3\xA9.txt", "utf8");       // café, UTF-8 on disk
        dir_.Write("Data/prix\xE2\x82\xAC.txt", "euro");  // prix€: no CP437 form
    }
    std::string Host(const std::string& name) const { return dir_ / name; }
    ResolvedPath Resolve(const std::string& path) const { return ResolvePath(path); }

    testing::TempDir dir_;
    testing::ScopedHostCharset utf8_{HostCharset::Utf8};
    testing::ScopedDriveMap drives_{"C=" + dir_.path() + ";D=" + dir_.path() + "/Data"};
};

TEST_F(PathResolverTest, ResolvesSeparatorsDrivesAndLetterCase) {
    struct Case {
        std::string path;
        PathLookup lookup;
        std::string host;
    } cases[] = {
        {"C:\\Data\\Demo.MNU", PathLookup::Found, Host("Data/Demo.MNU")},
        {"C:\\DATA\\DEMO.MNU", PathLookup::Found, Host("Data/Demo.MNU")},
        {"c:/data/demo.mnu", PathLookup::Found, Host("Data/Demo.MNU")},
        {"D:DEMO.MNU", PathLookup::Found, Host("Data/Demo.MNU")},
        {"D:\\", PathLookup::Found, Host("Data")},
        {dir_.path() + "\\DATA\\demo.mnu", PathLookup::Found, Host("Data/Demo.MNU")},
        // An exact match wins over its case variant.
        {"D:\\exact.txt", PathLookup::Found, Host("Data/exact.txt")},
        {"D:\\EXACT.TXT", PathLookup::Found, Host("Data/EXACT.TXT")},
        // Two variants and no exact one: not found.
        {"D:\\Twin.txt", PathLookup::Ambiguous, Host("Data/Twin.txt")},
        {"D:\\twin.txt", PathLookup::Found, Host("Data/twin.txt")},
        // CP437 text reaches the host as UTF-8, and upper case finds it.
        {"D:\\caf\x82.txt", PathLookup::Found, Host("Data/caf\xC3\xA9.txt")},
        {"D:\\CAF\x90.TXT", PathLookup::Found, Host("Data/caf\xC3\xA9.txt")},
        // A listed '?' form finds its file; the host path gets the real bytes.
        {"D:\\prix?.txt", PathLookup::Found, Host("Data/prix\xE2\x82\xAC.txt")},
        // Not found: the resolved part, then the rest as written.
        {"C:\\DATA\\New.Txt", PathLookup::NotFound, Host("Data/New.Txt")},
        {"C:\\data\\sub\\New.Txt", PathLookup::NotFound, Host("Data/sub/New.Txt")},
        {"Q:\\x", PathLookup::NoSuchDrive, ""},
        // A drive path never climbs above its root, as in DOS.
        {"D:\\..\\..\\DEMO.MNU", PathLookup::Found, Host("Data/Demo.MNU")},
        {"C:\\DATA\\.\\..\\Data\\demo.mnu", PathLookup::Found, Host("Data/Demo.MNU")},
        // The host cannot hold a NUL byte in a name.
        {std::string("D:\\Demo.MNU\0x", 13), PathLookup::NotFound, ""},
        {"", PathLookup::NotFound, ""},
        // NUL is the null device where its directory exists.
        {"nul", PathLookup::Found, "/dev/null"},
        {"C:\\DATA\\NUL", PathLookup::Found, "/dev/null"},
        {"C:\\MISSING\\NUL", PathLookup::NotFound, Host("MISSING/NUL")},
    };
    for (const auto& c : cases) {
        const ResolvedPath resolved = Resolve(c.path);
        EXPECT_EQ(resolved.lookup, c.lookup) << c.path;
        EXPECT_EQ(resolved.host.value, c.host) << c.path;
    }
}

TEST_F(PathResolverTest, RelativePathsStayRelative) {
    const std::string previous = std::filesystem::current_path();
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    const ResolvedPath resolved = Resolve("data\\DEMO.mnu");
    const ResolvedPath dotted = Resolve(".\\DATA\\..\\Data\\demo.mnu");
    ASSERT_EQ(chdir(previous.c_str()), 0);
    EXPECT_TRUE(resolved.Found());
    EXPECT_EQ(resolved.host.value, "Data/Demo.MNU");
    EXPECT_TRUE(dotted.Found());
    EXPECT_EQ(dotted.host.value, "./Data/../Data/Demo.MNU");
}

TEST_F(PathResolverTest, AComputedNameWritesTheExistingCaseVariant) {
    // The shell computes DEMO.CFG beside DEMO.MNU: an existing demo.cfg is
    // the file to write, not a second one beside it.
    dir_.Write("Data/demo.cfg", "old");
    const ResolvedPath cfg = Resolve("D:\\DEMO.CFG");
    EXPECT_TRUE(cfg.Found());
    EXPECT_EQ(cfg.host.value, Host("Data/demo.cfg"));
    const ResolvedPath child = ResolveHostChild(HostPath(Host("Data")), "DEMO.CFG");
    EXPECT_EQ(child.host.value, Host("Data/demo.cfg"));
    EXPECT_EQ(ResolveHostChild(HostPath(Host("Data")), "other.cfg").lookup, PathLookup::NotFound);
}

TEST(PathResolver, WithoutUtf8TheBytesPassUnchanged) {
    testing::TempDir dir;
    dir.Write("caf\x82.txt", "cp437 name");
    testing::ScopedHostCharset bytes(HostCharset::Bytes);
    const ResolvedPath resolved = ResolvePath(dir.path() + "/CAF\x90.TXT");
    EXPECT_TRUE(resolved.Found());
    EXPECT_EQ(resolved.host.value, dir / "caf\x82.txt");
}

TEST(PathResolver, JoinAndDisplay) {
    EXPECT_EQ(JoinHostPath(HostPath(""), "a").value, "a");
    EXPECT_EQ(JoinHostPath(HostPath("/"), "a").value, "/a");
    EXPECT_EQ(JoinHostPath(HostPath("/x/"), "a").value, "/x/a");
    EXPECT_EQ(JoinHostPath(HostPath("/x"), "a").value, "/x/a");
    testing::ScopedHostCharset utf8(HostCharset::Utf8);
    EXPECT_EQ(DisplayPath(HostPath("/caf\xC3\xA9/\xE2\x82\xAC")), "/caf\x82/?");
}

}  // namespace
}  // namespace vx
