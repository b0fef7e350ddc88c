#include "Tessel/net/engine/SocketTasks.h"

#include <cstring>

#include "Common/LogHelper.h"
#include "Tessel/net/engine/TaskEngine.h"

namespace Netlib {
namespace {

// The record, zeroed and pointing back at its task, for the next operation.
LPWSAOVERLAPPED Arm(NetTask& task) {
  std::memset(&task.record.overlapped, 0, sizeof task.record.overlapped);
  task.record.task = &task;
  return &task.record.overlapped;
}

// A call that succeeded or is pending completes through the port. One that failed at once does
// not, so the task posts its record itself; with no port to post to, the execution ends here.
void Issued(NetTask& task, int result, const wchar_t* traceFormat) {
  if (result == 0) return;
  const int error = WSAGetLastError();
  if (error == WSA_IO_PENDING) return;
  task.SetError(error);
  DebugPrintf(traceFormat, error, static_cast<int>(task.id));
  if (!TaskEngine::Instance().PostCompletion(task.record, &task)) task.Release();
}

}  // namespace

void SendTaskBase::Store(SOCKET s, BufferList buffers, SentCallback sent) {
  socket = s;
  buffers_ = std::move(buffers);
  sent_ = std::move(sent);
}

void SendTaskBase::StartSend(const sockaddr_in* to, const wchar_t* traceFormat) {
  WSABUF pieces[16];
  std::vector<WSABUF> many;
  WSABUF* list = pieces;
  if (buffers_.size() > sizeof pieces / sizeof pieces[0]) {
    many.resize(buffers_.size());
    list = many.data();
  }
  for (size_t i = 0; i < buffers_.size(); ++i) list[i] = WSABUF{buffers_[i].length, buffers_[i].data.get()};
  const DWORD count = static_cast<DWORD>(buffers_.size());
  LPWSAOVERLAPPED overlapped = Arm(*this);
  const int result = to ? WSASendTo(socket, list, count, nullptr, 0, reinterpret_cast<const sockaddr*>(to),
                                    sizeof *to, overlapped, nullptr)
                        : WSASend(socket, list, count, nullptr, 0, overlapped, nullptr);
  Issued(*this, result, traceFormat);
}

void SendTaskBase::DoComplete() {
  if (sent_) sent_();
}

void TcpSendTask::Init(SOCKET s, BufferList buffers, SentCallback sent) { Store(s, std::move(buffers), std::move(sent)); }

void TcpSendTask::DoExecute() { StartSend(nullptr, L"TcpSendTask::DoExecute() Error=%d taskindex=%d\n"); }

void UdpSendTask::Init(SOCKET s, const SocketAddress& to, BufferList buffers, SentCallback sent) {
  Store(s, std::move(buffers), std::move(sent));
  to.ToSockaddr(&to_);
}

void UdpSendTask::DoExecute() { StartSend(&to_, L"UdpSendTask::DoExecute() Error=%d taskindex=%d\n"); }

void UdtSendTask::Init(SOCKET s, const SocketAddress& to, BufferList buffers, SentCallback sent) {
  BufferList frame;
  frame.reserve(buffers.size() + 1);
  boost::shared_array<char> header(new char[TuHeader::kHeaderSize]);
  TuHeader::Write(header.get(), TuHeader::kHeaderSize + TotalBufferLength(buffers), to);
  frame.emplace_back(header, TuHeader::kHeaderSize);
  frame.insert(frame.end(), buffers.begin(), buffers.end());
  Store(s, std::move(frame), std::move(sent));
}

void UdtSendTask::DoExecute() { StartSend(nullptr, L"UdtSendTask::DoExecute() Error=%d taskindex=%d\n"); }

RecvTaskBase::RecvTaskBase() : wsabuf_{kReceiveBufferSize, buffer_} {}

void RecvTaskBase::StartReceive(sockaddr_in* from, int* fromLength, const wchar_t* traceFormat) {
  flags_ = 0;
  LPWSAOVERLAPPED overlapped = Arm(*this);
  const int result = from ? WSARecvFrom(socket, &wsabuf_, 1, nullptr, &flags_, reinterpret_cast<sockaddr*>(from),
                                        fromLength, overlapped, nullptr)
                          : WSARecv(socket, &wsabuf_, 1, nullptr, &flags_, overlapped, nullptr);
  Issued(*this, result, traceFormat);
}

void TcpRecvTask::Init(SOCKET s, RecvCallback received) {
  socket = s;
  received_ = std::move(received);
}

void TcpRecvTask::DoExecute() { StartReceive(nullptr, nullptr, L"TcpRecvTask::DoExecute() Error=%d taskindex=%d\n"); }

void TcpRecvTask::DoComplete() {
  if (received_) received_(buffer_, static_cast<int>(record.bytes));
}

void UdpRecvTask::Init(SOCKET s, RecvCallback received) {
  socket = s;
  received_ = std::move(received);
}

void UdpRecvTask::DoExecute() {
  std::memset(&from_, 0, sizeof from_);
  fromLength_ = sizeof from_;
  StartReceive(&from_, &fromLength_, L"UdpRecvTask::DoExecute() Error=%d taskindex=%d\n");
}

void UdpRecvTask::DoComplete() {
  if (received_) received_(SocketAddress::FromSockaddr(from_), buffer_, static_cast<int>(record.bytes));
}

void UdtRecvTask::Init(SOCKET s, RecvCallback received) {
  socket = s;
  received_ = std::move(received);
}

void UdtRecvTask::DoExecute() { StartReceive(nullptr, nullptr, L"UdtRecvTask::DoExecute() Error=%d taskindex=%d\r\n"); }

void UdtRecvTask::DoComplete() {
  if (GetError() == 0 && record.bytes > 0) {
    const int result = splitter_.Feed(buffer_, record.bytes, [this](const char* frame, uint32_t total) {
      if (received_) {
        received_(TuHeader::AddressOf(frame), frame + TuHeader::kHeaderSize,
                  static_cast<int>(total) - TuHeader::kHeaderSize);
      }
    });
    if (result == 0) return;
    SetError(result);
  } else if (GetError() == 0) {
    SetError(kUdtLinkClosed);
  }
  // Another receive would only fail again, or feed a stream that can no longer be cut.
  Cancel();
  if (received_) received_(SocketAddress(), nullptr, 0);
}

}  // namespace Netlib
