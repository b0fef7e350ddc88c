// File streams of the print processor's class library: a file opened by a wide path that reads,
// writes and seeks by byte offsets; what cannot be done raises a stream exception (SysUtils.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace Vcl {

enum TFileMode {
  fmCreate,        // a new, empty file, replacing one of the name; read and write
  fmOpenRead,      // an existing file, read only
  fmOpenReadWrite  // an existing file, read and write
};

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TFileStream {
 public:
  // Raises EFCreateError or EFOpenError 'Cannot create file "<path>": <system message>'.
  TFileStream(const std::wstring& path, TFileMode mode);
  ~TFileStream();
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  // The bytes read or written, fewer at the end of the file or on an error.
  size_t Read(void* buffer, size_t count);
  size_t Write(const void* buffer, size_t count);
  // All of them, or EReadError "Stream read error" / EWriteError "Stream write error".
  void ReadBuffer(void* buffer, size_t count);
  void WriteBuffer(const void* buffer, size_t count);
  int64_t Seek(int64_t offset, TSeekOrigin origin);
  int64_t Position() const;
  void SetPosition(int64_t position) { Seek(position, soBeginning); }
  int64_t Size() const;

 private:
  void Switch(bool writing);

  std::FILE* file_ = nullptr;
  bool writing_ = false;
};

// Whether a file (not a folder) of that name exists.
bool FileExists(const std::wstring& path);

}  // namespace Vcl
