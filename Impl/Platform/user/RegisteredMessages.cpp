// Registered message numbers are the same in every process of the user: the names and numbers
// live in one file of the runtime folder, changed under an exclusive lock.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>
#include <string>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/kernel/LastError.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/WindowTable.h"

namespace {

constexpr UINT kFirstRegistered = 0xC000;
constexpr UINT kLastRegistered = 0xFFFF;

std::string ReadAll(int fd) {
  std::string contents;
  char buffer[4096];
  lseek(fd, 0, SEEK_SET);
  for (ssize_t got; (got = read(fd, buffer, sizeof(buffer))) > 0;) contents.append(buffer, static_cast<size_t>(got));
  return contents;
}

// The number of `name` in the user's registry file, added when new; 0 on failure.
UINT LookUpOrAdd(const std::string& name) {
  const std::string path = Platform::RuntimeFolder() + "window-messages";
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    Platform::SetLastErrorFromErrno(errno);
    return 0;
  }
  flock(fd, LOCK_EX);
  std::istringstream lines(ReadAll(fd));
  UINT number = 0, count = 0;
  std::string line;
  while (std::getline(lines, line)) {
    ++count;
    const size_t space = line.find(' ');
    if (space != std::string::npos && line.compare(space + 1, std::string::npos, name) == 0) {
      number = static_cast<UINT>(strtoul(line.c_str(), nullptr, 10));
      if (number) break;
    }
  }
  if (!number && kFirstRegistered + count <= kLastRegistered) {
    const std::string entry = std::to_string(kFirstRegistered + count) + " " + name + "\n";
    lseek(fd, 0, SEEK_END);
    if (write(fd, entry.data(), entry.size()) == static_cast<ssize_t>(entry.size())) number = kFirstRegistered + count;
  }
  flock(fd, LOCK_UN);
  close(fd);
  if (!number) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return number;
}

}  // namespace

UINT RegisterWindowMessageW(LPCWSTR name) {
  const std::string key = name ? Platform::WideToUtf8(Platform::user::FoldName(name)) : std::string();
  if (key.empty() || key.find('\n') != std::string::npos) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  static std::mutex lock;
  static std::map<std::string, UINT> known;
  std::lock_guard<std::mutex> guard(lock);
  auto it = known.find(key);
  if (it != known.end()) return it->second;
  const UINT number = LookUpOrAdd(key);
  if (number) known.emplace(key, number);
  return number;
}
