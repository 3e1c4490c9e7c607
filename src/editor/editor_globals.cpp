// The editor's few process-wide values: the query hook and the search settings.
#include <utility>

#include "editor/editor_query.h"
#include "editor/search_options.h"
#include "toolkit/commands.h"

namespace vx {
namespace {

EditorQueryHook& Hook() {
    static EditorQueryHook hook;
    return hook;
}

}  // namespace

uint16_t EditorQueryHookCall(uint16_t code, void* argument) {
    const EditorQueryHook& hook = Hook();
    return hook ? hook(code, argument) : cmCancel;
}

void SetEditorQueryHook(EditorQueryHook hook) {
    Hook() = std::move(hook);
}

SearchSettings& EditorSearchSettings() {
    static SearchSettings settings;
    return settings;
}

}  // namespace vx
