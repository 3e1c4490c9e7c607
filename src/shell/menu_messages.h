// Catalogue texts for the menus the shell builds itself and for the menu
// language's error box. The application points this at the message
// catalogue once it is open; tests give a small table of their own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vx {

using MessageTextSource = std::function<std::string(uint16_t key)>;

void SetMenuMessageSource(MessageTextSource source);

// The text of message `key`; empty while no source is set.
std::string MenuMessage(uint16_t key);

}  // namespace vx
