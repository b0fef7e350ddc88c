// The core's side of the messenger traffic: what the traffic delivers is queued for the
// user-interface thread, and the transport's failures become the core's events (MsgrNetError,
// MsgrTimeout) there.
#pragma once

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "Tessel/net/msgr/MsgrTraffic.h"

class MsgrTrafficEvents : public MsgrTrafficLink {
 public:
  // Queues an event for the user-interface thread (the core's PostDataToSelf).
  using PostFunction = boost::function<void(const boost::shared_ptr<SmartData::IData>&)>;
  // The core's client state: 0 offline, 1 logging in, 2 online, 3 logging off.
  using StateFunction = boost::function<int()>;

  MsgrTrafficEvents(PostFunction post, StateFunction clientState);

  void Deliver(const boost::shared_ptr<SmartData::IData>& record) override;
  void ReportError(int error) override;
  void ReportTimeout(int id) override;
  bool IsOnline() override;
  // The core takes them on its user-interface thread (Tessel::OnMsgrMsg).
  bool QueuesRecords() const override { return true; }

 private:
  PostFunction post_;
  StateFunction clientState_;
};
