/*
 * Holds one process-wide lookup function, replaced as a whole by the setter and asked afresh for
 * each message.
 */
#include "shell/menu_messages.h"

#include <utility>

namespace vx {
namespace {

MessageTextSource& Source() {
    static MessageTextSource source;
    return source;
}

}  // namespace

void SetMenuMessageSource(MessageTextSource source) {
    Source() = std::move(source);
}

std::string MenuMessage(uint16_t key) {
    return Source() ? Source()(key) : std::string();
}

}  // namespace vx
