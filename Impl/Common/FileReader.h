// Byte files with positioned access. An offset of -1 reads or writes at the current position.
// Each object's opens, reads, writes and closes take a lock of the object, so threads may share it.
#pragma once

#include <cstdio>
#include <mutex>

namespace Common {

class CFileReader {
 public:
  CFileReader() = default;
  virtual ~CFileReader();
  CFileReader(const CFileReader&) = delete;
  CFileReader& operator=(const CFileReader&) = delete;

  // The file's size (32-bit); the file is opened only when it is above 0 (0: missing or empty).
  int Open(const wchar_t* path);
  int Read(void* buffer, int length, int offset);
  void Close();

 private:
  void CloseLocked();

  std::mutex lock_;
  FILE* file_ = nullptr;
};

class CFileWriter {
 public:
  CFileWriter() = default;
  virtual ~CFileWriter();
  CFileWriter(const CFileWriter&) = delete;
  CFileWriter& operator=(const CFileWriter&) = delete;

  // Creates or truncates the file for reading and writing: 0, or -1 on failure.
  int Open(const wchar_t* path);
  // The same for a file that does not exist yet: -1 when it does (nothing else is touched).
  int OpenNew(const wchar_t* path);
  // length when all bytes reached the file, else 0: each write is handed on at once, so a disk
  // that takes no more is seen at the write that failed.
  int Write(const void* data, int length, int offset);
  // False when what was written could not be kept (or nothing was open).
  bool Close();

 private:
  int OpenMode(const wchar_t* path, const wchar_t* mode);
  bool CloseLocked();

  std::mutex lock_;
  FILE* file_ = nullptr;
};

}  // namespace Common
