/*
 * Turns the drive setting into a table of 26 optional host roots and answers lookups in both
 * directions, from letter to root and from host path to letter. One process-wide table sits behind
 * a function-local static; the first access fills it from the environment, and a replacement
 * forces that access first. The existence check goes through the same table before asking the file
 * system.
 */
#include "platform/drive_map.h"

#include <sys/stat.h>

#include <cstdlib>
#include <mutex>

namespace vx {
namespace {

std::optional<int> LetterIndex(char letter) {
    if (letter >= 'A' && letter <= 'Z') return letter - 'A';
    if (letter >= 'a' && letter <= 'z') return letter - 'a';
    return std::nullopt;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::optional<DriveMap>& Active() {
    static std::optional<DriveMap> map;
    return map;
}

}  // namespace

DriveMap DriveMap::Parse(std::string_view text) {
    DriveMap map;
    while (!text.empty()) {
        const size_t end = text.find(';');
        // Without a further ';' the end is npos, which takes the rest as the last entry; the next
        // line then empties the text and ends the loop.
        const std::string_view entry = TrimBlanks(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

        const size_t equals = entry.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view letter = TrimBlanks(entry.substr(0, equals));
        std::string_view root = TrimBlanks(entry.substr(equals + 1));
        if (letter.size() != 1 || root.empty() || root.front() != '/') continue;
        const auto index = LetterIndex(letter.front());
        // The first valid entry claims the letter, in either case: "C=/a;c=/b" maps C to "/a". A
        // malformed entry claims nothing, so a later one can still supply the letter.
        if (!index || map.roots_[*index]) continue;
        while (root.size() > 1 && root.back() == '/') root.remove_suffix(1);
        map.roots_[*index] = std::string(root);
    }
    return map;
}

std::optional<std::string> DriveMap::RootOf(char letter) const {
    const auto index = LetterIndex(letter);
    if (!index) return std::nullopt;
    return roots_[*index];
}

std::vector<char> DriveMap::Letters() const {
    std::vector<char> letters;
    for (int i = 0; i < 26; ++i) {
        if (roots_[i]) letters.push_back(char('A' + i));
    }
    return letters;
}

std::optional<char> DriveMap::DriveOfHostPath(std::string_view hostPath) const {
    std::optional<char> best;
    size_t bestLength = 0;
    for (int i = 0; i < 26; ++i) {
        if (!roots_[i]) continue;
        const std::string& root = *roots_[i];
        // The root must end at a component boundary: "/mnt/data" holds "/mnt/data/x" but not
        // "/mnt/database". Indexing at root.size() is in range, because the prefix matched and the
        // sizes differ. "/" is tested apart since it already ends in its separator.
        const bool inside =
            hostPath.substr(0, root.size()) == root &&
            (root == "/" || hostPath.size() == root.size() || hostPath[root.size()] == '/');
        // The strict comparison leaves a tie between identical roots with the earlier letter.
        if (inside && (!best || root.size() > bestLength)) {
            best = char('A' + i);
            bestLength = root.size();
        }
    }
    return best;
}

const DriveMap& ActiveDriveMap() {
    static std::once_flag read;
    std::call_once(read, [] {
        if (!Active()) {
            const char* text = std::getenv("VELKORIX_DRIVES");
            Active() = DriveMap::Parse(text != nullptr ? text : "");
        }
    });
    return *Active();
}

void SetActiveDriveMap(DriveMap map) {
    // Uses up the one-time read first; otherwise the first later lookup would be the one to run
    // it. References already handed out see the new contents, as the storage stays the same.
    ActiveDriveMap();
    Active() = std::move(map);
}

bool DriveExists(char letter) {
    const auto root = ActiveDriveMap().RootOf(letter);
    struct stat info {};
    return root && ::stat(root->c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace vx
