#include "Tessel/meeting/BaseClient.h"

#include <cstdio>
#include <cstring>

#include "Common/BufferList.h"
#include "Common/com/ComManager.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/Handles.h"
#include "Platform/kernel/Sync.h"

namespace TemplateBase {
namespace {

constexpr DWORD kIdleWaitMs = 3000;
constexpr int kBlockSize = 8096;
constexpr int kConnectTimeoutMs = 3000;

}  // namespace

int64_t LinkSeconds() { return static_cast<int64_t>(Platform::GetClock().NowMs() / 1000); }

template <class T>
CBaseClient<T>::CBaseClient(int socketType) : socketType_(socketType) {
  stats_.periodStart = LinkSeconds();
  socket_ = CCom_Manager::IO_CreateInstace(socketType);
}

template <class T>
CBaseClient<T>::~CBaseClient() {
  Stop();
  CCom_Manager::IO_DestroyInstace(socket_);
}

template <class T>
bool CBaseClient<T>::Connect(uint32_t address, int port, ILogic* owner, int poolSize) {
  if (running_ || !socket_) return false;
  address_ = address;
  port_ = port;
  owner_ = owner;
  queued_ = 0;
  longestWait_ = 0;
  running_ = 1;
  needsReconnect_ = 1;
  gaveUp_ = 0;
  pool_ = new CPub_BufferList(true, poolSize);
  if (!OpenSocket()) {
    delete pool_;
    pool_ = nullptr;
    running_ = 0;
    return false;
  }
  dsp_.context = new char[1]{0};
  dsp_.event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  dsp_.thread = std::thread(&CBaseClient::Run, this);
  return true;
}

template <class T>
bool CBaseClient<T>::OpenSocket() {
  if (!running_ || !needsReconnect_ || gaveUp_) return false;
  socket_->IO_SetParam(ICom_Base::kParamReceiver, reinterpret_cast<intptr_t>(static_cast<ICom_Reciver*>(this)));
  socket_->IO_SetParam(ICom_Base::kParamAddress, static_cast<intptr_t>(address_));
  socket_->IO_SetParam(ICom_Base::kParamPort, port_);
  socket_->IO_SetParam(ICom_Base::kParamSendBlock, kBlockSize);
  socket_->IO_SetParam(ICom_Base::kParamRecvBuffer, kBlockSize);
  socket_->IO_SetParam(ICom_Base::kParamConnectTimeout, kConnectTimeoutMs);
  if (!socket_->SF_Connect(1)) return false;
  needsReconnect_ = 0;
  return true;
}

template <class T>
void CBaseClient<T>::ON_RecvData(const char* data, int len, ICom_Base* socket, void* /*context*/) {
  if (!running_ || !owner_ || len <= 0) return;
  ++stats_.received;
  stats_.bytesReceived += len;
  Push(socket, data, len);
}

template <class T>
void CBaseClient<T>::ON_ConnectClosed(ICom_Base* /*socket*/, void* /*context*/) {
  if (running_) Push(nullptr, nullptr, 0);
}

template <class T>
void CBaseClient<T>::Push(void* marker, const char* data, int len) {
  Record* record = reinterpret_cast<Record*>(pool_->Alloc(static_cast<int>(sizeof(Record)) + len));
  record->arrival = GetTickCount();
  record->marker = marker;
  record->length = len;
  if (len > 0) std::memcpy(record + 1, data, static_cast<size_t>(len));
  dsp_.queue.Push(record);
  InterlockedIncrement(&queued_);
  SetEvent(dsp_.event);
}

template <class T>
void CBaseClient<T>::Run() {
  while (running_) {
    Record* record = static_cast<Record*>(dsp_.queue.Pop());
    if (!record) {
      if (needsReconnect_ && OpenSocket()) owner_->ON_ReConnected(dsp_.context, this);
      WaitForSingleObject(dsp_.event, kIdleWaitMs);
      continue;
    }
    InterlockedDecrement(&queued_);
    Deliver(record);
  }
}

template <class T>
void CBaseClient<T>::Deliver(Record* record) {
  if (!record->marker && record->length == 0) {
    owner_->ON_ConnectClosed(dsp_.context, this);
    needsReconnect_ = 1;
    socket_->SF_Close();
  } else {
    owner_->ON_RecvData(dsp_.context, reinterpret_cast<const char*>(record + 1), record->length, this);
  }
  const int waited = static_cast<int>(GetTickCount() - record->arrival);
  if (waited > longestWait_) longestWait_ = waited;
  pool_->Free(reinterpret_cast<char*>(record));
}

template <class T>
void CBaseClient<T>::Stop() {
  if (!running_) return;
  running_ = 0;
  SetEvent(dsp_.event);
  if (dsp_.thread.joinable()) dsp_.thread.join();
  // Before the event and the queue: a block the library was handing over is pushed by then.
  socket_->SF_Close();
  CloseHandle(dsp_.event);
  dsp_.event = nullptr;
  while (void* record = dsp_.queue.Pop()) pool_->Free(static_cast<char*>(record));
  queued_ = 0;
  delete[] dsp_.context;
  dsp_.context = nullptr;
  delete pool_;
  pool_ = nullptr;
}

template <class T>
void CBaseClient<T>::Count(int* counter, int len) {
  ++*counter;
  stats_.bytesSent += len;
  if (len > stats_.largestSent) stats_.largestSent = len;
}

template <class T>
int CBaseClient<T>::TCPSend(const char* data, int len) {
  if (!running_ || needsReconnect_) return 0;
  Count(&stats_.reliableSends, len);
  return socket_->IO_TCPSend(data, len, 5, -1);
}

template <class T>
int CBaseClient<T>::UDPSend(const char* data, int len) {
  if (!running_ || needsReconnect_) return 0;
  Count(&stats_.datagramSends, len);
  return socket_->IO_UDPSend(data, len, -1);
}

template <class T>
bool CBaseClient<T>::FormatStats(const char* name, char* buffer, int queued, int longestWait) {
  const int64_t now = LinkSeconds();
  const int64_t elapsed = now - stats_.periodStart;
  if (elapsed < 10) return false;
  const float s = static_cast<float>(elapsed);
  std::snprintf(buffer, 1024,
                "%s, send tcp=%.2f n/s, send udp=%.2f n/s, avg send=%.2f K/S, max pack=%d K, recv=%.2f n/s,  avg "
                "recv=%.2f K/S que:%d, max-process: %d ms",
                name, stats_.reliableSends / s, stats_.datagramSends / s, stats_.bytesSent / s / 1024,
                stats_.largestSent / 1024, stats_.received / s, stats_.bytesReceived / s / 1024, queued, longestWait);
  stats_ = Stats();
  stats_.periodStart = now;
  return true;
}

template <class T>
bool CBaseClient<T>::GetStats(const char* name, char* buffer) {
  const bool produced = FormatStats(name, buffer, static_cast<int>(queued_), longestWait_);
  longestWait_ = 0;
  return produced;
}

template class CBaseClient<MEET::tClientNull>;

}  // namespace TemplateBase
