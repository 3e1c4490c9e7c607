// The menu password: its scrambled stored form, and the dialogs that ask for
// it (CheckPassword for the PASSWORD verb, ChangePassword for the menu
// command) through a small interface the application fills with AskLine and
// ShowAlert.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

inline constexpr std::size_t kPasswordMax = 20;

using ScrambleTable = std::array<uint8_t, 8>;

// Every entry lies in 1..9, so that a typed code (32-255) never scrambles to
// CR, LF or 0x1A and the .CFG line that stores the password needs no escape.
inline constexpr ScrambleTable kDefaultScrambleTable{7, 3, 9, 1, 8, 2, 6, 4};

// The table in use (a setting: stored passwords depend on it).
ScrambleTable& PasswordScrambleTable();

enum class ScrambleDirection { Scramble, Unscramble };

// Code + entry (less 255 past 255), or code - entry (plus 255 below 0), the
// entries taken in turn. Code 255 comes back as 0; typed text never holds it.
std::string ScramblePassword(std::string_view text, ScrambleDirection direction,
                             const ScrambleTable& table);
std::string ScramblePassword(std::string_view text, ScrambleDirection direction);

// What the password dialogs need of the application.
class PasswordDialogs {
  public:
    virtual ~PasswordDialogs() = default;
    // A masked input box of at most `maxLength` characters starting with
    // `initial`; nullopt when cancelled.
    virtual std::optional<std::string> AskMasked(std::string_view title, std::string_view label,
                                                 std::string_view initial,
                                                 std::size_t maxLength) = 0;
    // A message box; returns the command that ended it.
    virtual uint16_t Alert(std::string_view text, uint16_t flags) = 0;
};

// The stored (scrambled) password, read and written by the two dialogs;
// the process-wide one is CurrentShellConfig().menuPassword.
struct PasswordStore {
    std::string* stored;
};
PasswordStore ProcessPasswordStore();

// True when the stored password was typed (upper-cased on both sides);
// false at once when none is stored, or after three wrong answers.
bool CheckPassword(PasswordDialogs& dialogs, PasswordStore store);
// Sets, changes or removes (empty new password) the stored password.
void ChangePassword(PasswordDialogs& dialogs, PasswordStore store);

}  // namespace vx
