// One update server of the list and the update it serves, run on a thread of its own: the
// install mode downloads the installation package and starts it; the manifest mode stages every
// outdated file of the signed manifest and, on a later run that finds them all staged, asks the
// client to exit and puts them in place. Progress and results go to the main window as the
// messages of UpdriftMessages.h.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Common/Thread.h"
#include "Updrift/UpdateSettings.h"
#include "Updrift/UpdriftFile.h"

namespace Updrift {

class CUpdriftServer : public Thread {
 public:
  enum Mode : int { kInstall = 1, kManifest = 2 };
  enum class ManifestLoad { kLoaded, kNothingToDo, kUnsigned };

  static constexpr int kTries = 3;
  static constexpr int kCloseAttempts = 10;
  static constexpr DWORD kStopMs = 3000;
  // A file's thread is waited for at most this long: its transfer has its own limit below it.
  static constexpr DWORD kFileWaitMs = CUpdriftFile::kTransferLimitMs + 5u * 60u * 1000u;

  CUpdriftServer(HWND receiver, const UpdateSettings& settings);
  // Releases its files; its own thread is stopped by its owner first.
  ~CUpdriftServer() override;

  void SetInstall(const std::wstring& address, const std::wstring& md5);
  void SetUpdateFolder(const std::wstring& folder) { updateFolder_ = folder; }
  const std::wstring& InstallAddress() const { return installAddress_; }
  const std::wstring& UpdateFolder() const { return updateFolder_; }

  // Stores the mode and starts the thread: 1 when it started.
  int Start(int mode);
  // The thread stops waiting for its file and ends soon; Stop waits for it.
  void RequestStop() { SignalStop(); }
  // The manifest at `address`: its entries that need updating become the server's files.
  ManifestLoad LoadManifest(const std::wstring& address);
  const std::vector<std::shared_ptr<CUpdriftFile>>& Files() const { return files_; }

  // Asks the client (the window whose class and title are `windowName`) to exit, and ends the
  // process that owns that window when it is still there after the last request.
  static void AskClientToClose(const wchar_t* windowName);

 protected:
  DWORD Run() override;
  void SignalStop() override;

 private:
  bool ReadManifest(const std::string& document);
  void RunManifestMode();
  void RunInstallMode();
  bool AllStaged() const;
  void ApplyAll();
  void DownloadAll();
  // Up to three runs of the file's pipeline; whether it ended with a valid staged copy.
  bool RunTries(const std::shared_ptr<CUpdriftFile>& file);
  bool RunFile(const std::shared_ptr<CUpdriftFile>& file);
  std::shared_ptr<CUpdriftFile> MakeFile();
  void MakeCurrent(const std::shared_ptr<CUpdriftFile>& file, int index);
  void OnFileProgress(const std::wstring& address, int stage, int a, int b);
  void Fail(int kind);

  std::wstring installAddress_;
  std::wstring installMd5_;
  std::wstring updateFolder_;
  std::vector<std::shared_ptr<CUpdriftFile>> files_;
  std::mutex currentLock_;
  std::shared_ptr<CUpdriftFile> current_;
  // Private: only this server's owner may stop it.
  HANDLE stopEvent_;
  int fileCount_ = 0;
  int currentIndex_ = 0;
  HWND receiver_;
  int mode_ = 0;
  UpdateSettings settings_;
};

}  // namespace Updrift
