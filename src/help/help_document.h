// An open help file: its stream, read-only, and the index of its topics.
// Opening never fails on the file's contents: a file that is not a help
// file, or whose index cannot be read, has an empty index (every context
// then shows the first topic) and the stream's error state tells the second.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/executable_image.h"
#include "platform/path_resolver.h"

namespace vx {

// (context, position) pairs of the index entries that have a topic, in
// ascending context order.
class TopicIndex {
  public:
    struct Entry {
        uint16_t context;
        int32_t position;
        bool operator==(const Entry&) const = default;
    };

    void Append(Entry entry) { entries_.push_back(entry); }
    // The position of `context`'s topic, or -1 when the index has none.
    int32_t Lookup(uint16_t context) const;
    const std::vector<Entry>& Entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
};

class HelpDocument {
  public:
    // Opens the file read-only; nullopt when it cannot be opened or is not a
    // regular file, with the reason in `error`.
    static std::optional<HelpDocument> OpenFile(const HostPath& path, std::string* error = nullptr);
    // A help file held in memory.
    static HelpDocument FromBytes(std::string bytes);

    HelpDocument(HelpDocument&&) noexcept;
    HelpDocument& operator=(HelpDocument&&) noexcept;
    ~HelpDocument();

    // Bytes 1-3 are "BHF" (and the file is longer than 4 bytes).
    bool IsHelpFile() const { return isHelpFile_; }
    // The first byte: 'F' in ordinary files.
    uint8_t VariantByte() const { return variant_; }
    // The colour scheme (0-2) that the variant byte fixes, if it does.
    std::optional<uint8_t> FixedScheme() const;

    const TopicIndex& Index() const { return index_; }
    int32_t IndexPosition() const { return indexPosition_; }

    // Set when a record could not be read (a wrong type id, a read past the
    // end of the file); it stays set.
    bool StreamError() const { return streamError_; }
    void SetStreamError() { streamError_ = true; }

    const ByteSource& Stream() const;

  private:
    struct Storage;
    explicit HelpDocument(std::unique_ptr<Storage> storage);
    void ReadHeaderAndIndex();

    std::unique_ptr<Storage> storage_;
    TopicIndex index_;
    int32_t indexPosition_ = 0;
    uint8_t variant_ = 0;
    bool isHelpFile_ = false;
    bool streamError_ = false;
};

}  // namespace vx
