/*
 * Copies attributes between two open descriptors: it lists the names, then reads each value and
 * sets it on the target. ReadSized fetches both the list and the values. The first failure ends
 * the copy, and attributes set before it stay on the target.
 */
#include "platform/extended_attributes.h"

#include <sys/xattr.h>

#include <cerrno>
#include <string>

namespace vx {
namespace {

// The whole of a list or a value, asked for again while it grows under us.
template <typename Get>
int ReadSized(Get get, std::string& out) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0) return errno;
        out.resize(size_t(size));
        if (size == 0) return 0;
        const ssize_t got = get(out.data(), out.size());
        // The value may have shrunk since its size was asked, so the length is cut to what was
        // read.
        if (got >= 0) {
            out.resize(size_t(got));
            return 0;
        }
        if (errno != ERANGE) return errno;
    }
    return ERANGE;
}

}  // namespace

int CopyExtendedAttributes(int from, int to) {
    std::string names;
    if (const int error = ReadSized(
            [&](char* buffer, size_t size) { return ::flistxattr(from, buffer, size); }, names);
        error != 0)
        return error == ENOTSUP ? 0 : error;
    for (size_t at = 0; at < names.size();) {
        // The list holds names ended by NUL: for "user.a" and "user.b" the offset goes 0, 7, 14.
        const std::string name(names.c_str() + at);
        at += name.size() + 1;
        if (name.empty()) continue;
        std::string value;
        if (const int error = ReadSized(
                [&](char* buffer, size_t size) {
                    return ::fgetxattr(from, name.c_str(), buffer, size);
                },
                value);
            error != 0)
            return error;
        if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) == 0) continue;
        // Kept at once, because the read below may overwrite errno.
        const int error = errno;
        std::string present;
        if (ReadSized([&](char* buffer,
                          size_t size) { return ::fgetxattr(to, name.c_str(), buffer, size); },
                      present) != 0 ||
            present != value)
            return error;
    }
    return 0;
}

}  // namespace vx
