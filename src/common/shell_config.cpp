#include "common/shell_config.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <new>
#include <optional>

#include "common/string_utils.h"
#include "platform/readonly_file.h"
#include "platform/short_string.h"

namespace vx {
namespace {

// Values that may be paths are kept whole up to this bound; a longer line
// of a hostile file is cut rather than held in memory.
constexpr std::size_t kKeptLineBytes = kSlotValueMax;

constexpr int kFirstParamLine = 3;  // 0-based index of parameter 1's label
constexpr int kLastHelpLine = 30;
constexpr int kAutoIndentLine = 31;
constexpr int kTilingLine = 32;
constexpr int kPasswordLine = 33;

// A 16-bit setting: a value outside its range is not a number of that kind.
template <typename Int>
Int NumberOf(std::string_view text) {
    const int32_t value = StrToInt(text);
    if (value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max()) {
        return 0;
    }
    return static_cast<Int>(value);
}

// Lines 32 and 33: the digits before the bracketed note.
int16_t FlagOf(std::string_view line) {
    std::string digits(line.substr(0, line.find('[')));
    RemoveBlanks(digits);
    return NumberOf<int16_t>(digits);
}

std::string ValueOrNone(std::string text) {
    return text.empty() ? std::string(kNoValue) : text;
}

ShellConfigFile FromLines(const std::string (&lines)[kShellConfigLines]) {
    ShellConfigFile file;
    ShellConfig& config = file.config;
    config.printerInit = lines[0];
    config.printerPort = NumberOf<int16_t>(lines[1]);
    config.printerDevice = lines[2];
    if (config.printerPort >= 0 && config.printerPort <= 2) {
        config.printerDevice = "LPT" + std::to_string(config.printerPort + 1);
    }
    for (int i = 1; i <= kSlotCount; ++i) {
        const int first = kFirstParamLine + 3 * (i - 1);
        file.params[i].label = CutToShort(Trim(lines[first]));
        file.params[i].value = ValueOrNone(Trim(lines[first + 1]));
        file.globals[i] = ValueOrNone(Trim(lines[first + 2]));
    }
    config.lastHelpContext = NumberOf<uint16_t>(lines[kLastHelpLine]);
    config.autoIndent = FlagOf(lines[kAutoIndentLine]);
    config.tiling = FlagOf(lines[kTilingLine]);
    config.menuPassword = lines[kPasswordLine];
    return file;
}

// A setting is one line of the file: a line break inside it would shift
// every later setting, the stored password included.
void AppendLine(std::string& out, std::string_view text) {
    for (const char c : text) out += (c == '\r' || c == '\n') ? ' ' : c;
    out += "\r\n";
}

constexpr uint64_t kReadPiece = 64 * 1024;

}  // namespace

void ShellConfigReader::Feed(std::string_view bytes) {
    for (const char c : bytes) {
        if (c == '\n') {
            EndLine();
            continue;
        }
        lineOpen_ = true;
        ++currentLength_;
        if (lineIndex_ < kShellConfigLines && current_.size() < kKeptLineBytes) current_ += c;
    }
}

void ShellConfigReader::EndLine() {
    // A CR before the LF belongs to the line end (so does one before the end
    // of the file); a line cut for its length has lost it already.
    if (currentLength_ == current_.size() && !current_.empty() && current_.back() == '\r') {
        current_.pop_back();
    }
    if (lineIndex_ < kShellConfigLines) lines_[lineIndex_++] = std::move(current_);
    current_.clear();
    currentLength_ = 0;
    lineOpen_ = false;
    ++lineCount_;
}

ShellConfigParse ShellConfigReader::Finish() {
    if (lineOpen_) EndLine();
    ShellConfigParse result;
    if (lineCount_ < kShellConfigLines) {
        result.status = ConfigReadStatus::Corrupt;
        return result;
    }
    result.status = ConfigReadStatus::Read;
    result.file = FromLines(lines_);
    return result;
}

ShellConfigParse ParseShellConfig(std::string_view text) {
    ShellConfigReader reader;
    reader.Feed(text);
    return reader.Finish();
}

std::string FormatShellConfig(const ShellConfigFile& file) {
    const ShellConfig& config = file.config;
    std::string out;
    AppendLine(out, config.printerInit);
    AppendLine(out, IntToStr(config.printerPort));
    AppendLine(out, config.printerDevice);
    for (int i = 1; i <= kSlotCount; ++i) {
        AppendLine(out, file.params[i].label);
        AppendLine(out, file.params[i].value);
        AppendLine(out, file.globals[i]);
    }
    AppendLine(out, IntToStr(config.lastHelpContext));
    AppendLine(out, IntToStr(config.autoIndent) + kAutoIndentNote);
    AppendLine(out, IntToStr(config.tiling) + kTilingNote);
    AppendLine(out, config.menuPassword);
    return out;
}

void ShowCorruptConfigNotice(std::string_view path, std::ostream& out, std::istream& in) {
    out << "The configuration file " << path << " is corrupted \n"
        << "or is from an earlier version of Velkorix.\n"
        << "Erase it first to create a new one with that name.\n"
        << "Default settings will be used.\n"
        << "\n"
        << "Press any key to continue" << std::flush;
    std::string answer;
    std::getline(in, answer);
}

ConfigReadResult ReadShellConfig(const HostPath& path, ShellConfigFile& settings,
                                 std::ostream& noticeOut, std::istream& noticeIn) {
    settings = ShellConfigFile();
    if (path.empty()) return {};

    int error = 0;
    const std::optional<ReadOnlyFile> file = ReadOnlyFile::Open(path.value, error);
    if (!file) {
        if (error == ENOENT) return {};
        return {ConfigReadStatus::Unreadable, error};
    }
    ShellConfigParse parse;
    // A reader's allocation failure leaves the defaults, never ends the start.
    try {
        ShellConfigReader reader;
        std::string piece;
        for (uint64_t offset = 0; offset < file->Size(); offset += piece.size()) {
            if (!file->ReadAt(offset, std::min(kReadPiece, file->Size() - offset), piece)) {
                return {ConfigReadStatus::Unreadable, EIO};  // a bad disk, or the file shrank
            }
            reader.Feed(piece);
        }
        parse = reader.Finish();
    } catch (const std::bad_alloc&) {
        return {ConfigReadStatus::Unreadable, ENOMEM};
    }
    if (parse.status == ConfigReadStatus::Corrupt) {
        ShowCorruptConfigNotice(path.value, noticeOut, noticeIn);
        return {parse.status, 0};
    }
    settings = parse.file;
    return {parse.status, 0};
}

namespace {

// The name computed from the menu's: its stem and .CFG.
std::string ShellConfigNameFor(const HostPath& menuPath) {
    std::string_view name = menuPath.value;
    if (const auto slash = name.rfind('/'); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    return std::string(name.substr(0, name.rfind('.'))) + ".CFG";
}

}  // namespace

HostPath ShellConfigPathFor(const HostPath& menuPath) {
    const std::string_view menu = menuPath.value;
    const auto slash = menu.rfind('/');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const HostPath directory(std::string(menu.substr(0, nameStart)));
    return ResolveHostChild(directory, ShellConfigNameFor(menuPath)).host;
}

SaveResult WriteShellConfig(const HostPath& path, const HostPath& menuPath,
                            const ShellConfigFile& file, std::string computedName) {
    SaveOptions options;
    options.kind = SaveKind::ShellFile;
    options.ownerOnlyWhenNew = true;
    options.computedName = path.empty() ? ShellConfigNameFor(menuPath) : std::move(computedName);
    return SaveFileAtomically(path.empty() ? ShellConfigPathFor(menuPath) : path,
                              FormatShellConfig(file), options);
}

}  // namespace vx
