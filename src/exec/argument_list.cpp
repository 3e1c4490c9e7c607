/*
 * Builds the result of one interactive verb and gathers such results into the command tail and the
 * batch parameters. The static makers fill a VerbResult's text, words and, where known, host
 * words; ArgumentList::Append then adds it to three running records. The CP437 words and the host
 * words stay equally long, so an index means the same parameter in both. A cancel wipes what was
 * gathered, and later results are ignored.
 */
#include "exec/argument_list.h"

#include "platform/host_charset.h"

namespace vx {

std::vector<std::string> SplitOnBlanks(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        // Trailing blanks leave i equal to start, so "a  b " gives two words and no empty third.
        if (i > start) words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

VerbResult VerbResult::Cancel() {
    VerbResult result;
    result.text = kCancelWord;
    result.cancelled = true;
    return result;
}

VerbResult VerbResult::Typed(std::string_view text) {
    // The match is exact: "cancel" or "CANCEL " stays ordinary text.
    if (text == kCancelWord) return Cancel();
    VerbResult result;
    result.text = std::string(text);
    result.words = SplitOnBlanks(text);
    return result;
}

VerbResult VerbResult::Name(std::string_view path) {
    VerbResult result;
    result.text = std::string(path);
    if (!path.empty()) result.words.emplace_back(path);
    return result;
}

VerbResult VerbResult::Name(std::string_view shown, const HostPath& host) {
    VerbResult result = Name(shown);
    // An empty name has no word, so it must get no host word either: Append uses the host words
    // only when both counts agree.
    if (!result.words.empty()) result.hostWords = {host.value};
    return result;
}

VerbResult VerbResult::Broken(std::string_view directory, std::string_view name,
                              std::string_view extension) {
    VerbResult result;
    result.text = std::string(directory) + ' ' + std::string(name) + ' ' + std::string(extension);
    for (std::string_view word : {directory, name, extension}) {
        if (!word.empty()) result.words.emplace_back(word);
    }
    return result;
}

VerbResult VerbResult::Broken(std::string_view directory, std::string_view name,
                              std::string_view extension, const HostPath& host) {
    VerbResult result = Broken(directory, name, extension);
    const std::string_view path = host.value;
    const std::size_t slash = path.rfind('/');
    const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a directory. "/a.b/read.me.txt" splits into "/a.b/",
    // "read.me" and ".txt", while "/a.b/read" has no extension.
    const std::size_t end = dot == std::string_view::npos || dot < start ? path.size() : dot;
    std::vector<std::string> hostWords;
    for (std::string_view word :
         {path.substr(0, start), path.substr(start, end - start), path.substr(end)}) {
        if (!word.empty()) hostWords.emplace_back(word);
    }
    // The two splits agree on which parts are empty; otherwise each word converted.
    if (hostWords.size() == result.words.size()) result.hostWords = std::move(hostWords);
    return result;
}

void ArgumentList::Append(const VerbResult& result) {
    if (cancelled_) return;
    if (result.cancelled) {
        Cancel();
        return;
    }
    // Even an empty result adds its blank, so Empty() turns false although no word was added.
    text_ += ' ';
    text_ += result.text;
    words_.insert(words_.end(), result.words.begin(), result.words.end());
    if (result.hostWords.size() == result.words.size()) {
        hostWords_.insert(hostWords_.end(), result.hostWords.begin(), result.hostWords.end());
    } else {
        for (const std::string& word : result.words) hostWords_.push_back(Cp437ToHost(word));
    }
}

void ArgumentList::Cancel() {
    cancelled_ = true;
    text_ = kCancelWord;
    words_.clear();
    hostWords_.clear();
}

}  // namespace vx
