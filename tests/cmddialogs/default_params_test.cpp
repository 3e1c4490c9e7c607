#include "cmddialogs/default_params.h"

#include <gtest/gtest.h>

#include "catalogue/message_catalogue.h"
#include "harness/built_catalogue.h"

namespace vx {
namespace {

class FakeParameterDialog : public ParameterDialogHost {
  public:
    std::optional<std::array<ParamEntry, kSlotCount>> RunParameterDialog(
        const ParameterDialogSpec& spec) override {
        shown = spec;
        if (cancel) return std::nullopt;
        std::array<ParamEntry, kSlotCount> lines = spec.entries;
        // Blanks around a value go but its case stays; the all-blank value below comes back as
        // "?".
        lines[3].value = " abc/Def ";
        lines[4].value = "  ";
        lines[0].label = " Fichier ";
        return lines;
    }
    void RequestMenuReload() override { ++reloads; }
    ParameterDialogSpec shown;
    bool cancel = false;
    int reloads = 0;
};

class DefaultParamsTest : public test::BuiltCatalogueTest {
  protected:
    ParamTable table;
    FakeParameterDialog dialog;
};

TEST_F(DefaultParamsTest, ValuesAreTrimmedAndKeepTheirCase) {
    table[5].label = "";
    EditDefaultParameters(table, dialog);
    EXPECT_EQ(dialog.shown.title, CatalogueText(103));
    EXPECT_EQ(dialog.shown.valueLabels[2], "%P~3~");
    EXPECT_EQ(table[4].value, "abc/Def");
    EXPECT_EQ(table[5].value, "?");
    EXPECT_EQ(table[1].label, "Fichier");
    EXPECT_EQ(dialog.reloads, 1);
}

// Cancelling leaves the value alone and asks for no menu reload, yet the filled label stays.
TEST_F(DefaultParamsTest, MissingLabelsAreFilledEvenWhenCancelled) {
    dialog.cancel = true;
    table[5].value = "kept";
    EditDefaultParameters(table, dialog);
    EXPECT_NE(table[5].label.find('5'), std::string::npos);
    EXPECT_EQ(table[5].label, dialog.shown.entries[4].label);
    EXPECT_EQ(table[5].value, "kept");
    EXPECT_EQ(dialog.reloads, 0);
}

}  // namespace
}  // namespace vx
