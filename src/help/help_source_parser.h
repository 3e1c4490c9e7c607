// Reads a help source (docs/help-source.md) into topics: their context
// declarations as written, their paragraphs in CP437 and their links with
// targets still by name. Numbers and names are resolved by the compiler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "help/help_file_layout.h"
#include "help/help_page.h"

namespace vx {

struct HelpDiagnostic {
    int line = 0;  // in the source, from 1
    std::string message;
    bool operator==(const HelpDiagnostic&) const = default;
};

enum class HelpTopicKind { Ordinary, Popup, FileLink, Command };

// One entry of a topic's declaration: `Name`, `Name = 12`, `12`, or, for
// .item, a menu item's identifier.
struct HelpContextSpec {
    std::string name;  // upper-cased; empty for a bare number
    std::optional<uint32_t> number;
    bool menuItem = false;
};

struct HelpSourceLink {
    std::string target;      // upper-cased name, or decimal digits
    std::size_t offset = 0;  // of its first character in the topic's text, from 1
    std::size_t length = 0;
    int line = 0;
};

struct HelpSourceParagraph {
    PageParagraph paragraph;
    int line = 0;  // where it starts
};

struct HelpSourceTopic {
    HelpTopicKind kind = HelpTopicKind::Ordinary;
    int line = 0;  // of its directive
    std::vector<HelpContextSpec> contexts;
    std::vector<HelpSourceParagraph> paragraphs;
    std::vector<HelpSourceLink> links;
};

struct HelpSource {
    uint8_t variant = kHelpOrdinaryVariant;
    std::vector<HelpSourceTopic> topics;
    std::vector<HelpDiagnostic> errors;
    std::vector<HelpDiagnostic> warnings;  // text shown otherwise than written
};

// Reads the whole source; every line it cannot take is an error, and
// reading goes on so that one run reports them all.
HelpSource ParseHelpSource(std::string_view bytes);

// Names compare without regard to letter case; a name is not all digits and
// holds no blank, control code or any of , = : { } ~ ; ?
bool IsHelpName(std::string_view name);

}  // namespace vx
