// The seam every window that prints reaches (the editor, the text viewer,
// the help viewer): it hands over its lines and the printer does the rest,
// status check, initialisation string, information box and error messages
// included. The shell owns the real service; tests hand in a fake.
#pragma once

#include <cstdint>
#include <string>

namespace vx {

// A document's lines in order, CP437, without their line ends. Read one at a
// time so that a viewer of a very large file never copies it whole.
struct PrintableLines {
    virtual ~PrintableLines() = default;
    virtual uint64_t lineCount() const = 0;
    virtual std::string lineAt(uint64_t index) const = 0;
    // What follows a line on paper. A document that keeps its own line ends
    // gives them, and none after a last line that has none.
    virtual std::string lineEnd(uint64_t /*index*/) const { return "\r\n"; }
};

// The editor and the text viewer check the printer before anything is sent;
// the help viewer sends the initialisation string first.
enum class PrintOrder { statusFirst, initialisationFirst };

struct PrintService {
    virtual ~PrintService() = default;
    // Prints the lines, each followed by its line end, or tells the user why not;
    // never returns before the job is handed over or has failed.
    virtual void print(const PrintableLines& lines, PrintOrder order) = 0;
};

}  // namespace vx
