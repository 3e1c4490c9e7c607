// A command line of several arguments, each any bytes (NUL separates them in
// the input): the login options are taken from its front, and the parser
// must classify every other one and keep its results within their
// documented shapes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_charset.h"
#include "shell/command_line.h"
#include "shell/login_start.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> host = {"velkorix"};
    for (size_t start = 0; start <= bytes.size() && host.size() < 64;) {
        const size_t end = std::min(bytes.find('\0', start), bytes.size());
        host.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    // What is left is argv[0] and a tail of the arguments, untouched.
    const vx::LoginOptions login = vx::TakeLoginOptions(host);
    if (login.rest.empty() || login.rest.front() != host.front()) std::abort();
    if (!std::equal(login.rest.begin() + 1, login.rest.end(),
                    host.end() - long(login.rest.size() - 1)))
        std::abort();
    if (login.command && !login.error.empty()) std::abort();

    std::vector<const char*> argv;
    for (const std::string& argument : host) argv.push_back(argument.c_str());

    vx::SetActiveHostCharset(vx::HostCharset::Utf8);
    const vx::HostArguments converted = vx::ArgumentsFromHost(int(argv.size()), argv.data());
    if (converted.arguments.size() + converted.unconvertible.size() != host.size() - 1)
        std::abort();

    // The finder gives back what it was asked for: the parser never cuts it.
    const vx::CommandLine line = vx::ParseCommandLine(
        converted.arguments, [](std::string_view file) { return std::string(file); });
    if (line.shellOption.size() > vx::kShellOptionLength) std::abort();
    if (!line.shellOption.empty() && line.shellOption.front() != ' ') std::abort();
    if (!line.swapDirectory.empty() && line.swapDirectory.back() != '/' &&
        line.swapDirectory.back() != '\\')
        std::abort();
    return 0;
}
