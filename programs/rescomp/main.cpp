// velkorix-res: compiles the message catalogue source into the resource file
// and appends that block to an executable.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "catalogue/catalogue_source.h"
#include "catalogue/executable_image.h"
#include "catalogue/message_catalogue.h"
#include "catalogue/resource_file.h"
#include "platform/cp437.h"
#include "platform/text_file.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: velkorix-res compile OUTPUT.RES SOURCE...\n"
    "       velkorix-res append BLOCK.RES EXECUTABLE\n"
    "       velkorix-res show FILE\n"
    "compile: the catalogue source (UTF-8) into the resource file (code page 437)\n"
    "append:  puts the resource file's block at the end of EXECUTABLE, in place of\n"
    "         any earlier one\n"
    "show:    lists the texts of a resource file or of an executable's block\n";

// Returns the exit status, so that a caller can report and leave in one statement.
int Fail(const std::string& message) {
    std::cerr << "velkorix-res: " << message << "\n";
    return 1;
}

// `error` is an errno value, as strerror expects.
std::string CannotRead(const std::string& path, int error) {
    return "cannot read " + path + ": " + std::strerror(error);
}

// Writes through a temporary file beside `path` and a rename, so that a
// failed write never leaves a cut file, and a running program keeps its image.
bool Replace(const std::string& path, const std::string& bytes, std::string& error) {
    const fs::path target(path);
    const fs::path temporary = target.string() + ".vxres-tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Closed before the test because buffered bytes may reach the disk only here; a full disk
        // would otherwise go unnoticed and the rename would install a cut file.
        out.close();
        if (!out) {
            error = "cannot write " + temporary.string();
            fs::remove(temporary);
            return false;
        }
    }
    std::error_code code;
    // The temporary file is created with default permissions. Copying the target's mode keeps an
    // executable runnable after the rename; a target that does not exist yet leaves the defaults.
    const auto status = fs::status(target, code);
    if (!code && fs::exists(status)) fs::permissions(temporary, status.permissions(), code);
    fs::rename(temporary, target, code);
    if (code) {
        error = "cannot replace " + path + ": " + code.message();
        fs::remove(temporary);
        return false;
    }
    return true;
}

// All sources are parsed into one catalogue, and the output is written only after the last one
// succeeds. An error in any source therefore leaves an earlier output file as it was.
int Compile(const std::string& output, const std::vector<std::string>& sources) {
    vx::CatalogueSource catalogue;
    for (const std::string& source : sources) {
        const vx::FileBytesRead text = vx::ReadFileBytes(vx::HostPath(source));
        if (!text.Ok()) return Fail(CannotRead(source, text.error));
        vx::ParseCatalogueSource(text.bytes, source, catalogue);
        if (!catalogue.error.empty()) return Fail(catalogue.error);
    }
    const vx::ResourceWriteResult resource = vx::WriteCatalogueResource(catalogue.texts);
    if (!resource.error.empty()) return Fail(resource.error);
    std::string error;
    return Replace(output, resource.bytes, error) ? 0 : Fail(error);
}

// Both files are read and checked in full before anything is written, so a refused block or image
// leaves the executable untouched.
int Append(const std::string& blockPath, const std::string& executable) {
    const vx::FileBytesRead blockRead = vx::ReadFileBytes(vx::HostPath(blockPath));
    if (!blockRead.Ok()) return Fail(CannotRead(blockPath, blockRead.error));
    const std::string& block = blockRead.bytes;
    const vx::CatalogueLoad check = vx::ParseCatalogueResource(block);
    if (!check.catalogue) return Fail(blockPath + ": " + check.error);
    // The same walk finds the block's own length (a .RES file has it at 0).
    const vx::ResourceBlockSearch own = FindResourceBlock(vx::MemoryByteSource(block));
    // The block must start at the first byte. A file that carries its block further in, such as an
    // executable that already had one appended, is refused here even though its catalogue may
    // load.
    if (own.blockOffset != 0u) return Fail(blockPath + ": not a resource file");
    const vx::FileBytesRead imageRead = vx::ReadFileBytes(vx::HostPath(executable));
    if (!imageRead.Ok()) return Fail(CannotRead(executable, imageRead.error));
    const std::string& image = imageRead.bytes;
    std::string error;
    const vx::ResourceBlockSearch search = FindResourceBlock(vx::MemoryByteSource(image));
    // Without a known place to append, the image is left alone, since cutting at a guess could
    // drop bytes that belong to it.
    if (!search.appendAt) return Fail(executable + ": " + search.error + "; not cutting it off");
    // Everything in the image from appendAt on is dropped, and only blockSize bytes of the block
    // file are taken. With appendAt 4000 in an image of 5000 bytes and a block of 600, the result
    // is 4600 bytes long.
    const std::string result =
        image.substr(0, size_t(*search.appendAt)) + block.substr(0, size_t(own.blockSize));
    return Replace(executable, result, error) ? 0 : Fail(error);
}

// Turns a CP437 text into printable UTF-8: quotes and backslashes get a backslash, control codes
// become \x and two hex digits, and the rest is converted by way of Unicode.
std::string SourceForm(const std::string& cp437) {
    std::string out;
    for (const char c : cp437) {
        // Unsigned, because where char is signed the bytes from 0x80 up would be negative and pass
        // the control code test below.
        const uint8_t code = uint8_t(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (code < 0x20 || code == 0x7F) {
            const char* digits = "0123456789ABCDEF";
            out += "\\x";
            // High digit first: 0x1B gives 1 and then 11, written as \x1B.
            out += digits[code >> 4];
            out += digits[code & 15];
        } else {
            vx::AppendUtf8(out, vx::Cp437ToUnicode(code));
        }
    }
    return out;
}

int Show(const std::string& path) {
    const vx::CatalogueLoad load = vx::LoadCatalogueFile(path);
    if (!load.catalogue) return Fail(path + ": " + load.error);
    // The counter is wider than the 16-bit key on purpose: a uint16_t would wrap from 0xFFFF to 0
    // and the loop would never end.
    for (uint32_t key = 0; key <= 0xFFFF; ++key) {
        const std::string text = load.catalogue->Text(uint16_t(key));
        // An empty text is taken as no entry, so unused keys print nothing.
        if (!text.empty()) std::cout << key << " \"" << SourceForm(text) << "\"\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Compile needs an output and at least one source; with fewer words it falls through to the
    // usage text.
    if (args.size() >= 3 && args[0] == "compile")
        return Compile(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
    if (args.size() == 3 && args[0] == "append") return Append(args[1], args[2]);
    if (args.size() == 2 && args[0] == "show") return Show(args[1]);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    // A wrong command line exits with 2 and the usage on stderr, distinct from the 1 of a command
    // that failed.
    std::cerr << kUsage;
    return 2;
}
