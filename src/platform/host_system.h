// Small host services that DOS programs asked of the system: free space,
// current directory, environment, memory figures, date and time. Texts are
// CP437 on this side; conversions happen here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/path_resolver.h"

namespace vx {

// Bytes available to the user on the file system holding the entry.
std::optional<uint64_t> FreeDiskSpace(const HostPath& path);
// The same for a path the user wrote (an unmapped drive: nullopt).
std::optional<uint64_t> FreeDiskSpace(std::string_view path);

// The current directory as a host path; empty when the system cannot say
// (it was removed).
HostPath CurrentHostDirectory();
// The same as CP437 text ending in '/' (for display and ExpandPath); empty
// when unknown.
std::string CurrentDirectory();
// The mapped drive holding the current directory, if any.
std::optional<char> CurrentDrive();
// Expands a path the user wrote against the current directory.
std::string ExpandFullPath(std::string_view path);
// Changes into a directory the user wrote; false when it is not one or may
// not be entered.
bool ChangeDirectory(std::string_view path);
bool ChangeHostDirectory(const HostPath& path);

// Environment values, converted to CP437 where the host is UTF-8.
std::optional<std::string> GetEnvironment(std::string_view name);
// Sets (or, with an empty value, removes, as DOS SET does) a variable.
bool SetEnvironment(std::string_view name, std::string_view value);
// Every variable as "NAME=value", in the order of the process's environment.
std::vector<std::string> EnvironmentList();
// A variable's bytes as the host holds them (no conversion).
std::optional<std::string> GetHostEnvironment(std::string_view name);
// Removes every variable whose name is `name`, or starts with it when
// `prefix` is set.
struct EnvironmentRemoval {
    bool prefix = false;
};
void RemoveHostEnvironment(std::string_view name, EnvironmentRemoval how = {});

// True when both paths name the same file (device and inode, links followed).
bool SameHostFile(const HostPath& a, const HostPath& b);

struct MemoryFigures {
    uint64_t freeBytes = 0;     // memory the host can still give
    uint64_t largestBlock = 0;  // the most one allocation may get (resource limits)
};
MemoryFigures QueryMemory();

// No core dump for the rest of the process's life (its memory may hold a
// password); programs it starts are not concerned.
void KeepOutOfCoreDumps();

struct LocalDateTime {
    int year = 0, month = 0, day = 0;
    int dayOfWeek = 0;  // 0 = Sunday
    int hour = 0, minute = 0, second = 0, hundredths = 0;
};
LocalDateTime CurrentDateTime();

}  // namespace vx
