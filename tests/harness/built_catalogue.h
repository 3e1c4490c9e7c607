// Tests whose texts come from the catalogue the build made: the suite
// installs it once and closes it at the end. `Base` lets a fixture that
// already has a base of its own take it on.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "catalogue/message_catalogue.h"

namespace vx::test {

template <class Base = ::testing::Test>
class BuiltCatalogue : public Base {
  protected:
    static void SetUpTestSuite() {
        CatalogueLoad load = LoadCatalogueFile(VX_BINARY_DIR "/ORK{CUR}.RES");
        ASSERT_TRUE(load.catalogue) << load.error;
        catalogue_ = std::move(load.catalogue);
        installation_.emplace(*catalogue_);
    }
    static void TearDownTestSuite() {
        installation_.reset();
        catalogue_.reset();
    }

  private:
    static inline std::optional<MessageCatalogue> catalogue_;
    static inline std::optional<CatalogueInstallation> installation_;
};

using BuiltCatalogueTest = BuiltCatalogue<>;

}  // namespace vx::test
