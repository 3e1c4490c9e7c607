/*
 * Rewrites a command line so that its values stay behind as named references, and later looks
 * those names up for the run. The expansion records each reference in a map whose second field is
 * empty for a slot and holds the written name for an environment variable; the resolving step
 * relies on that to choose the source.
 */
#include "exec/batch_expansion.h"

#include "platform/host_charset.h"

namespace vx {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// %NAME% forms of a piece of text that holds no other `%` form.
void WithEnvironment(std::string_view text, BatchLine& out) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '%') {
            out.text += text[i++];
            continue;
        }
        const std::optional<std::string_view> name = EnvironmentNameAt(text, i);
        if (!name) {
            // A percent sign that opens no name is doubled: "100% of %1" becomes "100%% of %1".
            out.text += "%%";
            ++i;
            continue;
        }
        out.text += "%" + std::string(*name) + "%";
        // The first spelling stays when a key repeats. The skip of two below covers both percent
        // signs.
        out.references.emplace(EnvironmentKey(Cp437ToHost(*name)), *name);
        i += name->size() + 2;
    }
}

std::string ValueText(const std::string& name, const std::string& environmentName,
                      const MacroSources& sources) {
    if (!environmentName.empty()) {
        return sources.environment ? sources.environment(environmentName).value_or("") : "";
    }
    // Must precede the slot lookup, which reads just two characters and would take this name for
    // slot P, A.
    if (name == "PASSWORD") return sources.plainPassword ? sources.plainPassword() : "";
    return SlotMacroValue(name[0], name[1], sources).value_or("");
}

}  // namespace

BatchLine ExpandBatchLine(std::string_view line) {
    BatchLine out;
    std::string text;
    const auto flushText = [&] {
        WithEnvironment(text, out);
        text.clear();
    };
    for (std::size_t i = 0; i < line.size();) {
        const char next = i + 1 < line.size() ? line[i + 1] : '\0';
        if (line[i] == '%' && (next == '%' || IsDigit(next))) {
            // Pending text goes out first, keeping the order and stopping a %NAME% from spanning
            // this pair.
            flushText();
            out.text += line.substr(i, 2);
            i += 2;
        } else if (const std::optional<ValueReference> reference = SlotReferenceAt(line, i)) {
            flushText();
            out.text += "%" + reference->name;
            out.references.emplace(reference->name, "");
            i += reference->length;
        } else {
            text += line[i++];
        }
    }
    flushText();
    return out;
}

RunValues ResolveRunValues(const std::map<std::string, std::string>& references,
                           const std::vector<std::string>& hostWords, const MacroSources& sources) {
    RunValues values;
    values.parameters = hostWords;
    for (const auto& [name, environmentName] : references) {
        values.values[name] = Cp437ToHost(ValueText(name, environmentName, sources));
    }
    return values;
}

}  // namespace vx
