#include "cmddialogs/default_params.h"

#include "catalogue/message_catalogue.h"
#include "catalogue/messages.h"
#include "catalogue/string_format.h"
#include "common/string_utils.h"

namespace vx {

void EditDefaultParameters(ParamTable& table, ParameterDialogHost& host) {
    ParameterDialogSpec spec;
    spec.title = CatalogueText(Msg::DefaultParamsTitle);
    spec.header = "\x03" + CatalogueText(Msg::DefaultParamsPrompt) + "\r\n" +
                  CatalogueText(Msg::DefaultParamsColumns);
    for (int i = 1; i <= kSlotCount; ++i) {
        if (table[i].label.empty())
            table[i].label = FormatString(CatalogueText(Msg::ParamLabel), {int32_t(i)});
        spec.valueLabels[std::size_t(i - 1)] = "%P~" + std::to_string(i) + "~";
    }
    spec.entries = table.entries;
    const std::optional<std::array<ParamEntry, kSlotCount>> lines = host.RunParameterDialog(spec);
    if (!lines) return;
    for (std::size_t i = 0; i < lines->size(); ++i) {
        table.entries[i].label = Trim((*lines)[i].label);
        table.entries[i].value = Trim((*lines)[i].value);
        if (table.entries[i].value.empty()) table.entries[i].value = kNoValue;
    }
    host.RequestMenuReload();
}

}  // namespace vx
