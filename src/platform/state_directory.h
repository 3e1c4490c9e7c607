// The user's state directory (XDG_STATE_HOME, else ~/.local/state, under
// velkorix/): where recovered texts are listed and where a save in place
// keeps its copy when the file's own directory cannot take it.
#pragma once

#include "platform/path_resolver.h"

namespace vx {

// Created owner-only when missing; empty when there is no home to put it
// in, or what is there is not a directory of the user's.
HostPath UserStateDirectory();

}  // namespace vx
