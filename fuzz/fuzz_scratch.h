// A fuzz target's own scratch directory under TMPDIR (or /tmp), made once
// and removed with everything in it when the run ends.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace vx::fuzz {

struct Scratch {
    std::string dir;
    // `name`: the directory's name before its random part.
    explicit Scratch(const std::string& name) {
        const char* tmp = std::getenv("TMPDIR");
        std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name + "-XXXXXX";
        if (::mkdtemp(templ.data()) == nullptr) std::abort();
        dir = templ;
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
};

}  // namespace vx::fuzz
