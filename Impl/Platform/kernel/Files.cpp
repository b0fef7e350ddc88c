#include "Platform/kernel/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Handles.h"
#include "Platform/kernel/LastError.h"

namespace Platform {
namespace {

const mode_t kFileMode = 0600;
const mode_t kFolderMode = 0700;

std::string Narrow(LPCWSTR path) { return WideToUtf8(path); }

bool Fail() {
  SetLastErrorFromErrno(errno);
  return false;
}

// fsync of the file (or folder) at the path.
bool SyncPath(const std::string& path, int flags) {
  const int fd = open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0;
  close(fd);
  return synced;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

wchar_t LowerAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; }

bool Matches(const wchar_t* pattern, const wchar_t* name) {
  if (*pattern == 0) return *name == 0;
  if (*pattern == L'*') return Matches(pattern + 1, name) || (*name && Matches(pattern, name + 1));
  if (*name == 0) return false;
  if (*pattern != L'?' && LowerAscii(*pattern) != LowerAscii(*name)) return false;
  return Matches(pattern + 1, name + 1);
}

bool MatchesWindows(const std::wstring& pattern, const std::wstring& name) {
  if (Matches(pattern.c_str(), name.c_str())) return true;
  // Windows lets "x.*" match a name without any dot too.
  const size_t n = pattern.size();
  return n >= 2 && pattern.compare(n - 2, 2, L".*") == 0 && Matches(pattern.substr(0, n - 2).c_str(), name.c_str());
}

FILETIME ToFileTime(const timespec& t) {
  const uint64_t ticks = (static_cast<uint64_t>(t.tv_sec) + 11644473600ull) * 10000000ull + t.tv_nsec / 100;
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

DWORD AttributesOf(const struct stat& st, bool link) {
  DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
  if (!(st.st_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
  if (link) attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
  return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

// stat of the path, telling whether the path itself is a symbolic link.
bool StatPath(const std::string& path, struct stat* st, bool* link) {
  struct stat own;
  if (lstat(path.c_str(), &own) != 0) return false;
  *link = S_ISLNK(own.st_mode);
  if (!*link) {
    *st = own;
    return true;
  }
  if (stat(path.c_str(), st) != 0) *st = own;  // a dangling link is listed as itself
  return true;
}

class FindObject : public KernelObject {
 public:
  std::string folder;
  std::vector<std::wstring> names;
  size_t next = 0;
};

// Fills `data` with the next entry whose stat still works; false at the end.
bool NextEntry(FindObject& find, LPWIN32_FIND_DATAW data) {
  while (find.next < find.names.size()) {
    const std::wstring& name = find.names[find.next++];
    struct stat st;
    bool link = false;
    if (!StatPath(find.folder + WideToUtf8(name), &st, &link)) continue;
    memset(data, 0, sizeof *data);
    data->dwFileAttributes = AttributesOf(st, link);
    data->ftCreationTime = ToFileTime(st.st_ctim);
    data->ftLastAccessTime = ToFileTime(st.st_atim);
    data->ftLastWriteTime = ToFileTime(st.st_mtim);
    const uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size);
    wcsncpy(data->cFileName, name.c_str(), MAX_PATH - 1);
    return true;
  }
  SetLastError(ERROR_NO_MORE_FILES);
  return false;
}

int OpenFlags(const std::string& mode) {
  const bool plus = mode.find('+') != std::string::npos;
  switch (mode.empty() ? 0 : mode[0]) {
    case 'r':
      return plus ? O_RDWR : O_RDONLY;
    case 'w':  // "x" (C11): only a file that does not exist yet
      return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC | (mode.find('x') != std::string::npos ? O_EXCL : 0);
    case 'a':
      return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default:
      return -1;
  }
}

}  // namespace
}  // namespace Platform

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES) {
  if (!path || !*path) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  return mkdir(Platform::Narrow(path).c_str(), Platform::kFolderMode) == 0 || Platform::Fail();
}

BOOL RemoveDirectoryW(LPCWSTR path) {
  if (!path) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  return rmdir(Platform::Narrow(path).c_str()) == 0 || Platform::Fail();
}

BOOL DeleteFileW(LPCWSTR path) {
  if (!path) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  const std::string narrow = Platform::Narrow(path);
  struct stat st;
  if (lstat(narrow.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return SetLastError(ERROR_ACCESS_DENIED), FALSE;
  return unlink(narrow.c_str()) == 0 || Platform::Fail();
}

BOOL CopyFileW(LPCWSTR source, LPCWSTR destination, BOOL failIfExists) {
  return CopyFileExW(source, destination, nullptr, nullptr, nullptr, failIfExists ? COPY_FILE_FAIL_IF_EXISTS : 0);
}

BOOL CopyFileExW(LPCWSTR source, LPCWSTR destination, LPPROGRESS_ROUTINE progress, LPVOID data, BOOL* cancel,
                 DWORD flags) {
  if (!source || !destination) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  const std::string from = Platform::Narrow(source);
  const std::string to = Platform::Narrow(destination);
  if ((flags & COPY_FILE_FAIL_IF_EXISTS) && access(to.c_str(), F_OK) == 0)
    return SetLastError(ERROR_FILE_EXISTS), FALSE;
  int in = open(from.c_str(), O_RDONLY);
  if (in < 0) return Platform::Fail();
  struct stat st;
  if (fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(in);
    return SetLastError(ERROR_ACCESS_DENIED), FALSE;
  }
  const std::string staging = to + ".copy-" + std::to_string(getpid());
  int out = open(staging.c_str(), O_WRONLY | O_CREAT | O_TRUNC, Platform::kFileMode);
  if (out < 0) {
    close(in);
    return Platform::Fail();
  }
  std::vector<char> chunk(1 << 16);
  LONGLONG copied = 0;
  DWORD failure = 0;
  while (!failure) {
    ssize_t n = read(in, chunk.data(), chunk.size());
    if (n == 0) break;
    if (n < 0 || write(out, chunk.data(), static_cast<size_t>(n)) != n) {
      failure = Platform::ErrorFromErrno(errno);
      break;
    }
    copied += n;
    DWORD answer = progress ? progress(st.st_size, copied, st.st_size, copied, 1, CALLBACK_CHUNK_FINISHED,
                                       nullptr, nullptr, data)
                            : PROGRESS_CONTINUE;
    if (answer == PROGRESS_CANCEL || answer == PROGRESS_STOP || (cancel && *cancel)) failure = ERROR_REQUEST_ABORTED;
    if (answer == PROGRESS_QUIET) progress = nullptr;
  }
  close(in);
  if (close(out) != 0 && !failure) failure = Platform::ErrorFromErrno(errno);
  // With COPY_FILE_FAIL_IF_EXISTS, link() refuses to replace a file that appeared meanwhile.
  if (!failure) {
    const bool placed = (flags & COPY_FILE_FAIL_IF_EXISTS) ? link(staging.c_str(), to.c_str()) == 0
                                                           : rename(staging.c_str(), to.c_str()) == 0;
    if (!placed) failure = errno == EEXIST ? ERROR_FILE_EXISTS : Platform::ErrorFromErrno(errno);
  }
  unlink(staging.c_str());
  if (failure) return SetLastError(failure), FALSE;
  return TRUE;
}

BOOL MoveFileExW(LPCWSTR existing, LPCWSTR destination, DWORD flags) {
  if (!existing || !destination) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  const std::string from = Platform::Narrow(existing);
  const std::string to = Platform::Narrow(destination);
  if ((flags & MOVEFILE_WRITE_THROUGH) && !Platform::SyncPath(from, O_RDONLY)) return Platform::Fail();
  const bool moved = (flags & MOVEFILE_REPLACE_EXISTING) ? rename(from.c_str(), to.c_str()) == 0
                                                         // Without replacing: link() refuses an
                                                         // existing destination atomically.
                                                         : link(from.c_str(), to.c_str()) == 0;
  if (!moved && errno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED)) {
    const DWORD copyFlags = (flags & MOVEFILE_REPLACE_EXISTING) ? 0 : COPY_FILE_FAIL_IF_EXISTS;
    if (!CopyFileExW(existing, destination, nullptr, nullptr, nullptr, copyFlags)) return FALSE;
    unlink(from.c_str());
    return TRUE;
  }
  if (!moved && errno == EEXIST && !(flags & MOVEFILE_REPLACE_EXISTING)) return SetLastError(ERROR_ALREADY_EXISTS), FALSE;
  if (!moved) return Platform::Fail();
  if (!(flags & MOVEFILE_REPLACE_EXISTING)) unlink(from.c_str());
  const bool durable = !(flags & MOVEFILE_WRITE_THROUGH) || Platform::SyncPath(Platform::FolderOf(to), O_DIRECTORY);
  if (!durable) return Platform::Fail();
  return TRUE;
}

DWORD GetFileAttributesW(LPCWSTR path) {
  struct stat st;
  bool link = false;
  if (!path || !Platform::StatPath(Platform::Narrow(path), &st, &link)) {
    Platform::SetLastErrorFromErrno(path ? errno : ENOENT);
    return INVALID_FILE_ATTRIBUTES;
  }
  return Platform::AttributesOf(st, link);
}

DWORD GetShortPathNameW(LPCWSTR longPath, LPWSTR shortPath, DWORD size) {
  if (GetFileAttributesW(longPath) == INVALID_FILE_ATTRIBUTES) return 0;
  const size_t length = wcslen(longPath);
  if (!shortPath || size <= length) return static_cast<DWORD>(length + 1);
  if (shortPath != longPath) wmemmove(shortPath, longPath, length + 1);
  return static_cast<DWORD>(length);
}

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
  if (!pattern || !data) return SetLastError(ERROR_INVALID_PARAMETER), INVALID_HANDLE_VALUE;
  const std::wstring text(pattern);
  const size_t slash = text.rfind(L'/');
  const std::wstring folder = slash == std::wstring::npos ? L"./" : text.substr(0, slash + 1);
  const std::wstring wanted = slash == std::wstring::npos ? text : text.substr(slash + 1);
  auto find = std::make_shared<Platform::FindObject>();
  find->folder = Platform::WideToUtf8(folder);
  DIR* dir = opendir(find->folder.c_str());
  if (!dir) {
    Platform::SetLastErrorFromErrno(errno);
    return INVALID_HANDLE_VALUE;
  }
  while (dirent* entry = readdir(dir)) {
    std::wstring name = Platform::Utf8ToWide(entry->d_name);
    if (Platform::MatchesWindows(wanted, name)) find->names.push_back(name);
  }
  closedir(dir);
  if (!Platform::NextEntry(*find, data)) return SetLastError(ERROR_FILE_NOT_FOUND), INVALID_HANDLE_VALUE;
  return Platform::RegisterHandle(find);
}

BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data) {
  auto object = Platform::LookupHandleAs<Platform::FindObject>(find);
  if (!object || !data) return SetLastError(ERROR_INVALID_HANDLE), FALSE;
  return Platform::NextEntry(*object, data) ? TRUE : FALSE;
}

BOOL FindClose(HANDLE find) {
  if (!Platform::LookupHandleAs<Platform::FindObject>(find)) return SetLastError(ERROR_INVALID_HANDLE), FALSE;
  return CloseHandle(find);
}

FILE* _wfopen(const wchar_t* path, const wchar_t* mode) {
  if (!path || !mode) {
    errno = EINVAL;
    return nullptr;
  }
  const std::string narrowMode = Platform::WideToUtf8(mode);
  const int flags = Platform::OpenFlags(narrowMode);
  if (flags < 0) {
    errno = EINVAL;
    return nullptr;
  }
  int fd = open(Platform::Narrow(path).c_str(), flags | O_CLOEXEC, Platform::kFileMode);
  if (fd < 0) return nullptr;
  FILE* stream = fdopen(fd, narrowMode.c_str());
  if (!stream) close(fd);
  return stream;
}

int _fileno(FILE* stream) { return stream ? fileno(stream) : -1; }

int _chsize_s(int fd, int64_t size) {
  if (fd < 0 || size < 0) return EINVAL;
  struct stat st {};
  if (fstat(fd, &st) != 0) return errno;
  if (size <= st.st_size) return ftruncate(fd, static_cast<off_t>(size)) == 0 ? 0 : errno;
  // posix_fallocate returns the error itself.
  return posix_fallocate(fd, st.st_size, static_cast<off_t>(size - st.st_size));
}

int _commit(int fd) { return fdatasync(fd); }
