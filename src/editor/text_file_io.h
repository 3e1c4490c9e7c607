// Loading a file into a text store and saving a store to a file, both
// streaming: the file is read in large pieces straight into the leaves,
// and written leaf by leaf through the crash-safe save, never as a second
// copy of the whole text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "editor/text_codec.h"
#include "editor/text_store.h"
#include "platform/atomic_file.h"
#include "platform/path_resolver.h"

namespace vx {

struct TextLoad {
    // errno: ENOENT when there is no such file (the store stays empty),
    // EISDIR or EINVAL for what is not a regular file, EFBIG when the file
    // is larger than the limit (before anything is read) or its text
    // would exceed the limit, ENOMEM when the host has no memory for it, or
    // the read's own failure.
    int error = 0;
    FileFormat format;
    // The file as it was opened, to tell later whether it changed.
    std::optional<FileIdentity> identity;
    // The first character CP437 lacks, as "U+266A"; empty when none.
    std::string firstLacking;
    bool Ok() const { return error == 0; }
};

// Replaces the store's text by the file's; on failure the store is empty.
TextLoad LoadTextFile(const HostPath& path, TextStore& store, TextPos limit);

// The same load, a piece at a time, so that a screen can be shown before a
// large file is read to its end. The store holds the text read so far (a
// restart, when a late byte settles the encoding or the line ends, empties
// it and reads again from the start).
// How much one step of a load reads: pieces of the file until either
// figure is reached (line breaks as well as bytes, so that a file of short
// lines does not read millions of lines for a screen).
struct LoadStep {
    size_t bytes = SIZE_MAX;
    int64_t lineBreaks = INT64_MAX;
};

class TextLoader {
  public:
    // Opens the file and fills `store` with the first step of it (or all of
    // it). `store` must outlive the loader.
    TextLoader(const HostPath& path, TextStore& store, TextPos limit, const LoadStep& first);
    ~TextLoader();
    TextLoader(const TextLoader&) = delete;
    TextLoader& operator=(const TextLoader&) = delete;

    bool done() const { return done_; }
    // Reads about one more step; done() at the end or on failure.
    void step(const LoadStep& more);
    // Reads to the end.
    void finish();
    // Meaningful once done(); on failure the store is empty.
    const TextLoad& result() const { return result_; }

  private:
    struct State;
    void fail(int error);

    TextStore& store_;
    TextPos limit_;
    std::unique_ptr<State> state_;
    TextLoad result_;
    std::optional<FileIdentity> identity_;
    bool done_ = false;
};

// The text's bytes in `format`; an Ascii text in the host's charset.
ByteProducer EncodedText(const TextStore& store, const FileFormat& format);

// Writes the text in `format`; an Ascii text is written in the host's charset.
SaveResult SaveTextFile(const HostPath& path, const TextStore& store, const FileFormat& format,
                        const SaveOptions& options = {});

}  // namespace vx
