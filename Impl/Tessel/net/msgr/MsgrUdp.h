// The messenger transport over UDP: one socket (which the core also makes a member of the LAN
// multicast group) with three receives kept pending.
#pragma once

#include "Tessel/net/msgr/MsgrLink.h"
#include "Tessel/net/engine/SocketTemplates.h"

namespace MSGR {

class MsgrUdpSocket : public Netlib::UdpSocketT<MsgrUdpSocket, MsgrSenderTask, Netlib::RepeatTask, 3> {};

struct MsgrUdpTraits {
  using Socket = MsgrUdpSocket;
  using SendTask = Netlib::UdpSendTask;
  using RecvTask = Netlib::UdpRecvTask;
  static constexpr const wchar_t* kRecvLog = L"MsgrUdp::OnRecv()";
};

class MsgrUdp : public MsgrLink<MsgrUdpTraits> {
 public:
  using MsgrLink::MsgrLink;
};

}  // namespace MSGR
