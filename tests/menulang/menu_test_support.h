// Test doubles for menu compilation: a host that records what the compiler
// asks of the application, a reporter that records error boxes, and message
// texts for the few catalogue keys the tests read.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "menulang/menu_compiler.h"
#include "platform/cp437.h"
#include "shell/menu_messages.h"

namespace vx::testing {

// Texts as the catalogue holds them (written here in UTF-8); any other key
// reads "#<key>", so that every caption is distinct and non-empty.
inline std::string TestMessage(uint16_t key) {
    static const std::map<uint16_t, std::string> texts = {
        {137, "Ligne %d"},
        {139, " attendu"},
        {146, "~C~onfig"},
        {116, "~N~ouveau fichier"},
        {156, "~Q~uitte"},
        {164, "~D~éfinition de champs"},
        {166, "~E~dition"},
        {167, "~F~enêtre"},
        {168, "Retaille/~D~éplace"},
        {170, "~F~ichier"},
        {216, " Déplace"},
        {217, " Retaille"},
        {218, "~Cap-~"},
        {219, "~\u25C4\u2500\u2518~ Interrompt"},
        {220, "~Ech~ Annule"},
        {221, "~F1~-Aide"},
        {228, "~F10~-Quitte"},
    };
    const auto found = texts.find(key);
    if (found == texts.end()) return "#" + std::to_string(key);
    return Utf8ToCp437(found->second).text;
}

class ScopedTestMessages {
  public:
    ScopedTestMessages() { SetMenuMessageSource(TestMessage); }
    ~ScopedTestMessages() { SetMenuMessageSource(nullptr); }
};

struct ErrorBox {
    std::string text;  // as shown: the line number put in
    int32_t line;
    uint16_t flags;
};

class RecordingReporter : public SyntaxErrorReporter {
  public:
    void ShowSyntaxError(std::string_view format, int32_t line, uint16_t alertFlags) override {
        std::string text(format);
        if (const auto at = text.find("%d"); at != std::string::npos) {
            text.replace(at, 2, std::to_string(line));
        }
        boxes.push_back({text, line, alertFlags});
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const ErrorBox& box : boxes) texts.push_back(box.text);
        return texts;
    }

    std::vector<ErrorBox> boxes;
};

class RecordingHost : public MenuCompilerHost {
  public:
    MenuBarBounds Extent() const override { return {0, 0, 80, 25}; }
    bool IsCommandEnabled(uint16_t command) const override { return disabled.count(command) == 0; }
    void InstallMenuBar(MenuDefinition& definition) override { installed.push_back(&definition); }
    void RunCommandBlock(const CommandBlock& block) override { blocksRun.push_back(&block); }
    void CompileStringTable(MenuLexer& lexer) override {
        ++stringTables;
        if (stringTableReadsToEnd) {
            MenuToken token;
            do token = lexer.NextToken();
            while (token != MenuToken::End && token != MenuToken::EndOfFile);
        }
    }

    std::set<uint16_t> disabled;
    std::vector<MenuDefinition*> installed;
    std::vector<const CommandBlock*> blocksRun;
    int stringTables = 0;
    bool stringTableReadsToEnd = true;
};

// One compilation of a menu text from a fresh lexer state.
struct Compiled {
    RecordingHost host;
    RecordingReporter reporter;
    MenuTables tables;

    explicit Compiled(std::string text, bool stringTableReadsToEnd = true) {
        host.stringTableReadsToEnd = stringTableReadsToEnd;
        MenuLexerState state;
        CompileMenuText(std::move(text), state, host, reporter, tables);
    }
    // The items of the first installed bar.
    const std::vector<MenuItem>& Bar() const { return host.installed.at(0)->menu->items; }
};

}  // namespace vx::testing
