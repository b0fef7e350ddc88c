// A small file system of a test program's own: a tmpfs mounted in a mount namespace that only
// this program sees, and a file that takes every free block of it and gives them back.
#pragma once

#include <string>

namespace SmallDisk {

// Mounts a tmpfs of `megabytes` on `folder`; empty, or why it could not. Before any thread.
std::string Mount(const std::string& folder, int megabytes);
// Takes every free block of the file system of `file`'s folder; the bytes still free.
unsigned long long Fill(const std::string& file);

}  // namespace SmallDisk
