#include "cmddialogs/password.h"

#include "catalogue/message_catalogue.h"
#include "catalogue/messages.h"
#include "catalogue/string_format.h"
#include "platform/cp437.h"
#include "toolkit/alert_flags.h"
#include "toolkit/commands.h"

namespace vx {
namespace {

constexpr int kAttempts = 3;

std::string PlainPassword(const PasswordStore& store) {
    return ScramblePassword(*store.stored, ScrambleDirection::Unscramble, *store.table);
}

// Up to three answers compared with the stored password. A cancelled box is
// a wrong answer unless `cancelEnds`; then it ends the questioning at once.
bool AskForStoredPassword(PasswordDialogs& dialogs, const PasswordStore& store, uint16_t label,
                          bool cancelEnds) {
    const std::string expected = PlainPassword(store);
    std::string typed;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::optional<std::string> answer = dialogs.AskMasked(
            CatalogueText(Msg::PasswordTitle), CatalogueText(label), typed, kPasswordMax);
        if (!answer && cancelEnds) return false;
        if (answer) typed = *answer;
        if (answer && Cp437UpperCase(*answer) == expected) return true;
        dialogs.Alert(CatalogueText(Msg::PasswordWrong), afWarning | afOK);
    }
    return false;
}

}  // namespace

bool CheckPassword(PasswordDialogs& dialogs, PasswordStore store) {
    if (store.stored->empty()) return false;
    return AskForStoredPassword(dialogs, store, 142, false);
}

void ChangePassword(PasswordDialogs& dialogs, PasswordStore store) {
    if (!store.stored->empty() && !AskForStoredPassword(dialogs, store, 110, true)) return;
    const std::optional<std::string> answer =
        dialogs.AskMasked(CatalogueText(Msg::PasswordChangeTitle),
                          CatalogueText(Msg::PasswordNewPrompt), "", kPasswordMax);
    if (!answer) return;
    const std::string fresh = Cp437UpperCase(*answer);
    const std::string stars(fresh.size(), '*');
    const std::string notice = FormatString(CatalogueText(Msg::PasswordNewIs), {stars});
    if (dialogs.Alert(notice, afInformation | afOK | afCancel) == cmCancel) return;
    *store.stored = ScramblePassword(fresh, ScrambleDirection::Scramble, *store.table);
}

}  // namespace vx
