// Makes the file a receiving file client writes into stop taking bytes, as a disk or folder that
// turned read-only does: the descriptor it holds is made to refer to a read-only opening of the
// same file, so each later write fails. For the tests and for the second client they drive.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace ChatTest {

// True when the receiving side of transfer `fileId` had its file open and now cannot write it.
inline bool JamReceivedFile(int fileId) {
  const std::string mark = "/recv-" + std::to_string(fileId) + "-";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    std::error_code readError;
    const std::string target = std::filesystem::read_symlink(entry.path(), readError).string();
    if (readError || target.find(mark) == std::string::npos) continue;
    const int fd = std::stoi(entry.path().filename().string());
    const int readOnly = open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (readOnly < 0) return false;
    const bool jammed = dup3(readOnly, fd, O_CLOEXEC) == fd;
    close(readOnly);
    return jammed;
  }
  return false;
}

}  // namespace ChatTest
