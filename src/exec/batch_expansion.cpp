/*
 * Rewrites a batch line so that values stay out of it as references, and later looks those values
 * up. ExpandBatchLine walks the line once, copying protected forms straight to the output and
 * collecting the text between them, which goes through WithEnvironment at each flush. The names it
 * records are what ResolveRunValues turns into host text for the run.
 */
#include "exec/batch_expansion.h"

#include "platform/host_charset.h"

namespace vx {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string PercentsDoubled(std::string_view text) {
    std::string out;
    for (const char c : text) {
        out += c;
        if (c == '%') out += '%';
    }
    return out;
}

// %NAME% forms of a piece of text that holds no other `%` form.
std::string WithEnvironment(std::string_view text, const MacroSources& sources) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '%' || i + 1 == text.size()) {
            out += text[i++];
            continue;
        }
        std::size_t j = i + 1;
        while (j < text.size() && text[j] != '%' && text[j] != ' ' && text[j] != '\t') ++j;
        if (j == text.size() || text[j] != '%') {
            // No closing `%`: the text stays, up to where the scan stopped.
            out += text.substr(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        const std::string name(text.substr(i + 1, j - i - 1));
        const std::optional<std::string> value =
            sources.environment ? sources.environment(name) : std::nullopt;
        // An unset name vanishes; a value of "50%" goes in as "50%%".
        out += PercentsDoubled(value.value_or(""));
        i = j + 1;
    }
    return out;
}

std::string ValueText(const std::string& name, const MacroSources& sources) {
    if (name == "PASSWORD") return sources.plainPassword ? sources.plainPassword() : "";
    // Other names are read by their first two characters, so a name must not be empty.
    return SlotMacroValue(name[0], name[1], sources).value_or("");
}

}  // namespace

BatchLine ExpandBatchLine(std::string_view line, const MacroSources& sources) {
    BatchLine out;
    std::string text;
    const auto flushText = [&] {
        out.text += WithEnvironment(text, sources);
        text.clear();
    };
    for (std::size_t i = 0; i < line.size();) {
        const char next = i + 1 < line.size() ? line[i + 1] : '\0';
        if (line[i] == '%' && (next == '%' || IsDigit(next))) {
            // Flushing first keeps the order, and means a %NAME% cannot open before a protected
            // form and close after it.
            flushText();
            out.text += line.substr(i, 2);
            i += 2;
        } else if (const std::optional<ValueReference> reference = ValueReferenceAt(line, i)) {
            flushText();
            out.text += "%" + reference->name;
            out.references.insert(reference->name);
            i += reference->length;
        } else {
            text += line[i++];
        }
    }
    flushText();
    return out;
}

RunValues ResolveRunValues(const std::set<std::string>& references,
                           const std::vector<std::string>& hostWords, const MacroSources& sources) {
    RunValues values;
    values.parameters = hostWords;
    for (const std::string& name : references) {
        // A macro without a value still gets an entry, an empty one.
        values.values[name] = Cp437ToHost(ValueText(name, sources));
    }
    return values;
}

}  // namespace vx
