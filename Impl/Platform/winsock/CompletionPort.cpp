#include "Platform/winsock/CompletionPort.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "Platform/kernel/Clock.h"
#include "Platform/kernel/Handles.h"
#include "Platform/kernel/LastError.h"

namespace Platform {
namespace {

struct Completion {
  DWORD bytes;
  ULONG_PTR key;
  LPOVERLAPPED overlapped;
  DWORD error;
};

// The queue itself. Waiters hold it directly, not through the handle, so that closing the handle
// can reach them: the handle's object closes the queue when the last handle goes.
struct PortQueue {
  std::mutex lock;
  std::condition_variable ready;
  std::deque<Completion> completions;
  bool closed = false;

  bool Push(const Completion& completion) {
    {
      std::lock_guard<std::mutex> guard(lock);
      if (closed) return false;
      completions.push_back(completion);
    }
    ready.notify_one();
    return true;
  }
  void Close() {
    {
      std::lock_guard<std::mutex> guard(lock);
      closed = true;
      completions.clear();
    }
    ready.notify_all();
  }
};

class PortObject : public KernelObject {
 public:
  PortObject() : queue_(std::make_shared<PortQueue>()) {}
  ~PortObject() override { queue_->Close(); }
  const std::shared_ptr<PortQueue>& Queue() const { return queue_; }

 private:
  std::shared_ptr<PortQueue> queue_;
};

struct Association {
  HANDLE port;
  ULONG_PTR key;
};

struct AssociationTable {
  std::mutex lock;
  std::map<HANDLE, Association> entries;
};

AssociationTable& Associations() {
  static AssociationTable* table = new AssociationTable;  // lives until exit, like the handles
  return *table;
}

std::shared_ptr<PortQueue> QueueOf(HANDLE port) {
  auto object = LookupHandleAs<PortObject>(port);
  return object ? object->Queue() : nullptr;
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

BOOL Enqueue(HANDLE port, const Completion& completion) {
  auto queue = QueueOf(port);
  if (!queue || !queue->Push(completion)) return Fail(ERROR_INVALID_HANDLE);
  return TRUE;
}

bool Associate(HANDLE fileHandle, HANDLE port, ULONG_PTR key) {
  AssociationTable& table = Associations();
  std::lock_guard<std::mutex> guard(table.lock);
  return table.entries.emplace(fileHandle, Association{port, key}).second;
}

}  // namespace

bool FindCompletionPort(HANDLE fileHandle, HANDLE* port, ULONG_PTR* key) {
  AssociationTable& table = Associations();
  std::lock_guard<std::mutex> guard(table.lock);
  auto it = table.entries.find(fileHandle);
  if (it == table.entries.end()) return false;
  if (port) *port = it->second.port;
  if (key) *key = it->second.key;
  return true;
}

void DissociateCompletionPort(HANDLE fileHandle) {
  AssociationTable& table = Associations();
  std::lock_guard<std::mutex> guard(table.lock);
  table.entries.erase(fileHandle);
}

BOOL QueueCompletion(HANDLE port, DWORD bytes, ULONG_PTR key, LPOVERLAPPED overlapped, DWORD error) {
  if (overlapped) {
    overlapped->Internal = error;
    overlapped->InternalHigh = bytes;
  }
  return Enqueue(port, Completion{bytes, key, overlapped, error});
}

}  // namespace Platform

HANDLE CreateIoCompletionPort(HANDLE fileHandle, HANDLE existingPort, ULONG_PTR key, DWORD) {
  if (!fileHandle) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  const bool createOnly = fileHandle == INVALID_HANDLE_VALUE;
  if (createOnly && existingPort) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HANDLE port = existingPort;
  if (!port) {
    port = Platform::RegisterHandle(std::make_shared<Platform::PortObject>());
  } else if (!Platform::QueueOf(port)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (createOnly || Platform::Associate(fileHandle, port, key)) return port;
  if (!existingPort) CloseHandle(port);
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

BOOL PostQueuedCompletionStatus(HANDLE port, DWORD bytes, ULONG_PTR key, LPOVERLAPPED overlapped) {
  return Platform::Enqueue(port, Platform::Completion{bytes, key, overlapped, ERROR_SUCCESS});
}

BOOL GetQueuedCompletionStatus(HANDLE port, LPDWORD bytes, PULONG_PTR key, LPOVERLAPPED* overlapped,
                               DWORD timeoutMs) {
  if (!bytes || !key || !overlapped) return Platform::Fail(ERROR_INVALID_PARAMETER);
  *overlapped = nullptr;
  auto queue = Platform::QueueOf(port);
  if (!queue) return Platform::Fail(ERROR_INVALID_HANDLE);
  std::unique_lock<std::mutex> lock(queue->lock);
  const bool ready = Platform::TimedWait(queue->ready, lock, timeoutMs,
                                         [&] { return queue->closed || !queue->completions.empty(); });
  if (queue->closed) return Platform::Fail(ERROR_ABANDONED_WAIT_0);
  if (!ready) return Platform::Fail(WAIT_TIMEOUT);
  const Platform::Completion completion = queue->completions.front();
  queue->completions.pop_front();
  lock.unlock();
  *bytes = completion.bytes;
  *key = completion.key;
  *overlapped = completion.overlapped;
  if (completion.error == ERROR_SUCCESS) return TRUE;
  return Platform::Fail(completion.error);
}
