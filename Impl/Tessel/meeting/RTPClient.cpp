#include "Tessel/meeting/RTPClient.h"

#include <boost/bind/bind.hpp>

#include "Common/LogHelper.h"
#include "Tessel/net/engine/NetHelper.h"

namespace MEET {

using namespace boost::placeholders;

RTPClient::RTPClient(PacketCallback packetCallback) : packetCallback_(std::move(packetCallback)) {}

RTPClient::~RTPClient() {
  Disconnect();
  packetCallback_.clear();
}

bool RTPClient::Connect(const Netlib::SocketAddress& udp, const Netlib::SocketAddress& tcp) {
  Disconnect();
  remote_ = udp;
  if (tcp.NetPort() != 0 && ConnectTcp(tcp)) return true;
  if (udp.NetPort() == 0) return false;
  return OpenUdp();
}

bool RTPClient::ConnectTcp(const Netlib::SocketAddress& tcp) {
  Netlib::SocketAddress local;
  const SOCKET s = NetHelper::CreateTcpAndConnect(&local, tcp);
  if (s == INVALID_SOCKET) return false;
  connected_ = true;
  udtSocket_.Attach(s, {}, boost::bind(&RTPClient::OnUdtRecv, this, _1, _2, _3, _4));
  return true;
}

bool RTPClient::OpenUdp() {
  Netlib::SocketAddress local;
  const SOCKET s = NetHelper::CreateUdpSocket(&local);
  if (s == INVALID_SOCKET) return false;
  connected_ = true;
  udpSocket_.Attach(s, {}, boost::bind(&RTPClient::OnUdpRecv, this, _1, _2, _3, _4));
  return true;
}

void RTPClient::Disconnect() {
  if (!connected_.exchange(false)) return;
  udpSocket_.Close();
  udtSocket_.Close();
}

int RTPClient::Send(LinkBuffer buffer, int length) {
  if (!connected_ || length <= 0) return 0;
  const Netlib::BufferList buffers{Netlib::Buffer(std::move(buffer), static_cast<DWORD>(length))};
  if (udpSocket_.GetSocket() != INVALID_SOCKET) return udpSocket_.SendTo(remote_, buffers) != 0;
  if (udtSocket_.GetSocket() != INVALID_SOCKET) return udtSocket_.SendTo(remote_, buffers) != 0;
  return 0;
}

int RTPClient::Send2(LinkBuffer buffer, int length) { return Send(std::move(buffer), length); }

void RTPClient::OnUdpRecv(Netlib::UdpRecvTask* task, const Netlib::SocketAddress& from, const char* data,
                          int length) {
  if (!connected_) return;
  if (const int error = task->GetError()) {
    CLogHelper::Log(1, L"CRTPClient::OnUdpRecv()", L"Error Happened! socket=%d,error=%d",
                    static_cast<int>(udpSocket_.GetSocket()), error);
  }
  // Anyone can send to an open port: only the media server's datagrams are its packets.
  if (from != remote_) return;
  if (length > 0 && packetCallback_) packetCallback_(data, length);
}

void RTPClient::OnUdtRecv(Netlib::UdtRecvTask* task, const Netlib::SocketAddress& /*from*/, const char* data,
                          int length) {
  if (!connected_) return;
  if (const int error = task->GetError()) {
    CLogHelper::Log(1, L"CRTPClient::OnUdtRecv()", L"Error Happened! socket=%d,error=%d",
                    static_cast<int>(udtSocket_.GetSocket()), error);
  }
  // The connection itself was made to the chosen server or relay: whatever it frames is ours.
  if (length > 0 && packetCallback_) packetCallback_(data, length);
}

}  // namespace MEET
