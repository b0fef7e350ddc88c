// The messenger transport over one TCP link to a relay: every datagram is a TU frame naming its
// destination, and every frame received names the datagram's source. A closed or broken link is
// reported once through the error callback.
#pragma once

#include "Tessel/net/msgr/MsgrLink.h"
#include "Tessel/net/engine/SocketTemplates.h"

namespace MSGR {

class MsgrUdtSocket : public Netlib::UdtSocketT<MsgrUdtSocket, MsgrSenderTask, Netlib::RepeatTask> {};

struct MsgrUdtTraits {
  using Socket = MsgrUdtSocket;
  using SendTask = Netlib::UdtSendTask;
  using RecvTask = Netlib::UdtRecvTask;
  static constexpr const wchar_t* kRecvLog = L"MsgrUdt::OnRecv()";
};

class MsgrUdt : public MsgrLink<MsgrUdtTraits> {
 public:
  using MsgrLink::MsgrLink;
};

}  // namespace MSGR
