// The .HLP file layout, as the reader and the help compiler share it.
//
//   header   'F' (variant byte) "BHF", int32 file length - 8, int32 index position
//   topics   word 10000, word paragraph count, per paragraph: word size, byte
//            wrap flag, text; word link count, per link: word target, int16
//            text offset (1-based, counted over the topic's whole text), byte length
//   index    word 10001, word count N, int32 position per context 0 .. N-1
//            (<= 0: no topic)
//
// All integers are little-endian. The first topic starts right after the
// header: the reader shows it for any context the index does not hold. The
// reader takes six bytes after a topic's links that belong to whatever
// follows, so the index always comes after the last topic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vx {

inline constexpr std::string_view kHelpSignatureTail = "BHF";
inline constexpr uint8_t kHelpOrdinaryVariant = 'F';
inline constexpr std::size_t kHelpHeaderSize = 12;
inline constexpr uint64_t kHelpFirstTopicPosition = kHelpHeaderSize;
inline constexpr uint16_t kHelpTopicRecord = 10000;
inline constexpr uint16_t kHelpIndexRecord = 10001;
// Bytes the reader takes after a topic's links and ignores.
inline constexpr std::size_t kHelpTopicTrailer = 6;

// What the fields can hold.
inline constexpr std::size_t kHelpParagraphMax = 65535;
inline constexpr int32_t kHelpLinkOffsetMax = 32767;
inline constexpr std::size_t kHelpLinkLengthMax = 255;
inline constexpr std::size_t kHelpCountMax = 65535;  // paragraphs, links per topic
// The index has a word count, so its last context is 65,534.
inline constexpr uint32_t kHelpContextMax = 65534;
// Display lines are cut at this length, whatever the width.
inline constexpr std::size_t kHelpLineMax = 255;

// A variant byte of 0, 1 or 2 fixes the colour scheme of every window showing the file.
inline constexpr uint8_t kHelpFixedSchemeCount = 3;

// Reserved contexts: what a cross-link to them means.
inline constexpr uint16_t ctxBookmark = 1998;          // the topic of the file's bookmark
inline constexpr uint16_t ctxBack = 1999;              // one step back in the history
inline constexpr uint16_t ctxFileLink = 10000;         // up to 11999: names another file
inline constexpr uint16_t ctxCommand = 12000;          // up to 13999: lines to run
inline constexpr uint16_t ctxPopup = 14000;            // and above: shown in a pop-up note
inline constexpr uint16_t kDefaultHelpContext = 5000;  // opening a file without a context

enum class ContextKind { Ordinary, Bookmark, Back, FileLink, Command, Popup };

constexpr ContextKind ClassifyContext(uint16_t context) {
    if (context == ctxBookmark) return ContextKind::Bookmark;
    if (context == ctxBack) return ContextKind::Back;
    if (context >= ctxPopup) return ContextKind::Popup;
    if (context >= ctxCommand) return ContextKind::Command;
    if (context >= ctxFileLink) return ContextKind::FileLink;
    return ContextKind::Ordinary;
}

}  // namespace vx
