/*
 * Writes one-line records to the system log or to an append-only file, and supplies the user,
 * terminal and time that a record names. Whether file_ holds a valid descriptor decides the
 * target, so a RunLog without a file always means syslog. OpenFile therefore returns a log only
 * after every test on the descriptor has passed.
 */
#include "platform/run_log.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/child_process.h"
#include "platform/path_fence.h"

namespace vx {

RunLog RunLog::SystemLog() {
    // openlog is called once per process, however many RunLog objects are made.
    static bool opened = false;
    if (!opened) openlog("velkorix", LOG_PID, LOG_USER);
    opened = true;
    return RunLog();
}

std::optional<RunLog> RunLog::OpenFile(const HostPath& path, std::string* reason) {
    const auto fail = [&](const std::string& why) -> std::optional<RunLog> {
        if (reason) *reason = why;
        return std::nullopt;
    };
    const int fd = FencedOpen(
        path.c_str(),
        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == ELOOP) return fail("it is a symbolic link");
        // A FIFO nobody reads.
        if (errno == ENXIO) return fail("it is not a regular file");
        return fail(std::strerror(errno));
    }
    RunLog log;
    // Handed over before the tests, so each failing return below closes the descriptor.
    log.file_ = UniqueFd(fd);
    log.path_ = path;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return fail("it is not a regular file");
    if (st.st_uid != ::geteuid()) return fail("it belongs to another user");
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return fail("others may write it");
    return log;
}

bool RunLog::Write(std::string_view line, std::string* reason) {
    if (!file_.Valid()) {
        // The line is passed as an argument, not as the format, so a percent sign in it is printed
        // as it stands. The precision is needed because a string_view need not end in a null.
        syslog(LOG_INFO, "%.*s", int(line.size()), line.data());
        return true;
    }
    // One write: lines of shells sharing the file never interleave.
    const std::string record = std::string(line) + "\n";
    ssize_t written;
    do {
        written = ::write(file_.Get(), record.data(), record.size());
    } while (written < 0 && errno == EINTR);
    if (written == ssize_t(record.size())) return true;
    // A short write is reported, not continued: a second write could land after another shell's
    // line.
    if (reason) *reason = written < 0 ? std::strerror(errno) : "only part of the line was written";
    return false;
}

std::string RunLogUser() {
    const uid_t uid = ::getuid();
    std::string buffer(16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return found->pw_name;
    // Used when the user has no entry or the lookup fails, for example "uid:1000".
    return "uid:" + std::to_string(uid);
}

std::string RunLogTerminal() {
    const int fd = ControllingTerminalFd();
    char name[256];
    if (fd < 0 || ttyname_r(fd, name, sizeof name) != 0) return "-";
    return name;
}

std::string RunLogTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The text takes 20 characters and a null, so 32 are enough.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace vx
