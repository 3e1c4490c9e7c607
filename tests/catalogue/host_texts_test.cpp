#include <gtest/gtest.h>

#include "catalogue/catalogue_source.h"
#include "catalogue/host_texts.h"

namespace vx {
namespace {

// A fault in the table would only show as an empty box text at run time.
TEST(HostTexts, TheEmbeddedTableReadsWithoutAFaultAndKeepsClearOfTheCatalogue) {
    CatalogueSource source;
    ParseCatalogueSource(HostTextsSource(), "host_texts.txt", source);
    EXPECT_EQ(source.error, "");
    for (const auto& [key, text] : source.texts) {
        EXPECT_GE(key, 1000) << "the original's keys are 100-325";
        EXPECT_EQ(HostTextString(HostText(key)), text);
        EXPECT_FALSE(text.empty()) << key;
    }
    EXPECT_EQ(HostTextString(HostText(999)), "");
}

}  // namespace
}  // namespace vx
