#include "Platform/registry/Hive.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/LastError.h"

namespace Platform {
namespace {

// Creates every missing folder of the file's path, private to the user.
int MakeParents(const std::string& file) {
  for (size_t slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1)) {
    if (mkdir(file.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST) return errno;
  }
  return 0;
}

bool ReadAll(const std::string& file, std::string* text) {
  int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char chunk[8192];
  ssize_t n;
  while ((n = read(fd, chunk, sizeof chunk)) > 0) text->append(chunk, static_cast<size_t>(n));
  close(fd);
  return n == 0;
}

int WriteAll(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += static_cast<size_t>(n);
  }
  return fsync(fd) == 0 ? 0 : errno;
}

class FileLock {
 public:
  explicit FileLock(const std::string& file) : fd_(open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_ >= 0 && flock(fd_, LOCK_EX) != 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~FileLock() {
    if (fd_ >= 0) close(fd_);  // closing releases the lock
  }
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_;
};

}  // namespace

std::string Hive::FilePath() const { return WideToUtf8(path_()); }

Hive::Stamp Hive::StampOf(const std::string& file) {
  Stamp stamp;
  stamp.file = file;
  struct stat st;
  if (stat(file.c_str(), &st) != 0) return stamp;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = static_cast<unsigned long long>(st.st_size);
  stamp.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return stamp;
}

void Hive::Refresh(const std::string& file) {
  Stamp now = StampOf(file);
  if (now == loaded_) return;
  std::string text;
  loaded_ = now;
  if (ReadAll(file, &text)) {
    keys_ = ReadHiveText(text);
    return;
  }
  keys_ = ReadHiveText(std::string());
  for (const std::wstring& path : standardKeys_) keys_[FoldRegName(path)].path = path;
}

LONG Hive::Save(const std::string& file) {
  const std::string temp = file + ".tmp." + std::to_string(getpid());
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return static_cast<LONG>(ErrorFromErrno(errno));
  int err = WriteAll(fd, WriteHiveText(keys_));
  close(fd);
  if (!err && rename(temp.c_str(), file.c_str()) != 0) err = errno;
  if (err) {
    unlink(temp.c_str());
    loaded_ = Stamp();  // the next operation reloads what the file really holds
    return static_cast<LONG>(ErrorFromErrno(err));
  }
  loaded_ = StampOf(file);
  return ERROR_SUCCESS;
}

LONG Hive::Commit(const std::function<LONG(RegKeys&)>& change) {
  const std::string file = FilePath();
  if (int err = MakeParents(file)) return static_cast<LONG>(ErrorFromErrno(err));
  std::lock_guard<std::mutex> guard(lock_);
  FileLock fileLock(file);
  if (!fileLock.Held()) return static_cast<LONG>(ErrorFromErrno(errno));
  Refresh(file);
  RegKeys before = keys_;
  LONG result = change(keys_);
  if (result != ERROR_SUCCESS) return result;
  result = Save(file);
  if (result != ERROR_SUCCESS) keys_ = std::move(before);
  return result;
}

bool Hive::KeyExists(const std::wstring& path) {
  std::lock_guard<std::mutex> guard(lock_);
  Refresh(FilePath());
  return keys_.count(FoldRegName(path)) != 0;
}

LONG Hive::CreateKey(const std::wstring& path, bool* created) {
  *created = false;
  if (KeyExists(path)) return ERROR_SUCCESS;
  return Commit([&](RegKeys& keys) {
    for (size_t end = path.find(L'\\'); ; end = path.find(L'\\', end + 1)) {
      std::wstring part = path.substr(0, end);
      RegKey& key = keys[FoldRegName(part)];
      if (key.path.empty()) {
        key.path = part;
        *created = true;
      }
      if (end == std::wstring::npos) break;
    }
    return static_cast<LONG>(ERROR_SUCCESS);
  });
}

LONG Hive::GetValue(const std::wstring& path, const std::wstring& name, RegValue* value) {
  std::lock_guard<std::mutex> guard(lock_);
  Refresh(FilePath());
  auto key = keys_.find(FoldRegName(path));
  if (key == keys_.end()) return ERROR_FILE_NOT_FOUND;
  auto found = key->second.values.find(FoldRegName(name));
  if (found == key->second.values.end()) return ERROR_FILE_NOT_FOUND;
  *value = found->second;
  return ERROR_SUCCESS;
}

LONG Hive::SetValue(const std::wstring& path, const RegValue& value) {
  return Commit([&](RegKeys& keys) {
    auto key = keys.find(FoldRegName(path));
    if (key == keys.end()) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);  // deleted by another process
    RegValue& slot = key->second.values[FoldRegName(value.name)];
    std::wstring keptName = slot.name.empty() ? value.name : slot.name;
    slot = value;
    slot.name = keptName;
    return static_cast<LONG>(ERROR_SUCCESS);
  });
}

LONG Hive::DeleteValue(const std::wstring& path, const std::wstring& name) {
  return Commit([&](RegKeys& keys) {
    auto key = keys.find(FoldRegName(path));
    if (key == keys.end() || key->second.values.erase(FoldRegName(name)) == 0) {
      return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    }
    return static_cast<LONG>(ERROR_SUCCESS);
  });
}

}  // namespace Platform
