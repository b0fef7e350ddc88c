// What the two messenger transports share: a socket of the engine whose sends are MsgrSenderTasks
// and whose completions become the transport's three callbacks. Only the socket differs: UDP
// datagrams (MsgrUdp) or TU frames over a TCP link to a relay (MsgrUdt).
#pragma once

#include <atomic>
#include <boost/bind/bind.hpp>

#include "Common/LogHelper.h"
#include "Tessel/net/msgr/MsgrNet.h"
#include "Tessel/net/msgr/MsgrSenderTask.h"
#include "Tessel/net/engine/SocketBase.h"
#include "Tessel/net/engine/SocketTasks.h"

namespace MSGR {

// Traits: Socket (the concrete socket class), SendTask and RecvTask (the engine's tasks under
// it), kRecvLog (the function name of the receive log).
template <class Traits>
class MsgrLink : public MsgrNet {
 public:
  using Socket = typename Traits::Socket;
  using SendTask = typename Traits::SendTask;
  using RecvTask = typename Traits::RecvTask;

  MsgrLink(RecvCallback received, TimeoutCallback timeout, ErrorCallback error)
      : received_(std::move(received)), timeout_(std::move(timeout)), error_(std::move(error)) {}
  // The socket's tasks are gone before the callbacks they run.
  ~MsgrLink() override { socket_.Close(); }

  SOCKET GetSocket() override { return socket_.GetSocket(); }
  void Attach(SOCKET s) override {
    using namespace boost::placeholders;
    socket_.Attach(s, boost::bind(&MsgrLink::OnSent, this, _1), boost::bind(&MsgrLink::OnRecv, this, _1, _2, _3, _4));
  }
  // A plain close: a relay connection ends with its data delivered, not reset.
  int Close() override {
    socket_.Close(false);
    return 0;
  }
  int GetOutstanding() override { return socket_.GetOutstanding(); }
  using MsgrNet::Send;
  int Send(const Netlib::SocketAddress& to, const MsgrBuffer& buffer, int length,
           const SendStarting& starting) override {
    if (socket_.GetSocket() == INVALID_SOCKET || length <= 0) return 0;
    return socket_.SendTo(to, Netlib::BufferList{Netlib::Buffer(buffer, static_cast<DWORD>(length))}, starting);
  }

  // Received datagrams too long for a receive buffer, dropped unread.
  LONG Dropped() const { return dropped_.load(); }

 private:
  using Sender = MsgrSenderTask<SendTask>;

  void OnSent(SendTask* task) {
    if (const int error = task->GetError()) {
      if (error_) error_(error);
      return;
    }
    const Sender* sender = dynamic_cast<const Sender*>(task);
    if (sender && sender->completions == sender->limit && sender->limit > 1 && timeout_) timeout_(task->id);
  }

  void OnRecv(RecvTask* task, const Netlib::SocketAddress& from, const char* data, int length) {
    const int error = task->GetError();
    if (error == WSAEMSGSIZE) {
      // Longer than any datagram of the protocol: not a failure of the link.
      ++dropped_;
      DebugPrintf(L"%ls dropped a datagram longer than %d bytes\r\n", Traits::kRecvLog, Netlib::kReceiveBufferSize);
      return;
    }
    if (error) {
      CLogHelper::Log(1, Traits::kRecvLog, L"Error Happened! socket=%d,error=%d", static_cast<int>(socket_.GetSocket()),
                      error);
      if (error_) error_(error);
      return;
    }
    if (length > 0 && received_) received_(from, data, length);
  }

  // Declared before the socket, so that they outlive its tasks.
  RecvCallback received_;
  TimeoutCallback timeout_;
  ErrorCallback error_;
  std::atomic<LONG> dropped_{0};
  Netlib::SocketWrap<Socket> socket_;
};

}  // namespace MSGR
