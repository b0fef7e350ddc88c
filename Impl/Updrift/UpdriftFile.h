// One file of an update: downloaded, unpacked and verified into the staging folder on a thread of
// its own, and later put in place. A staged copy counts only while its MD5 is the manifest's.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "Common/Thread.h"

class CInetHttpSocket;

namespace Updrift {

class CUpdriftFile : public Thread {
 public:
  // (download address, stage, a, b): the stage's progress, on the file's thread.
  typedef std::function<void(const std::wstring& address, int stage, int a, int b)> ProgressCallback;

  static constexpr DWORD kStopMs = 3000;
  // A download may take this long before it counts as failed.
  static constexpr DWORD kTransferLimitMs = 30u * 60u * 1000u;

  // `maxFileBytes` bounds the download and the unpacked file.
  CUpdriftFile(ProgressCallback progress, DWORD maxFileBytes);
  // Stops its thread first.
  ~CUpdriftFile() override;

  void SetExpectedMd5(const std::wstring& md5) { expectedMd5_ = md5; }
  // The address, and with it the address's file name and the download path in the temporary
  // folder; false when the address names no plain file.
  bool SetAddress(const std::wstring& address);
  // The file name, and with it the staged path; false for a name that is not plain.
  bool SetFileName(const std::wstring& name);
  void SetTargetPath(const std::wstring& target) { targetPath_ = target; }
  void SetFlags(bool unpack, bool registerServer, bool execute);
  // No more progress reports, from now on (waits for one under way).
  void Detach();

  // The file exists and its MD5 is the expected one (letter case aside).
  bool IsValid(const std::wstring& path) const;
  bool Download(const std::wstring& path);
  bool Unpack(const std::wstring& source, const std::wstring& destination);
  // Moves the staged file onto the target (none: the staged file is the target), checks it
  // there again, then starts it when it is to be executed; false when any step fails.
  bool Apply(const std::wstring& staged, const std::wstring& target);
  // The HTTP client's and the codec's progress.
  void Progress(int total, int done);

  int Success() const { return success_; }
  HANDLE ThreadHandle() const { return m_thread; }
  const std::wstring& DownloadAddress() const { return address_; }
  const std::wstring& DownloadPath() const { return downloadPath_; }
  const std::wstring& StagedPath() const { return stagedPath_; }
  const std::wstring& TargetPath() const { return targetPath_; }
  // The file name, else the address's.
  std::wstring DisplayName() const { return fileName_.empty() ? addressFileName_ : fileName_; }

 protected:
  DWORD Run() override;
  void SignalStop() override;

 private:
  void Report(int a, int b);
  void Execute(const std::wstring& path) const;

  std::wstring expectedMd5_;
  std::wstring address_;
  std::wstring addressFileName_;
  std::wstring fileName_;
  std::wstring downloadPath_;
  std::wstring stagedPath_;
  std::wstring targetPath_;
  bool unpack_ = false;
  bool register_ = false;
  bool execute_ = false;

  std::atomic<int> success_{0};
  std::mutex httpLock_;
  std::shared_ptr<CInetHttpSocket> http_;
  std::mutex progressLock_;
  ProgressCallback progress_;
  std::atomic<int> stage_{0};
  DWORD maxFileBytes_;
};

}  // namespace Updrift
