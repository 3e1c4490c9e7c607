// What a message box shows: bits 0-1 choose its title, the button bits add
// buttons, always shown in the order Oui, Non, OK, Annule. Every layer that
// asks for a box names its flags with these.
#pragma once

#include <cstdint>

namespace vx {

using AlertFlags = uint16_t;
inline constexpr AlertFlags afWarning = 0x0000;       // "Attention" (317)
inline constexpr AlertFlags afError = 0x0001;         // "Erreur" (295)
inline constexpr AlertFlags afInformation = 0x0002;   // "Information" (144)
inline constexpr AlertFlags afConfirmation = 0x0003;  // "Confirmation" (318)
inline constexpr AlertFlags afYes = 0x0100;           // "~O~ui" (315), cmYes
inline constexpr AlertFlags afNo = 0x0200;            // "~N~on" (316), cmNo
inline constexpr AlertFlags afOK = 0x0400;            // "~O~K" (107), cmOK
inline constexpr AlertFlags afCancel = 0x0800;        // "~A~nnule" (108), cmCancel

}  // namespace vx
