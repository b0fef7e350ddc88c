#include "Platform/winsock/CompletionPort.h"

#include <map>
#include <memory>
#include <mutex>

#include "Platform/kernel/Handles.h"
#include "Platform/kernel/LastError.h"
#include "Platform/winsock/PortQueue.h"
#include "Platform/winsock/SocketObject.h"

namespace Platform {
namespace {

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

BOOL PortFail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

BOOL Enqueue(HANDLE port, const Completion& completion, bool atOnce = false) {
  auto queue = QueueOf(port);
  if (!queue || !queue->Push(completion, atOnce)) return PortFail(ERROR_INVALID_HANDLE);
  return TRUE;
}

bool Associate(HANDLE fileHandle, HANDLE port, ULONG_PTR key) {
  AssociationTable& table = Associations();
  std::lock_guard<std::mutex> guard(table.lock);
  return table.entries.emplace(fileHandle, Association{port, key}).second;
}

}  // namespace

bool QueueSocketCompletion(SocketObject& socket, const SocketOperation& op, bool atOnce) {
  ULONG_PTR key = 0;
  auto queue = socket.Port(&key);
  if (!queue) return false;
  op.overlapped->Internal = op.error;
  op.overlapped->InternalHigh = op.bytes;
  queue->Push(Completion{op.bytes, key, op.overlapped, op.error}, atOnce);
  return true;
}

void DrainPort(HANDLE port) {
  if (auto queue = QueueOf(port)) queue->Drain();
}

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

BOOL QueueCompletion(HANDLE port, DWORD bytes, ULONG_PTR key, LPOVERLAPPED overlapped, DWORD error, bool atOnce) {
  if (overlapped) {
    overlapped->Internal = error;
    overlapped->InternalHigh = bytes;
  }
  return Enqueue(port, Completion{bytes, key, overlapped, error}, atOnce);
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
  std::shared_ptr<Platform::PortQueue> queue;
  if (!port) {
    auto object = std::make_shared<Platform::PortObject>();
    queue = object->Queue();
    port = Platform::RegisterHandle(object);
    queue->SetHandle(port);
  } else if (!(queue = Platform::QueueOf(port))) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (createOnly) return port;
  if (Platform::Associate(fileHandle, port, key)) {
    if (auto socket = Platform::FindSocket(reinterpret_cast<SOCKET>(fileHandle))) {
      socket->SetPort(queue, key);
      queue->Attach(socket);
    }
    return port;
  }
  if (!existingPort) CloseHandle(port);
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

BOOL PostQueuedCompletionStatus(HANDLE port, DWORD bytes, ULONG_PTR key, LPOVERLAPPED overlapped) {
  return Platform::Enqueue(port, Platform::Completion{bytes, key, overlapped, ERROR_SUCCESS});
}

BOOL GetQueuedCompletionStatus(HANDLE port, LPDWORD bytes, PULONG_PTR key, LPOVERLAPPED* overlapped,
                               DWORD timeoutMs) {
  if (!bytes || !key || !overlapped) return Platform::PortFail(ERROR_INVALID_PARAMETER);
  *overlapped = nullptr;
  auto queue = Platform::QueueOf(port);
  if (!queue) return Platform::PortFail(ERROR_INVALID_HANDLE);
  Platform::Completion completion{};
  if (const DWORD error = queue->Take(&completion, timeoutMs)) return Platform::PortFail(error);
  *bytes = completion.bytes;
  *key = completion.key;
  *overlapped = completion.overlapped;
  if (completion.error == ERROR_SUCCESS) return TRUE;
  return Platform::PortFail(completion.error);
}
