#include "Tessel/KivoCast2/RTPClient.h"

#include <boost/bind/bind.hpp>

#include "Common/LogHelper.h"
#include "Tessel/net/engine/NetHelper.h"

using namespace boost::placeholders;

RTPClient::RTPClient(RecvSink sink) : sink_(std::move(sink)) {}

RTPClient::~RTPClient() { Close(); }

bool RTPClient::Open(const Netlib::SocketAddress& relay, const Netlib::SocketAddress& destination) {
  relay_ = relay;
  destination_ = destination;
  Close();
  Netlib::SocketAddress local;
  if (relay.NetAddress() != 0) {
    const SOCKET s = NetHelper::CreateTcpAndConnect(&local, relay);
    if (s == INVALID_SOCKET) return false;
    udt_.Attach(s, {}, boost::bind(&RTPClient::OnUdtRecv, this, _1, _2, _3, _4));
    return true;
  }
  const SOCKET s = NetHelper::CreateUdpSocket(&local);
  if (s == INVALID_SOCKET) return false;
  udp_.Attach(s, {}, boost::bind(&RTPClient::OnUdpRecv, this, _1, _2, _3, _4));
  return true;
}

void RTPClient::Send(boost::shared_array<char> buffer, int length) {
  if (length <= 0) return;
  const Netlib::BufferList buffers{Netlib::Buffer(std::move(buffer), static_cast<DWORD>(length))};
  if (udp_.GetSocket() != INVALID_SOCKET) {
    udp_.SendTo(destination_, buffers);
  } else if (udt_.GetSocket() != INVALID_SOCKET) {
    udt_.SendTo(destination_, buffers);
  }
}

void RTPClient::Close() {
  udp_.Close(false);
  udt_.Close(false);
}

void RTPClient::OnUdpRecv(Netlib::UdpRecvTask* task, const Netlib::SocketAddress& from, const char* data,
                          int length) {
  if (const int error = task->GetError()) {
    DebugPrintf(L"OnUdpRecv()--Error Happened! socket=%d,error=%d\n", static_cast<int>(udp_.GetSocket()), error);
  }
  // Anyone can send to an open port: only the cast server's datagrams belong to the session.
  if (length > 0 && from == destination_ && sink_) sink_(data, length);
}

void RTPClient::OnUdtRecv(Netlib::UdtRecvTask* task, const Netlib::SocketAddress& from, const char* data,
                          int length) {
  if (const int error = task->GetError()) {
    DebugPrintf(L"OnUdtRecv()--Error Happened! socket=%d,error=%d\n", static_cast<int>(udt_.GetSocket()), error);
  }
  // The relay names each datagram's sender in its frame.
  if (length > 0 && from == destination_ && sink_) sink_(data, length);
}
