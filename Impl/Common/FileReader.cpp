#include "Common/FileReader.h"

#include "Common/Paths.h"
#include "Platform/kernel/Files.h"

namespace Common {

CFileReader::~CFileReader() { Close(); }

int CFileReader::Open(const wchar_t* path) {
  std::lock_guard<std::mutex> guard(lock_);
  CloseLocked();
  if (!path) return 0;
  const int size = static_cast<int>(GetFileLength(GetShortPath(path).c_str()));
  if (size > 0) file_ = _wfopen(path, L"rb");
  return size;
}

int CFileReader::Read(void* buffer, int length, int offset) {
  std::lock_guard<std::mutex> guard(lock_);
  if (!file_ || !buffer || length < 1) return 0;
  if (offset >= 0 && fseek(file_, offset, SEEK_SET) != 0) return 0;
  return static_cast<int>(fread(buffer, 1, static_cast<size_t>(length), file_));
}

void CFileReader::Close() {
  std::lock_guard<std::mutex> guard(lock_);
  CloseLocked();
}

void CFileReader::CloseLocked() {
  if (file_) fclose(file_);
  file_ = nullptr;
}

CFileWriter::~CFileWriter() { Close(); }

int CFileWriter::Open(const wchar_t* path) { return OpenMode(path, L"wb+"); }

int CFileWriter::OpenNew(const wchar_t* path) { return OpenMode(path, L"wb+x"); }

int CFileWriter::OpenMode(const wchar_t* path, const wchar_t* mode) {
  std::lock_guard<std::mutex> guard(lock_);
  CloseLocked();
  if (!path) return -1;
  file_ = _wfopen(path, mode);
  return file_ ? 0 : -1;
}

int CFileWriter::Write(const void* data, int length, int offset) {
  std::lock_guard<std::mutex> guard(lock_);
  if (!file_ || !data || length <= 0) return 0;
  if (offset >= 0 && fseek(file_, offset, SEEK_SET) != 0) return 0;
  if (fwrite(data, 1, static_cast<size_t>(length), file_) != static_cast<size_t>(length)) return 0;
  return fflush(file_) == 0 ? length : 0;
}

bool CFileWriter::Close() {
  std::lock_guard<std::mutex> guard(lock_);
  return CloseLocked();
}

bool CFileWriter::CloseLocked() {
  if (!file_) return false;
  const bool kept = fclose(file_) == 0;
  file_ = nullptr;
  return kept;
}

}  // namespace Common
