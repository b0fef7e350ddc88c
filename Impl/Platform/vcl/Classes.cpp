#include "Platform/vcl/Classes.h"

#include <sys/stat.h>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Files.h"
#include "Platform/kernel/LastError.h"
#include "Platform/vcl/SysUtils.h"

namespace Vcl {

TFileStream::TFileStream(const std::wstring& path, TFileMode mode) {
  const wchar_t* how = mode == fmCreate ? L"wb+" : mode == fmOpenRead ? L"rb" : L"rb+";
  file_ = _wfopen(path.c_str(), how);
  if (file_) return;
  const std::wstring reason = SysErrorMessage(Platform::ErrorFromErrno(errno));
  if (mode == fmCreate) throw EFCreateError(L"Cannot create file \"" + path + L"\": " + reason);
  throw EFOpenError(L"Cannot open file \"" + path + L"\": " + reason);
}

TFileStream::~TFileStream() {
  if (file_) std::fclose(file_);
}

// The C library asks for a seek between a read and a write on one stream.
void TFileStream::Switch(bool writing) {
  if (writing != writing_) std::fseek(file_, 0, SEEK_CUR);
  writing_ = writing;
}

size_t TFileStream::Read(void* buffer, size_t count) {
  Switch(false);
  return count ? std::fread(buffer, 1, count, file_) : 0;
}

size_t TFileStream::Write(const void* buffer, size_t count) {
  Switch(true);
  return count ? std::fwrite(buffer, 1, count, file_) : 0;
}

void TFileStream::ReadBuffer(void* buffer, size_t count) {
  if (Read(buffer, count) != count) throw EReadError(L"Stream read error");
}

void TFileStream::WriteBuffer(const void* buffer, size_t count) {
  if (Write(buffer, count) != count || std::ferror(file_)) throw EWriteError(L"Stream write error");
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  const int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
  if (fseeko(file_, static_cast<off_t>(offset), whence) != 0) throw EStreamError(L"Stream seek error");
  return Position();
}

int64_t TFileStream::Position() const { return static_cast<int64_t>(ftello(file_)); }

int64_t TFileStream::Size() const {
  std::fflush(file_);
  struct stat st {};
  if (fstat(fileno(file_), &st) != 0) return 0;
  return static_cast<int64_t>(st.st_size);
}

bool FileExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace Vcl
