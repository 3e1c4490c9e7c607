// The results of a command's interactive verbs, which become the batch
// file's parameters %1, %2, ... Kept as a list of words: a file or directory
// chosen in a dialog is one word even when it holds blanks; a typed result
// or a list value gives one word per blank-separated piece. The text form is
// the one the command tail shows (each result after one blank, or CANCEL).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/path_resolver.h"

namespace vx {

inline constexpr char kCancelWord[] = "CANCEL";

// What one interactive verb returns.
struct VerbResult {
    std::string text;                // as the tail shows it
    std::vector<std::string> words;  // the batch parameters it gives (CP437)
    // The same in host bytes where they are known (a chosen file whose name
    // CP437 lacks); empty: each word converted.
    std::vector<std::string> hostWords;
    bool cancelled = false;

    static VerbResult Cancel();
    // Typed text or a list value ("CANCEL" itself cancels).
    static VerbResult Typed(std::string_view text);
    // A file or directory name: one word, blanks and all.
    static VerbResult Name(std::string_view path);
    // A chosen file as shown and as the host names it: the parameter keeps
    // the host's bytes, so a '?' shown for a lacking character never
    // becomes a wildcard or a wrong name.
    static VerbResult Name(std::string_view shown, const HostPath& host);
    // FILEDIALOG /BREAK: directory, name and extension, three words.
    static VerbResult Broken(std::string_view directory, std::string_view name,
                             std::string_view extension);
    // The same for a chosen file: the three words cut from its host path
    // (directory with its '/', name, extension with its dot).
    static VerbResult Broken(std::string_view directory, std::string_view name,
                             std::string_view extension, const HostPath& host);
};

class ArgumentList {
  public:
    void Append(const VerbResult& result);
    // The PASSWORD verb's refusal, or a cancelled dialog.
    void Cancel();

    bool Cancelled() const { return cancelled_; }
    bool Empty() const { return text_.empty(); }
    const std::string& Text() const { return text_; }
    const std::vector<std::string>& Words() const { return words_; }
    // The batch parameters as the interpreter gets them (host bytes).
    const std::vector<std::string>& HostWords() const { return hostWords_; }
    // The first batch parameter, empty when there is none.
    std::string FirstWord() const { return words_.empty() ? std::string() : words_.front(); }

  private:
    std::string text_;
    std::vector<std::string> words_;
    std::vector<std::string> hostWords_;
    bool cancelled_ = false;
};

// Blank- and tab-separated pieces; empty pieces are dropped.
std::vector<std::string> SplitOnBlanks(std::string_view text);

}  // namespace vx
