// Test doubles for menu compilation: a host that records what the compiler
// asks of the application, a reporter that records error boxes, and the
// built message catalogue.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/message_catalogue.h"
#include "menulang/menu_compiler.h"

namespace vx::testing {

// The built catalogue, for the error box and the built-in menus' captions.
class ScopedCatalogue {
  public:
    ScopedCatalogue() {
        CatalogueLoad load = LoadCatalogueFile(VX_BINARY_DIR "/ORK{CUR}.RES");
        EXPECT_TRUE(load.catalogue) << load.error;
        if (load.catalogue) catalogue_ = std::move(*load.catalogue);
    }

  private:
    MessageCatalogue catalogue_;
    CatalogueInstallation installation_{catalogue_};
};

struct ErrorBox {
    std::string text;  // as shown: the line number put in
    int32_t line;
    uint16_t flags;
};

// Records the error boxes the shell would show, and every diagnostic.
class RecordingReporter : public MenuDiagnostics {
  public:
    void Report(const MenuDiagnostic& diagnostic) override {
        diagnostics.push_back(diagnostic);
        if (diagnostic.severity != DiagnosticSeverity::Error) return;
        std::string text(diagnostic.box.format);
        if (const auto at = text.find("%d"); at != std::string::npos) {
            text.replace(at, 2, std::to_string(diagnostic.box.line));
        }
        boxes.push_back({text, diagnostic.box.line, diagnostic.box.alertFlags});
    }
    std::vector<std::string> Warnings() const {
        std::vector<std::string> texts;
        for (const MenuDiagnostic& d : diagnostics)
            if (d.severity == DiagnosticSeverity::Warning)
                texts.push_back(std::to_string(d.where.line) + ":" +
                                std::to_string(d.where.column) + ": " + d.message);
        return texts;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const ErrorBox& box : boxes) texts.push_back(box.text);
        return texts;
    }

    std::vector<ErrorBox> boxes;
    std::vector<MenuDiagnostic> diagnostics;
};

// The slot tables the tests' compiler hosts show in ^Gd and ^Pd texts.
inline GlobalStringTable& TestGlobals() {
    static GlobalStringTable globals;
    return globals;
}
inline ParamTable& TestParams() {
    static ParamTable params;
    return params;
}

class RecordingHost : public MenuCompilerHost {
  public:
    SlotTables Slots() const override { return {&TestGlobals(), &TestParams()}; }
    Rect Extent() const override { return {0, 0, 80, 25}; }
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
        CompileMenuText(std::move(text), host, reporter, tables);
    }
    // A file's bytes, decoded as the shell reads a menu file.
    explicit Compiled(MenuFileText file) {
        CompileMenuText(std::move(file), host, reporter, tables);
    }
    // The items of the first installed bar.
    const std::vector<MenuItem>& Bar() const { return host.installed.at(0)->menu->items; }
};

}  // namespace vx::testing
