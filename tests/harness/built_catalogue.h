// Tests whose texts come from the catalogue the build made: the suite
// installs it once and closes it at the end.
#pragma once

#include <gtest/gtest.h>

#include "shell/message_catalogue.h"

namespace vx::test {

class BuiltCatalogueTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        CatalogueLoad load = LoadCatalogueFile(VX_BINARY_DIR "/ORK{CUR}.RES");
        ASSERT_TRUE(load.catalogue) << load.error;
        InstallMessageCatalogue(std::move(*load.catalogue));
    }
    static void TearDownTestSuite() { CloseMessageCatalogue(); }
};

}  // namespace vx::test
