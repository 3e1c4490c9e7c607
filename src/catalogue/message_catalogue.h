// The message catalogue: every text the shell shows in its windows, taken by
// number (keys 100-325 in this edition, CP437 bytes). Start-up opens it once
// by the search order below and installs it; from then on `CatalogueText`
// serves any module.
// Every reader here takes its input as hostile: a length or position that
// does not fit is a load error, never a read past the bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

struct CatalogueLoad;

class MessageCatalogue {
  public:
    // An empty catalogue: every key yields "".
    MessageCatalogue() = default;

    // The text of `key`; "" when no group holds the key.
    std::string Text(uint16_t key) const;

  private:
    friend CatalogueLoad ParseCatalogueResource(std::string_view bytes);

    struct Group {
        uint16_t firstKey;
        uint16_t count;
        uint16_t offset;
    };
    std::string data_;  // the length-prefixed texts
    std::vector<Group> groups_;
};

struct CatalogueLoad {
    std::optional<MessageCatalogue> catalogue;
    std::string error;  // English; set when `catalogue` is empty
};

// A resource file's bytes, from its "FBPR" signature on: its string list
// "STRINGS".
CatalogueLoad ParseCatalogueResource(std::string_view bytes);

// A whole file: an executable that carries the block after its image, or a
// resource file (a file of no executable format has its blocks from byte 0).
CatalogueLoad ParseCatalogueImage(std::string_view bytes);
CatalogueLoad LoadCatalogueFile(const std::string& path);

struct CatalogueOpening {
    bool ok = false;
    std::string path;   // the file the catalogue was read from, or looked at last
    std::string error;  // one English line naming the file(s) looked for; no program
                        // name, no newline
    // "file: reason" for each damaged or unreadable file passed over (English).
    std::vector<std::string> passedOver;
    std::optional<MessageCatalogue> catalogue;  // set when `ok`
};

// Where `make install` puts the catalogue, from the programs' directory.
inline constexpr std::string_view kInstalledDataDirectory = "../share/velkorix/";

// Finds and loads the process's catalogue. Search order: "ORK{CUR}.RES" in
// the executable's directory, then in the current directory, then the
// executable itself, then "ORK{CUR}.RES" in the installed data directory
// (for an installed executable that lost its block). A file that exists but
// cannot be read, is no regular file or fails the checks of its layout is
// passed over for the next place; only when none serves is it a failure
// (start-up writes it to stderr, exit code 1).
CatalogueOpening OpenMessageCatalogue(const std::string& executablePath);

// While it lives, `catalogue` (which must outlive it) is the one that
// `CatalogueText` reads; the one installed before comes back after.
class CatalogueInstallation {
  public:
    explicit CatalogueInstallation(const MessageCatalogue& catalogue);
    ~CatalogueInstallation();
    CatalogueInstallation(const CatalogueInstallation&) = delete;
    CatalogueInstallation& operator=(const CatalogueInstallation&) = delete;

  private:
    const MessageCatalogue* previous_;
};

// Text `key` of the installed catalogue; "" for a key no group holds, or
// when none is installed.
std::string CatalogueText(uint16_t key);

}  // namespace vx
