// A messenger client made of the traffic alone, for tests: a transport of either kind attached to
// the messenger test server (or, over UDP, to an address in front of it), every record it
// delivers and every failure it reports kept.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "KeepingTrafficLink.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/net/msgr/MsgrNetFixture.h"
#include "Tessel/net/msgr/MsgrTraffic.h"

class TrafficClient {
 public:
  TrafficClient(int user, MsgrNetTest::Link link, const TestServers::MessengerServer& server)
      : TrafficClient(user, link, server, server.UdpAddress()) {}
  // Over UDP to `serverAddress` (a path in front of the server).
  TrafficClient(int user, const TestServers::MessengerServer& server, const Netlib::SocketAddress& serverAddress)
      : TrafficClient(user, MsgrNetTest::Link::Udp, server, serverAddress) {}

  // The transport first, so that no callback reaches the traffic while it goes; `whileClockMoves`
  // runs the close while the test's clock moves on (it waits on it).
  void Close(const std::function<void(const std::function<void()>&)>& whileClockMoves) {
    whileClockMoves([&] { net_->Close(); });
    traffic_.SetTransport(nullptr);
  }

  // The user's presence to the server, so that the server learns where it is.
  int Announce(int serverId) {
    MSGR::Online2T<MSGR::MsgrData> online;
    online.user = traffic_.GetUserId();
    return traffic_.SendToServer(serverId, online);
  }

  template <class R>
  std::vector<boost::shared_ptr<R>> EventsOf() {
    return link_.RecordsOf<R>();
  }
  std::vector<int> Timeouts() { return link_.Timeouts(); }
  MsgrTraffic& Traffic() { return traffic_; }
  KeepingTrafficLink& Link() { return link_; }
  bool Attached() const { return attached_; }

 private:
  TrafficClient(int user, MsgrNetTest::Link link, const TestServers::MessengerServer& server,
                const Netlib::SocketAddress& serverAddress) {
    net_.reset(MsgrNetTest::MakeNet(link, traffic_.ReceiveCallback(), traffic_.TimeoutCallback(),
                                    traffic_.ErrorCallback())
                   .release());
    attached_ = MsgrNetTest::AttachTo(*net_, link, server) != INVALID_SOCKET;
    traffic_.SetTransport(net_);
    traffic_.SetUserId(user);
    traffic_.SetServer(serverAddress);
  }

  KeepingTrafficLink link_;
  MsgrTraffic traffic_{link_};
  boost::shared_ptr<MSGR::MsgrNet> net_;
  bool attached_ = false;
};
