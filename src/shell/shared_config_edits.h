// The commands that change one field of "VELKORIX.CFG" through a dialog.
#pragma once

#include "common/shared_config.h"
#include "platform/path_resolver.h"

namespace vx {

// cmFieldChar: asks for the default field character (help context 1029
// meanwhile) and writes it back; message 175 when the file cannot be
// written. An empty answer keeps the old character.
void EditFieldChar(const HostPath& path = SharedConfigPath());

// cmFieldColours: the field-colour dialog on the record (help context 1028
// meanwhile), in its monochrome form on a screen without colours; its OK
// writes the four colours back, message 175 when the file cannot be written.
void EditFieldColours(const HostPath& path = SharedConfigPath());

// cmDataDir: the directory dialog in data-directory mode (help context
// 1030 meanwhile); its OK stores the directory at offset 28.
void EditDataDirectory(const HostPath& path = SharedConfigPath());

}  // namespace vx
