#include "Tessel/ui/meeting/ShareFileWorkers.h"

#include "Platform/kernel/Handles.h"
#include "Platform/kernel/Sync.h"
#include "Tessel/managers/CTask_GetFile.h"
#include "Tessel/managers/CTask_ShareFile.h"
#include "Tessel/net/engine/TaskImpl.h"

namespace {

template <class Task>
using Unowned = Netlib::TaskImpl<Task, Netlib::NullOwner, Netlib::NullOwnerCanceled<Netlib::NullOwner>>;

}  // namespace

ShareFileWorker::ShareFileWorker() : wake_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

// The thread only waits, so it ends as soon as the flag is cleared: joined before the object goes.
ShareFileWorker::~ShareFileWorker() {
  ClearRunning();
  Stop(INFINITE);
  // A task prepared for a thread that never ran was never handed to the engine.
  delete task_;
  if (wake_) CloseHandle(wake_);
}

bool ShareFileWorker::IsRunning() const {
  return InterlockedCompareExchange(const_cast<volatile LONG*>(&m_running), 0, 0) != 0;
}

void ShareFileWorker::ClearRunning() {
  InterlockedExchange(&m_running, 0);
  if (wake_) SetEvent(wake_);
}

int ShareFileWorker::StartWith(CSharePageTask* task) {
  task_ = task;
  return Start();
}

DWORD ShareFileWorker::Run() {
  CSharePageTask* task = task_;
  task_ = nullptr;
  if (!task) return 0;
  task->Execute(0);
  // Every way the flag is cleared sets the event, so the wait needs no time-out of its own and
  // takes no part in the platform clock.
  while (IsRunning()) WaitForSingleObject(wake_, INFINITE);
  return 0;
}

int thread_GetFile::Start(HWND control, ULONG pageId, int shareType, ULONG creator, const std::wstring& fileUrl) {
  auto* task = new Unowned<CTask_GetFile>();
  if (!task->Init(control, static_cast<int>(pageId), shareType, static_cast<int>(creator), fileUrl)) {
    delete task;
    task = nullptr;
  }
  return StartWith(task);
}

int thread_ShareFile::Start(HWND control, ULONG pageId, int shareType, ULONG creator, const std::wstring& localPath,
                            const std::wstring& uploadAddress) {
  auto* task = new Unowned<CTask_ShareFile>();
  if (!task->Init(control, static_cast<int>(pageId), shareType, static_cast<int>(creator), localPath,
                  uploadAddress)) {
    delete task;
    task = nullptr;
  }
  return StartWith(task);
}
