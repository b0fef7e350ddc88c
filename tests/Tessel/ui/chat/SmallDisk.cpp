#include "SmallDisk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace SmallDisk {

std::string Mount(const std::string& folder, int megabytes) {
  const std::string options = "size=" + std::to_string(megabytes) + "m,mode=0700";
  // Private: what this program mounts stays out of the namespace it came from.
  if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    return std::string("no mount namespace here: ") + std::strerror(errno);
  }
  return std::string();
}

unsigned long long Fill(const std::string& file) {
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return ~0ull;
  const std::vector<char> block(1 << 16, 'x');
  for (size_t size = block.size(); size >= 512; size /= 2) {
    while (write(fd, block.data(), size) > 0) {
    }
  }
  close(fd);
  struct statvfs fs {};
  statvfs(file.c_str(), &fs);
  return static_cast<unsigned long long>(fs.f_bavail) * fs.f_bsize;
}

}  // namespace SmallDisk
