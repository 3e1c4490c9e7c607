// The texts as the reader gives them from the built catalogue.
#include <gtest/gtest.h>

#include "catalogue/message_catalogue.h"
#include "catalogue_expected_texts.h"
#include "harness/built_catalogue.h"

namespace vx {
namespace {

class CatalogueTexts : public test::BuiltCatalogueTest {};

TEST_F(CatalogueTexts, EveryTextByteForByte) {
    ASSERT_EQ(kExpectedCatalogue.size(), 226u);
    for (const auto& [key, text] : kExpectedCatalogue) EXPECT_EQ(CatalogueText(key), text) << key;
}

TEST_F(CatalogueTexts, BlanksQuotesAndTheReturnSymbol) {
    EXPECT_EQ(CatalogueText(105), " Labels:                       Param\x8Atres:");
    EXPECT_EQ(CatalogueText(219), "~\x11\xC4\xD9~ Interrompt");
    EXPECT_EQ(CatalogueText(287), "~\x11\xC4\xD9~ pour selection");
    EXPECT_EQ(CatalogueText(281),
              "Cha\x8Cne \"%s\" non trouv\x82"
              "e");
    for (const uint16_t key : {104, 105, 139, 181, 216, 217, 233, 238, 254})
        EXPECT_EQ(CatalogueText(key).at(0), ' ') << key;
    EXPECT_EQ(CatalogueText(254).substr(0, 4), "   S");
}

TEST_F(CatalogueTexts, KeysNoGroupHoldsAreEmpty) {
    for (const uint16_t key : {0, 99, 326, 327, 65535}) EXPECT_EQ(CatalogueText(key), "") << key;
    EXPECT_NE(CatalogueText(100), "");
    EXPECT_NE(CatalogueText(325), "");
}

TEST(CatalogueTextsClosed, AnEmptyCatalogueGivesEmptyTexts) {
    const MessageCatalogue empty;
    const CatalogueInstallation installation(empty);
    EXPECT_EQ(CatalogueText(100), "");
}

}  // namespace
}  // namespace vx
