// The stored password comes from the .CFG, which can hold anything: the
// decoder keeps its length, scrambling its result gives the stored form back
// (code 0 aside, which no scrambled text holds), and the check accepts the
// decoded text exactly when it could have been typed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "cmddialogs/password.h"
#include "platform/cp437.h"

namespace {

// Answers every box with the same text.
class Answering : public vx::PasswordDialogs {
  public:
    explicit Answering(std::string answer) : answer_(std::move(answer)) {}
    std::optional<std::string> AskMasked(std::string_view, std::string_view, std::string_view,
                                         std::size_t) override {
        return answer_;
    }
    uint16_t Alert(std::string_view, uint16_t) override { return 10; }

  private:
    std::string answer_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    vx::ScrambleTable table = vx::kDefaultScrambleTable;
    for (size_t i = 0; i < table.size() && i < bytes.size(); ++i)
        table[i] = uint8_t(1 + uint8_t(bytes[i]) % 9);  // a table's entries lie in 1..9
    std::string stored(bytes.substr(std::min(bytes.size(), table.size())));

    const std::string plain =
        vx::ScramblePassword(stored, vx::ScrambleDirection::Unscramble, table);
    if (plain.size() != stored.size()) std::abort();
    const std::string again = vx::ScramblePassword(plain, vx::ScrambleDirection::Scramble, table);
    for (size_t i = 0; i < stored.size(); ++i)
        if (stored[i] != '\0' && again[i] != stored[i]) std::abort();

    Answering dialogs(plain);
    const bool accepted = vx::CheckPassword(dialogs, {&stored, &table});
    const bool typeable = !stored.empty() && vx::Cp437UpperCase(plain) == plain;
    if (accepted != typeable) std::abort();
    return 0;
}
