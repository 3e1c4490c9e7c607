/*
 * Compiles a parsed help source in fixed stages: contexts are handed out, names are bound to them,
 * links are resolved against both, and the result is serialised. Topics are matched by position
 * throughout, so the source, the per-topic tables and the image must keep the same order. Errors
 * gather in one list and do not stop the later stages, so one run can report problems from several
 * of them; bytes are produced only when that list is empty.
 */
#include "help/help_compiler.h"

#include <map>
#include <optional>
#include <utility>

#include "help/help_file_writer.h"

namespace vx {
namespace {

// Both ends are inclusive. The fields are wider than a stored context so that a number too large
// is compared whole, before TakeNumber narrows it to 16 bits.
struct ContextRange {
    uint32_t first;
    uint32_t last;
    const char* what;
};

ContextRange RangeOf(HelpTopicKind kind) {
    switch (kind) {
        case HelpTopicKind::FileLink:
            return {ctxFileLink, ctxCommand - 1,
                    "a file-link topic's context lies from 10000 to 11999"};
        case HelpTopicKind::Command:
            return {ctxCommand, ctxPopup - 1, "a command topic's context lies from 12000 to 13999"};
        case HelpTopicKind::Popup:
            return {ctxPopup, kHelpContextMax, "a pop-up topic's context lies from 14000 to 65534"};
        case HelpTopicKind::Ordinary:
            break;
    }
    return {0, ctxFileLink - 1, "an ordinary topic's context lies from 0 to 9999"};
}

// Contexts a topic without a number never gets: the reserved links, and the
// context a file opens at when none is asked for.
bool SkippedByNumbering(uint32_t context) {
    // 5000 is only kept out of counting: TakeNumber refuses 1998 and 1999 but accepts 5000 when a
    // source asks for it.
    return context == ctxBookmark || context == ctxBack || context == kDefaultHelpContext;
}

// Serves one Compile call, which moves the paragraphs, errors and warnings out of source_. The
// options are held by reference and must outlive the object.
class HelpCompiler {
  public:
    HelpCompiler(HelpSource source, const HelpCompileOptions& options)
        : source_(std::move(source)), options_(options) {}

    HelpCompileResult Compile();

  private:
    // Gives `number` to the topic's context entry; false after an error.
    bool TakeNumber(uint32_t number, std::size_t topic, std::size_t spec);
    void NumberTopics();
    void NameTopics();
    void ResolveLinks(HelpFileImage& image);
    void Error(int line, std::string message) { errors_.push_back({line, std::move(message)}); }

