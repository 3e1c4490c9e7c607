// The dialogs that ask for the menu password (CheckPassword for the PASSWORD verb, ChangePassword
// for the menu command) through a small interface the application fills with AskLine and ShowAlert.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/password_scramble.h"
#include "toolkit/alert_flags.h"

namespace vx {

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
    virtual uint16_t Alert(std::string_view text, AlertFlags flags) = 0;
};

// The stored (scrambled) password, read and written by the two dialogs, and
// the table it is scrambled with; the shell hands in its settings' fields.
struct PasswordStore {
    std::string* stored;
    const ScrambleTable* table;
};

// True when the stored password was typed (upper-cased on both sides);
// false at once when none is stored, or after three wrong answers.
bool CheckPassword(PasswordDialogs& dialogs, PasswordStore store);
// Sets, changes or removes (empty new password) the stored password.
void ChangePassword(PasswordDialogs& dialogs, PasswordStore store);

}  // namespace vx
