// A file of any bytes opened in the editor and saved back untouched. The
// first byte sets how much each step of the piecewise loader reads (bytes
// and line breaks); the rest is the file. Whole and piecewise loads must give the
// same text and format, and a text that lost nothing must save to the
// file's own bytes.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "editor/text_file_io.h"
#include "editor/text_store.h"
#include "fuzz_scratch.h"

namespace {

constexpr vx::TextPos kLimit = vx::TextPos(1) << 24;

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "editor_file_fuzz: %s\n", what);
    std::abort();
}

std::string Flat(const vx::TextStore& store) {
    std::string out;
    store.forEachSpan(0, [&](std::string_view span, vx::TextPos) {
        out.append(span);
        return true;
    });
    return out;
}

bool SameFormat(const vx::FileFormat& a, const vx::FileFormat& b) {
    return a.encoding == b.encoding && a.lineEnds == b.lineEnds &&
           a.byteOrderMark == b.byteOrderMark;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const vx::fuzz::Scratch scratch("vx-editor-file");
    if (size == 0) return 0;
    const size_t firstBytes = 1 + data[0] % 64;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string file = scratch.dir + "/TEXTE.TXT";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    vx::TextStore whole;
    const vx::TextLoad load = vx::LoadTextFile(vx::HostPath(file), whole, kLimit);
    Check(load.Ok(), "a small regular file did not load");

    vx::TextStore pieces;
    const vx::LoadStep step{firstBytes, 1 + data[0] / 64};
    vx::TextLoader loader(vx::HostPath(file), pieces, kLimit, step);
    for (int n = 0; n < 64 && !loader.done(); ++n) loader.step(step);
    loader.finish();
    Check(loader.done() && loader.result().Ok(), "the piecewise load failed");
    Check(Flat(pieces) == Flat(whole), "read in pieces, the text differs");
    Check(SameFormat(loader.result().format, load.format), "read in pieces, the format differs");
    Check(loader.result().firstLacking == load.firstLacking,
          "read in pieces, another character is missing");

    if (!load.firstLacking.empty()) return 0;
    const std::string saved = scratch.dir + "/SAUVE.TXT";
    ::unlink(saved.c_str());
    Check(vx::SaveTextFile(vx::HostPath(saved), whole, load.format).Ok(), "the save failed");
    std::ifstream in(saved, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    Check(written == bytes, "an unchanged text saved to other bytes");
    return 0;
}
