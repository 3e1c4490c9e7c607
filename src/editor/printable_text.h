// An editor's text as the printer reads it: one line at a time, straight
// from the text store (no copy of the whole text). A line ends at CR (the
// LF after it is not part of either line); a text ending in a line break
// has no empty last line. Lines and their ends together are the text's
// bytes exactly.
#pragma once

#include "common/print_service.h"
#include "editor/text_store.h"

namespace vx {

class PrintableText final : public PrintableLines {
  public:
    explicit PrintableText(const TextStore& text) : text_(text) {}

    uint64_t lineCount() const override;
    std::string lineAt(uint64_t index) const override;
    std::string lineEnd(uint64_t index) const override;

  private:
    TextPos LineStart(uint64_t index) const;
    TextPos LineBreak(uint64_t index) const;
    const TextStore& text_;
};

}  // namespace vx
