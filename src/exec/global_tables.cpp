/*
 * Holds both slot tables as function-local statics, each built on first call.
 */
#include "exec/global_tables.h"

namespace vx {

GlobalStringTable& GlobalStrings() {
    static GlobalStringTable table;
    return table;
}

ParamTable& Params() {
    static ParamTable table;
    return table;
}

}  // namespace vx
