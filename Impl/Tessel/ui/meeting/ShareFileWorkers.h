// The workers of a share host control: one for the download of a file another member shared
// (thread_GetFile), one for the upload of the presenter's own file (thread_ShareFile). Each
// prepares its network task on the caller's (the user-interface) thread, where the task becomes a
// receiver of the converters' files, then runs a thread that hands the task to the task engine
// and only waits until the control stops it. The task reports to the control window alone: its
// stages as message 2026, its end as UI::SharePage.
//
// The running flag is set by Start and cleared by the control (ClearRunning) or by Stop; the
// waiting thread wakes at once when it is cleared, whatever the platform clock does.
#pragma once

#include <string>

#include "Common/Thread.h"
#include "Platform/kernel/WinTypes.h"

class CSharePageTask;

class ShareFileWorker : public Thread {
 public:
  ~ShareFileWorker() override;

  bool IsRunning() const;
  void ClearRunning();

 protected:
  ShareFileWorker();
  // Starts the thread for a task that Init accepted (null: the thread ends at once).
  int StartWith(CSharePageTask* task);

 private:
  DWORD Run() override;
  void SignalStop() override { ClearRunning(); }

  CSharePageTask* task_ = nullptr;
  HANDLE wake_ = nullptr;
};

class thread_GetFile : public ShareFileWorker {
 public:
  // 1 when the thread started. An address that is no file to fetch starts a thread that ends at
  // once, and no stage is reported.
  int Start(HWND control, ULONG pageId, int shareType, ULONG creator, const std::wstring& fileUrl);
};

class thread_ShareFile : public ShareFileWorker {
 public:
  // 1 when the thread started; without a file server the thread ends at once.
  int Start(HWND control, ULONG pageId, int shareType, ULONG creator, const std::wstring& localPath,
            const std::wstring& uploadAddress);
};
