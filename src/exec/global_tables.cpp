#include "exec/global_tables.h"

namespace vx {
namespace {

GlobalStringTable DefaultGlobalStrings() {
    GlobalStringTable table;
    table.fill(kNoSlotValue);
    return table;
}

}  // namespace

GlobalStringTable GlobalStrings = DefaultGlobalStrings();
ParamEntryTable ParamTable;

void ResetSlotTables() {
    GlobalStrings = DefaultGlobalStrings();
    ParamTable = ParamEntryTable();
}

}  // namespace vx
