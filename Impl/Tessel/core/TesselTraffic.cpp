// The core's messenger traffic: every operation goes to the MsgrTraffic the core owns, which keeps
// the transport, the trackers of chunked records and the duplicate filter.
#include <boost/make_shared.hpp>

#include "Tessel/core/Tessel.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/net/msgr/MsgrUdp.h"
#include "Tessel/net/msgr/MsgrUdt.h"

int Tessel::SendData(const Netlib::SocketAddress& to, MSGR::MsgrData* record) {
  return record ? traffic_.SendData(to, *record) : 0;
}

int Tessel::SendToServer(int target, MSGR::MsgrData* record) {
  return record ? traffic_.SendToServer(target, *record) : 0;
}

// The transport's callbacks go to the traffic: datagrams, time-outs and errors.
boost::shared_ptr<MSGR::MsgrNet> Tessel::NewMsgrNet(bool relay) {
  if (relay) {
    return boost::make_shared<MSGR::MsgrUdt>(traffic_.ReceiveCallback(), traffic_.TimeoutCallback(),
                                             traffic_.ErrorCallback());
  }
  return boost::make_shared<MSGR::MsgrUdp>(traffic_.ReceiveCallback(), traffic_.TimeoutCallback(),
                                           traffic_.ErrorCallback());
}

void Tessel::SetMsgrNet(const boost::shared_ptr<MSGR::MsgrNet>& net, const Netlib::SocketAddress& server,
                        int serverId) {
  msgrServer_ = server;
  msgrServerId_ = serverId;
  traffic_.SetUserId(userId_);
  traffic_.SetServer(server);
  traffic_.SetTransport(net);
}

// The Offline record to the messenger server; its acknowledgement or time-out ends the login.
int Tessel::SendLogoffNotice() {
  MSGR::OfflineT<MSGR::MsgrData> offline;
  offline.user = userId_;
  FillMsgrHeader(MSGR::kMsgrReliable, userId_, msgrServerId_, &offline);
  return SendData(msgrServer_, &offline);
}
