#include "Tessel/net/root/RootClientSocket.h"

#include <boost/shared_array.hpp>

#include "Platform/kernel/Handles.h"
#include "Platform/kernel/Sync.h"
#include "Tessel/net/engine/NetHelper.h"

namespace ROOT {

RootClientSocket::RootClientSocket() : doneEvent_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

RootClientSocket::~RootClientSocket() {
  if (doneEvent_) CloseHandle(doneEvent_);
}

void RootClientSocket::Finish(int result) {
  if (finishing_.exchange(true)) return;
  result_.store(result);
  done_.store(true);
  if (doneEvent_) SetEvent(doneEvent_);
}

bool RootClientSocket::WaitDone(DWORD timeoutMs) const {
  if (done_.load()) return true;
  if (doneEvent_) WaitForSingleObject(doneEvent_, timeoutMs);
  return done_.load();
}

void RootClientSocket::OnSent(Netlib::TcpSendTask* task) {
  if (task->GetError() != 0) Finish(task->GetError());
}

void RootClientSocket::OnRecv(Netlib::TcpRecvTask* task, const char* data, int length) {
  if (!done_.load() && task->GetError() == 0 && length > 0) {
    const int split = splitter_.Feed(data, static_cast<size_t>(length),
                                     [this](const char* frame, uint32_t total) { OnFrame(frame, total); });
    if (split == 0 && !done_.load()) return;
    if (split != 0) Finish(split);
  } else {
    // An error, or no bytes without one: the server closed the connection before it answered.
    Finish(task->GetError() != 0 ? task->GetError() : kRequestFailed);
  }
  // Nothing more is wanted from this connection; a closed one would otherwise complete again and
  // again until the caller closes the socket.
  task->Cancel();
}

void RootClientSocket::OnFrame(const char* frame, uint32_t total) {
  RootData* reply = reply_.load();
  const bool read = reply && ReadRxHeader(reinterpret_cast<const uint8_t*>(frame)).type ==
                                 static_cast<uint16_t>(reply->GetType()) &&
                    LoadData(*reply, frame, total);
  Finish(read ? 0 : kRequestFailed);
}

int ExecuteRequest(const Netlib::SocketAddress& server, RootData& request, RootData& reply) {
  Netlib::SocketAddress local;
  const SOCKET s = NetHelper::CreateTcpAndConnect(&local, server);
  if (s == INVALID_SOCKET) return kRequestFailed;

  Netlib::SocketWrap<RootClientSocket> socket;
  socket.Attach(s, Netlib::TcpSenderT<RootClientSocket, Netlib::EmptyTask>::SentCallback(),
                Netlib::TcpRecverT<RootClientSocket, Netlib::RepeatTask>::RecvCallback());
  socket.SetReply(&reply);

  FillRootHeader(request);
  const DWORD total = ReadRxHeader(request.header).total;
  boost::shared_array<char> bytes(new char[total]);
  if (!SaveData(request, bytes.get(), total)) {
    socket.SetReply(nullptr);
    return kRequestFailed;
  }
  socket.Send(Netlib::BufferList(1, Netlib::Buffer(bytes, total)));

  const bool done = socket.WaitDone(kReplyTimeoutMs);
  socket.SetReply(nullptr);
  const int result = done ? socket.Result() : kRequestTimedOut;
  socket.Close();
  return result;
}

}  // namespace ROOT
