/*
 * Turns help source text into topics with contexts, paragraphs and links, collecting errors and
 * warnings with their line numbers instead of stopping at the first. Parse cuts the lines, and
 * ParseLine gives each to a directive or to the reader for the current topic's kind. Those readers
 * build paragraphs through PrepareLine, then AppendLine. The topic in progress lives in topic_,
 * open_, closedSize_ and pendingBlankLines_, so FinishTopic has to run before the next topic is
 * added and once more at the end.
 */
#include "help/help_source_parser.h"

#include <algorithm>
#include <utility>

#include "help/help_source_text.h"
#include "platform/cp437.h"

namespace vx {
namespace {

// The comma and '=' divide a context list, and ':' and the braces a link; a name holding one of
// them could not be told from the syntax.
constexpr std::string_view kNameRefused = " \t,=:{}~;?";

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Leaves the blanks at the front, because ParseTextLine reads from them that the line must not
// wrap.
std::string_view TrimEnd(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// False for an empty text, so a caller that passes this test has at least one digit for
// DecimalValue.
bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A decimal number; values too large for any context stay too large.
uint32_t DecimalValue(std::string_view digits) {
    // The limit is applied at each digit, so the largest step is 1000000 * 10 + 9 and cannot
    // overflow: "99999999" gives 1000000, while "70000" stays 70000.
    uint32_t value = 0;
    for (const char c : digits) value = std::min<uint32_t>(value * 10 + uint32_t(c - '0'), 1000000);
    return value;
}

// The viewer draws a TAB as eight blanks but breaks lines and places links
// counting it as one character: shown text holds the blanks instead.
std::string ExpandTabs(std::string_view line) {
    std::string out;
    for (const char c : line) {
        if (c == '\t') {
            out.append(8, ' ');
        } else {
            out += c;
        }
    }
    return out;
}

// `menuItems` is what tells .item from .topic, as both make an Ordinary topic.
struct Directive {
    std::string_view keyword;
    std::optional<HelpTopicKind> kind;  // nullopt: .scheme
    bool menuItems = false;
};

constexpr Directive kDirectives[] = {
    {"topic", HelpTopicKind::Ordinary, false},  {"item", HelpTopicKind::Ordinary, true},
    {"popup", HelpTopicKind::Popup, false},     {"file", HelpTopicKind::FileLink, false},
    {"command", HelpTopicKind::Command, false}, {"scheme", std::nullopt, false},
};

// The directive a line starts with: a dot in the first column, a keyword
// (any case), then a blank or the end of the line.
const Directive* DirectiveOf(std::string_view line) {
    if (line.empty() || line.front() != '.') return nullptr;
    for (const Directive& directive : kDirectives) {
        const std::string_view word = line.substr(1, directive.keyword.size());
        const std::size_t after = 1 + directive.keyword.size();
        // The character after the keyword is tested so that ".topics" is not taken for .topic. A
        // matching word means that the line reaches `after`, and the size test comes first, so
        // line[after] is not read past the end. A dotted line with no known keyword is ordinary
        // text.
        if (Cp437UpperCase(word) == Cp437UpperCase(directive.keyword) &&
            (line.size() == after || line[after] == ' ' || line[after] == '\t')) {
            return &directive;
        }
    }
    return nullptr;
}

// Serves for one Parse, which moves the result out of source_.
class SourceParser {
  public:
    explicit SourceParser(std::string_view bytes) : layout_(DetectHelpSourceLayout(bytes)) {}

    HelpSource Parse();

  private:
    void ParseLine(std::string_view raw);
    void ParseDirective(const Directive& directive, std::string_view line);
    void ParseContexts(std::string_view list, bool menuItems, HelpSourceTopic& topic);
    void ParseScheme(std::string_view value);
    void ParseTextLine(std::string_view raw);
    void ParseCommandLine(std::string_view raw);
    void ParseFileLine(std::string_view raw);
    // Text with its links taken out, the links recorded at `base` onwards.
    std::string TakeLinks(std::string_view line, std::size_t base);

    void StartParagraph(bool wrap);
    // Makes the paragraph ready for one more line of about `size` bytes;
    // where that line's text starts in the topic's text.
    std::size_t PrepareLine(bool wrap, std::size_t size);
    void AppendLine(std::string_view text, bool wrap);
    void CloseParagraph();
    void FinishTopic();
    std::size_t TopicTextSize() const;

    void Error(std::string message) { source_.errors.push_back({line_, std::move(message)}); }
    std::optional<std::string> Convert(std::string_view raw, HelpTextUse use, const char* what);

    HelpSourceLayout layout_;
    HelpSource source_;
    // Points into source_.topics, whose elements can move when a topic is added; it is null before
    // the first topic and between FinishTopic and the next push.
    HelpSourceTopic* topic_ = nullptr;
    std::optional<HelpSourceParagraph> open_;  // the paragraph being read
    std::size_t closedSize_ = 0;               // text in the topic's closed paragraphs
    // Blank lines since the last closed paragraph. They become text when another paragraph
    // follows, and are dropped at the topic's end.
    int pendingBlankLines_ = 0;
    // The number of errors once the topic's directive was read; FinishTopic compares it to see
    // whether the topic's lines brought new ones.
    std::size_t errorsBeforeTopic_ = 0;
    int line_ = 0;
};

HelpSource SourceParser::Parse() {
    std::string_view rest = layout_.text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view raw = rest.substr(0, end);
        // A last line without a line feed takes all that is left; a line feed at the very end
        // starts no further line.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        ++line_;
        ParseLine(raw);
    }
    FinishTopic();
    return std::move(source_);
}

std::optional<std::string> SourceParser::Convert(std::string_view raw, HelpTextUse use,
                                                 const char* what) {
    // The use decides what an unavailable character means: text that is run or opened must stay
    // exact, so it is refused, while shown text gets a near form and a warning.
    HelpTextLine converted = ConvertHelpSourceLine(raw, layout_.encoding, use);
    if (converted.firstLacking && use == HelpTextUse::Run) {
        Error(std::string(what) + " holds " + CodePointName(*converted.firstLacking) +
              ", a character code page 437 lacks: it is used as written, so it cannot be "
              "changed to a near form");
        return std::nullopt;
    }
    if (converted.firstLacking) {
        source_.warnings.push_back(
            {line_, CodePointName(*converted.firstLacking) +
                        " is not in code page 437: the help shows a near form of it"});
    }
    // Parse has removed the CR of a CR LF pair. Another one would be taken for a line's end in the
    // paragraph, where CR has that meaning.
    if (converted.text.find('\r') != std::string::npos) {
        Error("a CR inside a line would end it: remove it");
        return std::nullopt;
    }
    return std::move(converted.text);
}

void SourceParser::ParseLine(std::string_view raw) {
    // A comment starts in the first column. It is passed over before blank lines are looked at, so
    // it does not end a paragraph.
    if (!raw.empty() && raw.front() == ';') return;
    if (const Directive* directive = DirectiveOf(raw)) {
        // A directive that fails conversion is reported and dropped; the topic in progress stays
        // the current one.
        if (const auto line = Convert(raw, HelpTextUse::Run, "a directive")) {
            ParseDirective(*directive, *line);
        }
        return;
    }
    if (topic_ == nullptr) {
        // Blank lines before the first topic are allowed.
        if (!TrimBlanks(raw).empty()) Error("text before the first topic: start one with .topic");
        return;
    }
    switch (topic_->kind) {
        case HelpTopicKind::Command:
            ParseCommandLine(raw);
            break;
        case HelpTopicKind::FileLink:
            ParseFileLine(raw);
            break;
        // Ordinary topics and pop-ups share this reader; TakeLinks refuses links in a pop-up.
        default:
            ParseTextLine(raw);
            break;
    }
}

void SourceParser::ParseDirective(const Directive& directive, std::string_view line) {
    const std::string_view rest = TrimBlanks(line.substr(1 + directive.keyword.size()));
    if (!directive.kind) {
        ParseScheme(rest);
        return;
    }
    // Must come before the push below: finishing writes through topic_, and adding to the vector
    // may move the topic it points to.
    FinishTopic();
    HelpSourceTopic topic;
    topic.kind = *directive.kind;
    topic.line = line_;
    // The topic is added even when its list is in error, so its lines are still read and their
    // errors found.
    ParseContexts(rest, directive.menuItems, topic);
    source_.topics.push_back(std::move(topic));
    topic_ = &source_.topics.back();
    // Taken after ParseContexts, so errors in the directive itself do not count as errors of the
    // topic's lines.
    errorsBeforeTopic_ = source_.errors.size();
}

// "Intro = 12, 40, Setup" gives INTRO with number 12, a context with number 40 and no name, and
// SETUP with no number. Reading ends at the first bad entry; those before it stay in the topic.
void SourceParser::ParseContexts(std::string_view list, bool menuItems, HelpSourceTopic& topic) {
    if (list.empty()) {
        Error(menuItems ? ".item needs the identifier of a menu item"
                        : "a topic needs a name or a context number");
        return;
    }
    while (true) {
        // Without a comma this is the list's size, which marks the last entry and ends the loop
        // below. After a trailing comma one empty entry is left, and it is refused as a name.
        const std::size_t comma = std::min(list.find(','), list.size());
        const std::string_view entry = TrimBlanks(list.substr(0, comma));
        HelpContextSpec spec;
        spec.menuItem = menuItems;
        const std::size_t equals = entry.find('=');
        const std::string_view name = TrimBlanks(entry.substr(0, equals));
        const std::string_view number = equals == std::string_view::npos
                                            ? std::string_view()
                                            : TrimBlanks(entry.substr(equals + 1));
        // For .item a bare number goes on to IsHelpName, which refuses text made of digits alone.
        if (!menuItems && equals == std::string_view::npos && AllDigits(name)) {
            spec.number = DecimalValue(name);
        } else if (!IsHelpName(name)) {
            Error("'" + std::string(entry) + "' is not a name" +
                  (menuItems ? std::string() : std::string(", a number or Name = number")));
            return;
        } else {
            spec.name = Cp437UpperCase(name);
            if (equals != std::string_view::npos) {
                if (menuItems || !AllDigits(number)) {
                    Error("'" + std::string(entry) + "': " +
                          (menuItems ? "an item's numbers come from the menu"
                                     : "a context is a decimal number"));
                    return;
                }
                spec.number = DecimalValue(number);
            }
        }
        topic.contexts.push_back(std::move(spec));
        if (comma == list.size()) return;
        list.remove_prefix(comma + 1);
    }
}

void SourceParser::ParseScheme(std::string_view value) {
    if (!source_.topics.empty()) {
        Error(".scheme belongs before the first topic");
    } else if (value.size() != 1 || value[0] < '0' ||
               value[0] >= char('0' + kHelpFixedSchemeCount)) {
        Error(".scheme takes 0, 1 or 2");
    } else {
        // Of several .scheme lines before the first topic, the last one counts.
        source_.variant = uint8_t(value[0] - '0');
    }
}

// The length of the topic's text so far, CRs and joining blanks included: the same count by which
// a page's link offsets are resolved.
std::size_t SourceParser::TopicTextSize() const {
    return closedSize_ + (open_ ? open_->paragraph.text.size() : 0);
}

void SourceParser::StartParagraph(bool wrap) {
    // Closing comes first, so that the blank lines below go to the paragraph just finished. "A",
    // two blank lines and "B" leave the first paragraph as "A" with three CRs, one of its own and
    // two for the blank lines.
    CloseParagraph();
    if (!topic_->paragraphs.empty() && pendingBlankLines_ > 0) {
        // Blank lines between paragraphs are empty lines of the one before.
        topic_->paragraphs.back().paragraph.text.append(std::size_t(pendingBlankLines_), '\r');
        // These CRs are part of the topic's text; left uncounted, the offsets of later links would
        // be too small by their number.
        closedSize_ += std::size_t(pendingBlankLines_);
    }
    pendingBlankLines_ = 0;
    open_ = HelpSourceParagraph{{wrap, {}}, line_};
}

// A non-wrapping paragraph that grows too long goes on in a new one: the
// lines show the same. A wrapping one is refused when it closes.
std::size_t SourceParser::PrepareLine(bool wrap, std::size_t size) {
    // The added 1 is the CR that AppendLine puts after a non-wrapping line. Changing between
    // wrapping and non-wrapping, or a blank line before, also starts a new paragraph.
    const bool continues = open_ && open_->paragraph.wrap == wrap && pendingBlankLines_ == 0 &&
                           (wrap || open_->paragraph.text.size() + size + 1 <= kHelpParagraphMax);
    if (!continues) StartParagraph(wrap);
    // Source lines of a wrapping paragraph are joined by a blank. It goes in before the size is
    // taken: after "See the", the next line's text starts at 8, so a link at its front gets offset
    // 9.
    if (wrap && !open_->paragraph.text.empty()) open_->paragraph.text += ' ';
    return TopicTextSize();
}

// Needs the paragraph PrepareLine opened. A non-wrapping line gets its CR at once, a wrapping
// paragraph a single one when it closes.
void SourceParser::AppendLine(std::string_view text, bool wrap) {
    open_->paragraph.text += text;
    if (!wrap) open_->paragraph.text += '\r';
}

void SourceParser::CloseParagraph() {
    if (!open_) return;
    HelpSourceParagraph done = std::move(*open_);
    open_.reset();
    if (done.paragraph.wrap) done.paragraph.text += '\r';
    if (done.paragraph.text.size() > kHelpParagraphMax) {
        // Entered directly, not through Error, to give the line where the paragraph starts instead
        // of the current one.
        source_.errors.push_back(
            {done.line, "paragraph of " + std::to_string(done.paragraph.text.size()) +
                            " bytes: a paragraph holds at most 65535 (end it with a blank line)"});
    }
    closedSize_ += done.paragraph.text.size();
    topic_->paragraphs.push_back(std::move(done));
}

void SourceParser::FinishTopic() {
    if (topic_ == nullptr) return;
    // Has to run while topic_ is set, since the finished paragraph is stored through it.
    CloseParagraph();
    // The missing name is reported only if the topic's lines gave no error, so a refused file name
    // does not bring a second message.
    if (topic_->kind == HelpTopicKind::FileLink && topic_->paragraphs.empty() &&
        source_.errors.size() == errorsBeforeTopic_) {
        source_.errors.push_back({topic_->line, "a file-link topic needs the name of a file"});
    }
    topic_ = nullptr;
    closedSize_ = 0;
    pendingBlankLines_ = 0;
}

void SourceParser::ParseTextLine(std::string_view raw) {
    const std::string_view trimmed = TrimEnd(raw);
    if (trimmed.empty()) {
        CloseParagraph();
        // Blank lines ahead of the topic's first paragraph are not counted and leave no trace.
        if (!topic_->paragraphs.empty()) ++pendingBlankLines_;
        return;
    }
    const auto converted = Convert(trimmed, HelpTextUse::Shown, "the line");
    if (!converted) return;
    const std::string line = ExpandTabs(*converted);
    // A blank or TAB in the first column keeps the line as written; other lines flow together.
    const bool wrap = trimmed.front() != ' ' && trimmed.front() != '\t';
    // The base must be known before the links are taken out, and PrepareLine may still close a
    // paragraph or add a blank that shifts it.
    const std::size_t base = PrepareLine(wrap, line.size());
    AppendLine(TakeLinks(line, base), wrap);
}

// "Press {F1:Help} now" at base 0 gives "Press F1 now" and a link to HELP at offset 7 with length
// 2. A refused link still leaves its shown text, so reading goes on to the end of the line.
std::string SourceParser::TakeLinks(std::string_view line, std::size_t base) {
    std::string text;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Doubled braces are tested before single ones, so "{{" gives one brace and opens no link.
        if ((c == '{' || c == '}') && i + 1 < line.size() && line[i + 1] == c) {
            text += c;
            ++i;
            continue;
        }
        if (c == '}') {
            Error("a '}' outside a link: write }} for a brace");
            continue;
        }
        if (c != '{') {
            text += c;
            continue;
        }
        // The first '}' closes the link, so a link's text cannot hold a brace, not even a doubled
        // one.
        const std::size_t close = line.find('}', i + 1);
        if (close == std::string_view::npos) {
            Error("a link opened by '{' does not close on its line: write {{ for a brace");
            text += line.substr(i + 1);
            break;
        }
        const std::string_view content = line.substr(i + 1, close - i - 1);
        // The last colon divides, so the text may hold colons itself: "{Note: files:Files}" shows
        // "Note: files" and leads to FILES. Without a colon the content is both text and target.
        const std::size_t colon = content.rfind(':');
        const std::string_view shown =
            colon == std::string_view::npos ? content : content.substr(0, colon);
        const std::string_view target =
            TrimBlanks(colon == std::string_view::npos ? content : content.substr(colon + 1));
        // Moves to the closing brace; the loop's own step then passes it.
        i = close;
        if (topic_->kind == HelpTopicKind::Popup) {
            Error("a pop-up note shows no links: write the text without braces");
        } else if (shown.empty()) {
            Error("a link needs a text: {text:Target}");
        } else if (shown.find('~') != std::string_view::npos) {
            Error("a link's text cannot hold ~: put the emphasis around the link");
        } else if (shown.size() > kHelpLinkLengthMax) {
            Error("a link's text is " + std::to_string(shown.size()) +
                  " characters long: at most 255");
        } else if (!AllDigits(target) && !IsHelpName(target)) {
            Error("'" + std::string(target) + "' is not a topic name or a context number");
        } else {
            // The offset counts from 1, as CrossLink does, and must be taken before the link's
            // text is added below.
            topic_->links.push_back(
                {Cp437UpperCase(target), base + text.size() + 1, shown.size(), line_});
        }
        text += shown;
    }
    return text;
}

void SourceParser::ParseCommandLine(std::string_view raw) {
    const std::string_view trimmed = TrimBlanks(raw);
    // Blank lines between commands are skipped and leave no empty lines in the text.
    if (trimmed.empty()) return;
    const auto line = Convert(trimmed, HelpTextUse::Run, "the command line");
    if (!line) return;
    if (line->size() > kHelpLineMax) {
        Error("a command line of " + std::to_string(line->size()) +
              " characters would be cut into two: at most 255");
        return;
    }
    // Without wrapping, each command keeps a line of its own, ended by a CR.
    PrepareLine(false, line->size());
    AppendLine(*line, false);
}

void SourceParser::ParseFileLine(std::string_view raw) {
    const std::string_view trimmed = TrimBlanks(raw);
    if (trimmed.empty()) return;
    // An accepted name stays in open_ until the topic finishes, so the paragraph list alone would
    // not show it. A refused name sets neither, and a later line may still give one.
    if (!topic_->paragraphs.empty() || open_) {
        Error("a file-link topic names one file, on one line");
        return;
    }
    const auto line = Convert(trimmed, HelpTextUse::Run, "the file name");
    if (!line) return;
    if (line->size() > kHelpLineMax) {
        Error("a file-link text of " + std::to_string(line->size()) + " characters: at most 255");
        return;
    }
    PrepareLine(false, line->size());
    AppendLine(*line, false);
}

}  // namespace

// Digits alone are refused so that a link's target is either a number or a name, not both. Bytes
// are compared unsigned, which lets the code page's characters from 0x80 up into names.
bool IsHelpName(std::string_view name) {
    if (name.empty() || AllDigits(name)) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        return uint8_t(c) < 0x20 || uint8_t(c) == 0x7F ||
               kNameRefused.find(c) != std::string_view::npos;
    });
}

HelpSource ParseHelpSource(std::string_view bytes) {
    return SourceParser(bytes).Parse();
}

}  // namespace vx
