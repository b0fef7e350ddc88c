#include "Tessel/meeting/McuClient.h"

#include <boost/bind/bind.hpp>

#include "Common/LogHelper.h"
#include "Tessel/net/engine/NetHelper.h"

namespace MEET {

McuClient::McuClient(FrameCallback frameCallback) : frameCallback_(std::move(frameCallback)) {}

McuClient::~McuClient() {
  Disconnect();
  frameCallback_.clear();
}

bool McuClient::Connect(const Netlib::SocketAddress& endpoint) {
  socket_.Close();
  remote_ = endpoint;
  Netlib::SocketAddress local;
  const SOCKET s = NetHelper::CreateTcpAndConnect(&local, endpoint);
  if (s == INVALID_SOCKET) return false;
  using namespace boost::placeholders;
  socket_.Attach(s, {}, boost::bind(&McuClient::OnRecv, this, _1, _2, _3));
  return true;
}

void McuClient::Disconnect() { socket_.Close(); }

int McuClient::Send(LinkBuffer buffer, int length) {
  if (length <= 0) return 0;
  return socket_.Send(Netlib::BufferList{Netlib::Buffer(std::move(buffer), static_cast<DWORD>(length))}) != 0;
}

int McuClient::Send2(LinkBuffer buffer, int length) { return Send(std::move(buffer), length); }

void McuClient::OnRecv(Netlib::TcpRecvTask* task, const char* data, int length) {
  if (!task->GetError() && data && length > 0) {
    if (frameCallback_) frameCallback_(data, length);
    return;
  }
  CLogHelper::Log(8, L"McuClient::OnRecv()", L"Recv Message on socket[%d] --Error=%d len=%d",
                  static_cast<int>(socket_.GetSocket()), task->GetError(), length);
  task->Cancel();
  if (frameCallback_) frameCallback_(nullptr, 0);
}

}  // namespace MEET
