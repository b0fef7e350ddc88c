// The overlapped socket tasks. Each is used through TaskImpl with its socket as owner and the
// SocketClosed policy; its DoExecute issues one overlapped call with the task's own completion
// record, and the completion runs DoComplete on an engine worker. A call that fails at once
// stores its error and posts the record itself, so DoComplete sees the error like any other.
#pragma once

#include <boost/function.hpp>

#include "Platform/winsock/Sockets.h"
#include "Tessel/net/engine/Buffer.h"
#include "Tessel/net/engine/SocketAddress.h"
#include "Tessel/net/engine/TaskBase.h"
#include "Tessel/net/engine/TuFrame.h"

namespace Netlib {

const int kReceiveBufferSize = 4096;

// What a UDT receive reports, besides the system's errors and the de-framer's (FrameError), when
// the relay closed the connection: the graceful-disconnect number of Winsock.
const int kUdtLinkClosed = 10101;

// What every send task has: the buffer list, alive as long as the task, and the sent callback.
class SendTaskBase : public NetTask {
 public:
  typedef boost::function<void()> SentCallback;
  // Calls the sent callback; the send is not split or resumed, whatever the byte count.
  void DoComplete() override;
  const BufferList& Buffers() const { return buffers_; }

 protected:
  void Store(SOCKET s, BufferList buffers, SentCallback sent);
  // One gather send of every buffer, to `to` when given.
  void StartSend(const sockaddr_in* to, const wchar_t* traceFormat);

  BufferList buffers_;
  SentCallback sent_;
};

class TcpSendTask : public SendTaskBase {
 public:
  void Init(SOCKET s, BufferList buffers, SentCallback sent);
  void DoExecute() override;
};

class UdpSendTask : public SendTaskBase {
 public:
  void Init(SOCKET s, const SocketAddress& to, BufferList buffers, SentCallback sent);
  void DoExecute() override;

 private:
  sockaddr_in to_{};
};

// The TU frame header becomes the first buffer, so the whole frame leaves in one gather send.
class UdtSendTask : public SendTaskBase {
 public:
  void Init(SOCKET s, const SocketAddress& to, BufferList buffers, SentCallback sent);
  void DoExecute() override;
};

// What every receive task has: its own 4096-byte buffer and the WSABUF over it.
class RecvTaskBase : public NetTask {
 public:
  RecvTaskBase();
  RecvTaskBase(const RecvTaskBase&) = delete;
  RecvTaskBase& operator=(const RecvTaskBase&) = delete;

 protected:
  void StartReceive(sockaddr_in* from, int* fromLength, const wchar_t* traceFormat);

  char buffer_[kReceiveBufferSize];
  WSABUF wsabuf_;
  DWORD flags_ = 0;
};

class TcpRecvTask : public RecvTaskBase {
 public:
  typedef boost::function<void(const char* data, int length)> RecvCallback;
  void Init(SOCKET s, RecvCallback received);
  void DoExecute() override;
  // Hands on the bytes, also none (the peer closed) and after an error.
  void DoComplete() override;

 private:
  RecvCallback received_;
};

class UdpRecvTask : public RecvTaskBase {
 public:
  typedef boost::function<void(const SocketAddress& from, const char* data, int length)> RecvCallback;
  void Init(SOCKET s, RecvCallback received);
  void DoExecute() override;
  // Hands on the datagram with its sender, also after an error (with no bytes).
  void DoComplete() override;

 private:
  sockaddr_in from_{};
  int fromLength_ = sizeof(sockaddr_in);
  RecvCallback received_;
};

// Receives a TU-framed stream and hands on each datagram with the address of its header. A
// failed link (a system error, a de-framing error or the relay's close) is reported once, with
// an empty address, no data and length 0, and the receive is not started again.
class UdtRecvTask : public RecvTaskBase {
 public:
  typedef UdpRecvTask::RecvCallback RecvCallback;
  void Init(SOCKET s, RecvCallback received);
  void DoExecute() override;
  void DoComplete() override;

 private:
  UdtFrameSplitter splitter_;
  RecvCallback received_;
};

}  // namespace Netlib
