// The calls through which the platform opens, creates and removes files.
// A harness that lets random input drive the shell (random typing reaches
// Save as with "/etc/passwd", and CI runs as root) fences them inside one
// directory; the program itself never sets a fence, and then each call is
// the POSIX one.
#pragma once

#include <dirent.h>
#include <sys/types.h>

#include <string>

namespace vx {

// `root`: an absolute directory; empty lifts the fence.
void SetPathFence(std::string root);

// True when no fence is set, or when the path, made absolute against the
// current directory and its "." and ".." taken away, lies inside it.
bool InsideFence(const char* path);

// The POSIX calls, failing with EACCES for a path outside the fence.
int FencedOpen(const char* path, int flags, mode_t mode = 0);
DIR* FencedOpendir(const char* path);
int FencedMkostemp(char* pattern, int flags);
char* FencedMkdtemp(char* pattern);
int FencedUnlink(const char* path);
int FencedRename(const char* from, const char* to);
int FencedLink(const char* from, const char* to);
int FencedMkdir(const char* path, mode_t mode);
int FencedChmod(const char* path, mode_t mode);

}  // namespace vx
