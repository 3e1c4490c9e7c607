// Extended attributes (ACLs among them) carried from one open file to another.
#pragma once

namespace vx {

// Copies every attribute of `from` to `to`; 0, or the errno of the first
// one that could not be set (a file system without attributes has none to
// copy). An attribute `to` already holds with the same value counts as copied.
int CopyExtendedAttributes(int from, int to);

}  // namespace vx
