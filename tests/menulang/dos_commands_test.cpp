// Block lines that a DOS menu would hold, and lines of POSIX commands that
// merely look alike.
#include "menulang/dos_commands.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

struct AdviceCase {
    const char* line;
    const char* advice;  // a part of the advice; nullptr: none
};

TEST(DosCommandAdvice, NamesThePosixCommandForEachDosOne) {
    const AdviceCase cases[] = {
        {"DIR", "write \"ls -l\""},
        {"dir /w", "write \"ls -l\""},
        {"@DIR", "write \"ls -l\""},
        {"TYPE LISEZ.MOI", "write \"cat\""},
        {"copy a b", "write \"cp\""},
        {"DEL x", "write \"rm\""},
        {"ERASE x", "write \"rm\""},
        {"MD x", "write \"mkdir\""},
        {"RD x", "write \"rmdir\""},
        {"REN a b", "write \"mv\""},
        {"CD C:\\DATA", "drive letters (VELKORIX_DRIVES) do not apply inside shell commands"},
        {"cd d:", "drive letters"},
        {"C:", "write \"cd /directory\""},
        {"SET X=1", "write \"export X=1\""},
        // POSIX lines that start alike.
        {"cd /tmp", nullptr},
        {"cd", nullptr},
        {"set -e", nullptr},
        {"set -o pipefail", nullptr},
        {"set", nullptr},
        {"directory", nullptr},
        {"C: foo", nullptr},
        {"ls -l", nullptr},
        {"", nullptr},
        {"@", nullptr},
    };
    for (const AdviceCase& c : cases) {
        const std::optional<std::string> advice = DosCommandAdvice(c.line);
        if (!c.advice) {
            EXPECT_FALSE(advice) << c.line << ": " << *advice;
            continue;
        }
        ASSERT_TRUE(advice) << c.line;
        EXPECT_NE(advice->find(c.advice), std::string::npos) << c.line << ": " << *advice;
    }
}

}  // namespace
}  // namespace vx
