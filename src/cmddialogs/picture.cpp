/*
 * Checks typed text against a picture by recursive descent, with the text and the position in it
 * shared by the levels. CheckPicture starts a Checker on the whole picture; matchRun walks it
 * element by element, and matchElement hands parts and repetitions to functions that call back
 * into matchRun or matchElement. The text is changed on the way, so a part or repeated element
 * that fails restores the saved text and position before something else is tried. ReadPicture
 * turns short forms into pictures of the same language, with dates assembled by DatePicture.
 */
#include "cmddialogs/picture.h"

#include <cstddef>
#include <cstdint>

#include "platform/cp437.h"
#include "platform/short_string.h"

namespace vx {
namespace {

// A larger count would only make a typed line wait: no line is that long.
constexpr std::size_t kMaxRepeatCount = 255;
constexpr std::size_t npos = std::string_view::npos;

bool IsSpecial(char c) {
    switch (c) {
        case '#':
        case '?':
        case '&':
        case '@':
        case '!':
        case ';':
        case '*':
        case '[':
        case ']':
        case '{':
        case '}':
        case ',':
            return true;
        default:
            return false;
    }
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char Upper(char c) {
    return char(Cp437UpperCase(uint8_t(c)));
}

class Checker {
  public:
    Checker(std::string& text, std::string_view picture) : text_(text), pic_(picture) {}

    enum class Outcome {
        Done,       // this run of the picture is matched; text is left
        TextEnded,  // the text ended inside the run
        Invalid,
    };
    struct Run {
        Outcome outcome;
        bool complete = false;  // TextEnded: nothing more is required
    };

    // Matches the picture [start, end) at the text position; ',' ends it.
    Run matchRun(std::size_t start, std::size_t end) {
        std::size_t j = start;
        bool charMatched = false;
        for (;;) {
            // The end of the text is tested first, so Done means that characters are left over. An
            // outer level can go on with them, but at the top they make the text invalid.
            if (i_ >= text_.size()) return textEnded(j, end);
            if (j >= end || pic_[j] == ',') return {Outcome::Done};
            if (text_[i_] == ' ' && pic_[j] != ' ') fillBlank(j, end);
            const std::size_t elementText = i_;
            const std::size_t elementStart = j;
            const Step step = matchElement(j, charMatched);
            if (step == Step::Matched) continue;
            if (step == Step::Ended) return {Outcome::TextEnded, false};
            // No going back once a character matched at this level.
            if (charMatched) return {Outcome::Invalid};
            // The next alternative tries the character that the failed element refused. Characters
            // taken inside a part or repetition do not set charMatched at this level, so they
            // leave this way open.
            const std::size_t comma = nextComma(elementStart, end);
            if (comma == npos) return {Outcome::Invalid};
            i_ = elementText;
            j = comma + 1;
        }
    }

    std::size_t position() const { return i_; }

  private:
    enum class Step {
        Matched,
        Failed,
        Ended,  // the text ended inside the element, which wants more
    };

    // The matching ']' or '}' of the part opened at `open`, or the end.
    std::size_t closeOf(std::size_t open) const {
        int depth = 0;
        for (std::size_t k = open; k < pic_.size(); ++k) {
            const char c = pic_[k];
            // An escaped bracket must not change the depth: in "{;}a}" the match is at index 4,
            // not 2.
            if (c == ';') {
                ++k;
            } else if (c == '[' || c == '{') {
                ++depth;
            } else if (c == ']' || c == '}') {
                if (--depth == 0) return k;
            }
        }
        return pic_.size();
    }

    // The index just past the element at `j`: for "*3{ab}#" from 0 it skips the count to 2, then
    // the group, and gives 6.
    std::size_t elementEnd(std::size_t j) const {
        if (j >= pic_.size()) return j;
        switch (pic_[j]) {
            case ';':
                return std::min(j + 2, pic_.size());
            case '[':
            case '{':
                return std::min(closeOf(j) + 1, pic_.size());
            case '*': {
                std::size_t k = j + 1;
                while (k < pic_.size() && IsDigit(pic_[k])) ++k;
                return elementEnd(k);
            }
            default:
                return j + 1;
        }
    }

    // Steps over whole elements, so a comma that is escaped or inside a nested part is not taken
    // for this level's: in "1{0,1},2" the result from 0 is 6.
    std::size_t nextComma(std::size_t j, std::size_t end) const {
        while (j < end) {
            if (pic_[j] == ',') return j;
            j = elementEnd(j);
        }
        return npos;
    }

    // An uncounted '*' may match zero times, which makes it optional, while "*3#" wants its three
    // digits. Past the end of the picture nothing more is required.
    bool isOptionalElement(std::size_t j) const {
        if (j >= pic_.size()) return true;
        if (pic_[j] == '[') return true;
        return pic_[j] == '*' && !(j + 1 < pic_.size() && IsDigit(pic_[j + 1]));
    }

    bool restOptional(std::size_t j, std::size_t end) const {
        while (j < end && pic_[j] != ',') {
            if (!isOptionalElement(j)) return false;
            j = elementEnd(j);
        }
        return true;
    }

    // A typed blank stands for the next separator of the picture.
    void fillBlank(std::size_t j, std::size_t end) {
        // The scan reads through brackets too: with "1 " against "1{#/,/}" it passes '{' and '#',
        // turns the blank into '/', and the group's second alternative then accepts it.
        for (std::size_t k = j; k < end && pic_[k] != ','; ++k) {
            if (pic_[k] == ';') {
                if (k + 1 < end) text_[i_] = pic_[k + 1];
                return;
            }
            if (!IsSpecial(pic_[k])) {
                text_[i_] = pic_[k];
                return;
            }
        }
    }

    Run textEnded(std::size_t j, std::size_t end) {
        const bool afterPart =
            j > 0 && (pic_[j - 1] == ',' || pic_[j - 1] == ']' || pic_[j - 1] == '}');
        // Literals are added behind matched text: "123" against "###-####" becomes "123-" and
        // stops at the next '#'. An empty text stays empty, and nothing is added right after a
        // part.
        if (i_ > 0 && !afterPart) {
            while (j < end) {
                if (pic_[j] == ';' && j + 1 < end) {
                    text_.push_back(pic_[j + 1]);
                    j += 2;
                } else if (!IsSpecial(pic_[j])) {
                    text_.push_back(pic_[j]);
                    ++j;
                } else {
                    break;
                }
            }
            // The added literals count as matched, so the outer levels also find the text ended.
            i_ = text_.size();
        }
        const bool afterComma = j > 0 && pic_[j - 1] == ',' && !(j > 1 && pic_[j - 2] == ';');
        return {Outcome::TextEnded, restOptional(j, end) || afterComma};
    }

    Step matchPart(std::size_t& j) {
        const bool optional = pic_[j] == '[';
        const std::size_t close = closeOf(j);
        // The text is saved along with the position, since the inner run may have upper-cased
        // letters or replaced blanks before it failed.
        const std::string savedText = text_;
        const std::size_t savedPos = i_;
        const Run run = matchRun(j + 1, close);
        // `j` moves past the part even on failure; matchRun keeps elementStart for its search for
        // the next comma.
        j = std::min(close + 1, pic_.size());
        if (run.outcome == Outcome::Done) return Step::Matched;
        if (run.outcome == Outcome::TextEnded) return run.complete ? Step::Matched : Step::Ended;
        text_ = savedText;
        i_ = savedPos;
        // An optional part that does not fit counts as matched without taking any text.
        return optional ? Step::Matched : Step::Failed;
    }

    Step matchRepetition(std::size_t& j) {
        std::size_t k = j + 1;
        const bool counted = k < pic_.size() && IsDigit(pic_[k]);
        std::size_t count = 0;
        // Capping at each digit also keeps a long count from overflowing.
        for (; k < pic_.size() && IsDigit(pic_[k]); ++k)
            count = std::min(count * 10 + std::size_t(pic_[k] - '0'), kMaxRepeatCount);
        const std::size_t element = k;
        const std::size_t after = elementEnd(k);
        if (element >= pic_.size()) {
            j = after;
            return Step::Matched;
        }
        for (std::size_t done = 0; !counted || done < count; ++done) {
            if (i_ >= text_.size()) {
                // Running out of text leaves a counted repetition unfinished: "*3#" with "12"
                // waits for a third digit. An uncounted one, or one over an optional element,
                // simply ends here.
                if (counted && !isOptionalElement(element)) return Step::Ended;
                break;
            }
            const std::size_t before = i_;
            const std::string savedText = text_;
            std::size_t at = element;
            bool ignored = false;  // characters of a repetition count for no level
            const Step step = matchElement(at, ignored);
            if (step == Step::Ended) return Step::Ended;
            if (step == Step::Failed) {
                text_ = savedText;
                i_ = before;
                // A misfit ends an uncounted repetition normally but breaks a counted one, which
                // still owes rounds.
                if (counted) return Step::Failed;
                break;
            }
            // A step that took nothing would take nothing for ever.
            if (i_ == before) break;
        }
        j = after;
        return Step::Matched;
    }

    // One element at `j` against the text character at the position (the
    // caller makes sure there is one); `j` moves past it on success.
    Step matchElement(std::size_t& j, bool& charMatched) {
        const char c = text_[i_];
        auto single = [&](bool accepted, std::size_t width) {
            if (!accepted) return Step::Failed;
            ++i_;
            j += width;
            charMatched = true;
            return Step::Matched;
        };
        switch (pic_[j]) {
            case '#':
                return single(IsDigit(c), 1);
            case '?':
                return single(IsAsciiLetter(c), 1);
            case '&':
                if (IsAsciiLetter(c)) text_[i_] = Upper(c);
                return single(IsAsciiLetter(c), 1);
            case '@':
                return single(true, 1);
            case '!':
                text_[i_] = Upper(c);
                return single(true, 1);
            case ';':
                return single(j + 1 < pic_.size() && pic_[j + 1] == c, 2);
            case '[':
            case '{':
                return matchPart(j);
            case '*':
                return matchRepetition(j);
            case ',':
            case ']':
            case '}':
                return Step::Failed;
            default:
                return single(pic_[j] == c, 1);
        }
    }

    std::string& text_;
    std::string_view pic_;
    std::size_t i_ = 0;
};

// The inner groups let '/' close a one-digit day: "1" waits for more, "1/" and "12/" fit, "4"
// becomes "4/" at once, and "35" is refused. The Last variants carry no separator, as no field
// follows, and want two digits, so 4 is typed as 04.
constexpr char kDays[] = "{0#/,1{#/,/},2{#/,/},3{0/,1/,/},4/,5/,6/,7/,8/,9/}";
constexpr char kDaysLast[] = "{0#,1#,2#,3{0,1}}";
constexpr char kMonths[] = "{0#/,1{0/,1/,2/,/},2/,3/,4/,5/,6/,7/,8/,9/}";
constexpr char kMonthsLast[] = "{0#,1{0,1,2}}";

// Of the form itself just the trailing Y's are read, and the separators are '/' whatever it holds.
// With the day first, "DD/MM/YYYY" gives a day, a month and "####"; fewer than two Y's give two
// fields and no year.
std::string DatePicture(std::string_view form, bool dayFirst) {
    const auto isY = [](char c) { return c == 'Y' || c == 'y'; };
    const bool hasYear =
        form.size() >= 2 && isY(form[form.size() - 1]) && isY(form[form.size() - 2]);
    if (!hasYear)
        return std::string(dayFirst ? kDays : kMonths) + (dayFirst ? kMonthsLast : kDaysLast);
    std::string picture = std::string(dayFirst ? kDays : kMonths) + (dayFirst ? kMonths : kDays);
    for (std::size_t k = form.size(); k > 0 && isY(form[k - 1]); --k) picture.push_back('#');
    return picture;
}

}  // namespace

// On Invalid `cursor` is left alone, but `text` may already be changed: "ab" against "!#" comes
// back as "Ab". Pass a copy where the old text still matters.
PictureCheck CheckPicture(std::string& text, std::string_view picture, int& cursor) {
    Checker checker(text, picture);
    const Checker::Run run = checker.matchRun(0, picture.size());
    if (run.outcome != Checker::Outcome::TextEnded) return PictureCheck::Invalid;
    cursor = int(checker.position());
    return run.complete ? PictureCheck::Complete : PictureCheck::Incomplete;
}

std::optional<PictureDefinition> ReadPicture(std::string_view written) {
    written = written.substr(0, kShortStringMax);
    if (written.empty() || written.front() != '<') {
        const bool repeats = written.find('*') != std::string_view::npos;
        return PictureDefinition{std::string(written),
                                 repeats ? int(kShortStringMax) : int(written.size())};
    }
    const std::string_view form = written.substr(1);
    // The form without its '<' sets the length limit, not the number of digits: "<###.##" takes up
    // to 6 characters, digits with at most one point anywhere among them.
    const int formLength = int(form.size());
    if (form.empty()) return std::nullopt;
    switch (form.front()) {
        case '#':
        case 'I':
        case 'i': {
            std::string picture = "*[#]";
            if (form.find('.') != std::string_view::npos) picture += "[.]*[#]";
            return PictureDefinition{picture, formLength};
        }
        case 'A':
        case 'a':
            return PictureDefinition{"*[!]", formLength};
        case 'D':
        case 'd':
            return PictureDefinition{DatePicture(form, true), formLength};
        case 'M':
        case 'm':
        case 'T':
        case 't':
            return PictureDefinition{DatePicture(form, false), formLength};
        // Case matters for this letter alone: 'L' gives the 14-character picture, while 'l' shares
        // the 8-character one with 'P'.
        case 'L':
            return PictureDefinition{"(###) ###-####", 14};
        case 'P':
        case 'p':
        case 'l':
            return PictureDefinition{"###-####", 8};
        case 'Y':
        case 'y':
            return PictureDefinition{"{Y,N,y,n}", formLength};
        case '_':
            return PictureDefinition{"*[@]", formLength};
        default:
            return std::nullopt;
    }
}

}  // namespace vx