    HelpSource source_;
    const HelpCompileOptions& options_;
    std::vector<std::vector<uint16_t>> contexts_;  // per topic
    // Per topic and context entry: the first number the entry got, which its name stands for.
    std::vector<std::vector<std::optional<uint16_t>>> specContexts_;
    std::map<uint32_t, int> used_;           // context -> line that took it
    std::map<std::string, uint16_t> names_;  // upper-cased name -> context
    std::map<std::string, int> nameLines_;
    std::vector<HelpDiagnostic> errors_;
};

// The one place where a context is claimed: a number passes every check before used_, contexts_
// and specContexts_ change, so a refused number leaves nothing but its error. NumberTopics must
// have sized the tables first.
bool HelpCompiler::TakeNumber(uint32_t number, std::size_t topic, std::size_t spec) {
    const HelpSourceTopic& source = source_.topics[topic];
    const ContextRange range = RangeOf(source.kind);
    const int line = source.line;
    // Tested before the kind's range, so that 70000 is reported as beyond the index whatever the
    // topic's kind.
    if (number > kHelpContextMax) {
        Error(line, "context " + std::to_string(number) +
                        " lies above 65534, the last one a help file's index holds");
        return false;
    }
    if (number < range.first || number > range.last) {
        Error(line, "context " + std::to_string(number) + ": " + range.what);
        return false;
    }
    if (number == ctxBookmark || number == ctxBack) {
        Error(line, "context " + std::to_string(number) + " is reserved: a link to it " +
                        (number == ctxBookmark ? "opens the bookmark" : "goes back"));
        return false;
    }
    if (const auto taken = used_.find(number); taken != used_.end()) {
        Error(line, "context " + std::to_string(number) + " already belongs to the topic of line " +
                        std::to_string(taken->second));
        return false;
    }
    used_[number] = line;
    contexts_[topic].push_back(uint16_t(number));
    // A later number does not rename the entry: a menu item with numbers 12 and 40 gets both
    // contexts, while its name stands for 12, or for 40 if 12 was refused.
    std::optional<uint16_t>& named = specContexts_[topic][spec];
    if (!named) named = uint16_t(number);
    return true;
}

void HelpCompiler::NumberTopics() {
    contexts_.assign(source_.topics.size(), {});
    specContexts_.clear();
    for (const HelpSourceTopic& topic : source_.topics) {
        specContexts_.emplace_back(topic.contexts.size());
    }
    // Numbers written in the source and menu items' numbers first, so that
    // counting never hands out a number that a later topic asks for.
    for (std::size_t t = 0; t < source_.topics.size(); ++t) {
        const HelpSourceTopic& topic = source_.topics[t];
        for (std::size_t s = 0; s < topic.contexts.size(); ++s) {
            const HelpContextSpec& spec = topic.contexts[s];
            if (spec.number) TakeNumber(*spec.number, t, s);
            if (!spec.menuItem) continue;
            if (options_.menuItems == nullptr) {
                Error(topic.line,
                      ".item needs the menu file: run velkorix-hc with --menu FILE.MNU");
                continue;
            }
            const auto found = options_.menuItems->find(spec.name);
            if (found == options_.menuItems->end()) {
                Error(topic.line,
                      spec.name + " is not the identifier of an item of " + options_.menuName);
                continue;
            }
            for (const uint16_t number : found->second) TakeNumber(number, t, s);
        }
    }
    std::map<HelpTopicKind, uint32_t> next;
    for (std::size_t t = 0; t < source_.topics.size(); ++t) {
        const HelpSourceTopic& topic = source_.topics[t];
        const ContextRange range = RangeOf(topic.kind);
        for (std::size_t s = 0; s < topic.contexts.size(); ++s) {
            const HelpContextSpec& spec = topic.contexts[s];
            if (spec.number || spec.menuItem) continue;
            // A reference, so the kind's counter lives on in the map from topic to topic. Ordinary
            // counting starts at 1, which leaves context 0 to sources that ask for it.
            uint32_t& number =
                next.try_emplace(topic.kind, std::max<uint32_t>(range.first, 1)).first->second;
            // The counter is not advanced when a number is taken; the next search finds it in
            // used_ and steps over it. With 1 and 3 written in the source, ordinary topics without
            // a number get 2, then 4; after 1997 comes 2000.
            while (number <= range.last &&
                   (used_.count(number) != 0 || SkippedByNumbering(number))) {
                ++number;
            }
            // A used-up range leaves the counter one past its end, so each further entry of this
            // kind gets this error too.
            if (number > range.last) {
                Error(topic.line, std::string("no context left for this topic: ") + range.what);
                continue;
            }
            TakeNumber(number, t, s);
        }
    }
}

void HelpCompiler::NameTopics() {
    for (std::size_t t = 0; t < source_.topics.size(); ++t) {
        const HelpSourceTopic& topic = source_.topics[t];
        for (std::size_t s = 0; s < topic.contexts.size(); ++s) {
            const HelpContextSpec& spec = topic.contexts[s];
            // An entry that got no number binds no name, so links to that name are reported as
            // undefined unless another entry binds it.
            if (spec.name.empty() || !specContexts_[t][s]) continue;
            if (const auto earlier = nameLines_.find(spec.name); earlier != nameLines_.end()) {
                Error(topic.line, spec.name + " already names the topic of line " +
                                      std::to_string(earlier->second));
                continue;
            }
            nameLines_[spec.name] = topic.line;
            names_[spec.name] = *specContexts_[t][s];
        }
    }
}

void HelpCompiler::ResolveLinks(HelpFileImage& image) {
    for (std::size_t t = 0; t < source_.topics.size(); ++t) {
        for (const HelpSourceLink& link : source_.topics[t].links) {
            std::optional<uint32_t> target;
            // Names are tried before numbers, so a name made of digits wins over the context of
            // that number.
            if (const auto named = names_.find(link.target); named != names_.end()) {
                target = named->second;
            } else if (!link.target.empty() && link.target.size() <= 5 &&
                       link.target.find_first_not_of("0123456789") == std::string::npos) {
                // At most five digits get here, so stoul sees no more than 99999 and cannot throw.
                // Leading zeros are accepted: 00012 means 12.
                const auto number = uint32_t(std::stoul(link.target));
                // A number counts only when a topic took it or it is reserved: a link to 5000 is
                // undefined unless a topic claimed 5000. This also keeps the target within the 16
                // bits it is cast to.
                if (used_.count(number) != 0 || number == ctxBookmark || number == ctxBack) {
                    target = number;
                }
            }
            if (!target) {
                Error(link.line, "link to an undefined topic: " + link.target);
                continue;
            }
            // The file stores the offset as a signed 16-bit value, so 32768 would come back
            // negative.
            if (link.offset > std::size_t(kHelpLinkOffsetMax)) {
                Error(link.line, "this link starts at character " + std::to_string(link.offset) +
                                     " of its topic: links must start within the first 32767 "
                                     "(split the topic)");
                continue;
            }
            image.topics[t].links.push_back(
                {uint16_t(*target), int16_t(link.offset), uint8_t(link.length)});
        }
    }
}

HelpCompileResult HelpCompiler::Compile() {
    errors_ = std::move(source_.errors);
    if (source_.topics.empty() && errors_.empty()) Error(1, "the source holds no topic (.topic)");
    NumberTopics();
    NameTopics();
    HelpFileImage image;
    image.variant = source_.variant;
    for (std::size_t t = 0; t < source_.topics.size(); ++t) {
        HelpTopicImage topic;
        topic.contexts = contexts_[t];
        for (HelpSourceParagraph& paragraph : source_.topics[t].paragraphs) {
            topic.paragraphs.push_back(std::move(paragraph.paragraph));
        }
        image.topics.push_back(std::move(topic));
    }
    ResolveLinks(image);
    HelpCompileResult result;
    result.warnings = std::move(source_.warnings);
    if (errors_.empty()) {
        HelpFileBytes written = WriteHelpFile(image);
        if (written.error.empty()) {
            result.bytes = std::move(written.bytes);
        } else {
            Error(0, written.error);
        }
    }
    result.errors = std::move(errors_);
    return result;
}

}  // namespace

HelpCompileResult CompileHelpSource(std::string_view source, const HelpCompileOptions& options) {
    return HelpCompiler(ParseHelpSource(source), options).Compile();
}

}  // namespace vx
