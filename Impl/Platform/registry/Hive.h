// One hive and its file. Every operation first reloads the file when another process replaced it;
// a change is made under an advisory lock on "<file>.lock", on the file's latest content, written
// to a temporary file and renamed over the hive, so a crash leaves the old or the new hive whole.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/registry/HiveFile.h"

namespace Platform {

class Hive {
 public:
  // `path` tells the hive file's path each time (the machine hive's folder is a setting);
  // `standardKeys` are there in a hive that has no file yet, as the system provides them.
  Hive(std::function<std::wstring()> path, std::vector<std::wstring> standardKeys)
      : path_(std::move(path)), standardKeys_(std::move(standardKeys)) {}

  bool KeyExists(const std::wstring& path);
  // Creates the key and its missing parents; *created tells whether it was new.
  LONG CreateKey(const std::wstring& path, bool* created);
  LONG GetValue(const std::wstring& path, const std::wstring& name, RegValue* value);
  LONG SetValue(const std::wstring& path, const RegValue& value);
  LONG DeleteValue(const std::wstring& path, const std::wstring& name);

 private:
  struct Stamp {
    std::string file;
    unsigned long long device = 0, inode = 0, size = 0;
    long long mtimeNs = -1;
    bool operator==(const Stamp& o) const {
      return file == o.file && device == o.device && inode == o.inode && size == o.size && mtimeNs == o.mtimeNs;
    }
  };

  std::string FilePath() const;
  static Stamp StampOf(const std::string& file);
  void Refresh(const std::string& file);
  // Runs `change` on the latest content and saves it when it reports ERROR_SUCCESS.
  LONG Commit(const std::function<LONG(RegKeys&)>& change);
  LONG Save(const std::string& file);

  std::function<std::wstring()> path_;
  const std::vector<std::wstring> standardKeys_;
  std::mutex lock_;
  RegKeys keys_;
  Stamp loaded_;
};

}  // namespace Platform
