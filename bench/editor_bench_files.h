// The benchmarks' texts: 100 MB files of 80-column and of 10,000-column
// lines, in UTF-8 with LF and in CP437 with CR LF, made in a scratch
// directory that goes when the program ends.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace vx::bench {

// The first call to Files() makes the scratch directory and writes four texts, one for each
// pairing of line width and encoding; later calls return the same object. Its destruction at
// program exit removes the directory with everything in it, files added by the benchmarks
// included. The paths are therefore good only while the program runs.
struct BenchFile {
    std::string label;  // e.g. "utf8-lf-80"
    std::string path;
    bool utf8;
    int columns;
};

// A lower limit: writing stops after the first whole line that reaches it, so a file can be longer
// by less than one line.
inline constexpr size_t kBenchFileBytes = size_t(100) << 20;

// The first line starts with this, so a screen can be seen to show it.
inline constexpr const char* kFirstLineMark = "Ligne 000000001";

// Builds the line in CP437 first, where a byte is a column, and converts at the end, so both
// encodings show the same text. The number picks the first word, so neighbouring lines differ.
inline std::string MakeLine(long number, int columns, bool utf8) {
    char head[32];
    std::snprintf(head, sizeof head, "Ligne %09ld ", number);
    std::string line = head;
    static const char* const kWords[] = {"le",    "caf\x82", "du", "matin", "est",  "servi",
                                         "chaud", "sur",     "la", "table", "ronde"};
    for (int w = 0; int(line.size()) < columns - 8; ++w) {
        line += kWords[(number + w) % 11];
        line += ' ';
    }
    // This only pads and never cuts a word: at 80 columns the last word starts at 71 or before and
    // takes at most 6 bytes, giving 77 of the 78. CR LF then makes 80 bytes.
    line.resize(size_t(columns - 2), ' ');
    if (!utf8) return line + "\r\n";
    std::string out;
    for (char c : line) out += c == '\x82' ? std::string("\xC3\xA9") : std::string(1, c);
    return out + "\n";
}

class BenchFiles {
  public:
    BenchFiles() {
        const char* tmp = std::getenv("TMPDIR");
        std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/vx-editor-bench-XXXXXX";
        // On failure dir_ stays empty, which tells the destructor there is nothing to remove, and
        // the file list stays empty too.
        if (::mkdtemp(templ.data()) == nullptr) return;
        dir_ = templ;
        for (int columns : {80, 10000})
            for (bool utf8 : {true, false}) {
                BenchFile file{
                    std::string(utf8 ? "utf8-lf-" : "cp437-crlf-") + std::to_string(columns),
                    dir_ + "/f" + std::to_string(columns) + (utf8 ? "u" : "c") + ".txt", utf8,
                    columns};
                Write(file);
                files_.push_back(file);
            }
    }
    ~BenchFiles() {
        // The error_code overload reports failure without throwing, as a destructor must not
        // throw.
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }
    const std::vector<BenchFile>& files() const { return files_; }
    const std::string& dir() const { return dir_; }

  private:
    static void Write(const BenchFile& file) {
        std::FILE* out = std::fopen(file.path.c_str(), "wb");
        if (out == nullptr) return;
        size_t written = 0;
        for (long n = 1; written < kBenchFileBytes; ++n) {
            const std::string line = MakeLine(n, file.columns, file.utf8);
            std::fwrite(line.data(), 1, line.size(), out);
            written += line.size();
        }
        std::fclose(out);
    }
    std::string dir_;
    std::vector<BenchFile> files_;
};

inline const BenchFiles& Files() {
    static const BenchFiles files;
    return files;
}

}  // namespace vx::bench
