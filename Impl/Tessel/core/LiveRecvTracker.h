// Reassembles one chunked transfer from a sender, chunk by chunk in order, and hands the whole
// record to decoding. Gives up after 11 ticks of 8 seconds without progress, on a chunk past the
// announced total, or when the client leaves the online state.
#pragma once

#include <cstdint>
#include <utility>

#include "Common/SysSection.h"
#include "Tessel/core/MsgrTraffic.h"
#include "Tessel/core/TesselNotOnline.h"
#include "Tessel/net/MsgrNet.h"
#include "Tessel/net/TaskImpl.h"

class LiveRecvTracker : public Netlib::TaskImpl<Netlib::TaskBase, MsgrTraffic, TesselNotOnline> {
 public:
  static constexpr int kTickSeconds = 8;
  static constexpr int kIdleTicks = 11;
  using Key = std::pair<uint32_t, int>;  // transfer id, sender

  // Lists itself in the owner's receive-tracker registry under (transferId, sender).
  LiveRecvTracker(MsgrTraffic* owner, uint32_t transferId, int sender);

  // One chunk: the whole datagram, header included.
  void Recv(const Netlib::SocketAddress& from, const char* data, int size);

  void DoExecute() override { Complete(); }
  void DoComplete() override;  // the idle tick

 private:
  void Finish();

  const Key key_;
  MSGR::MsgrBuffer buffer_;
  uint32_t total_ = 0;
  uint32_t received_ = 0;
  int idle_ = 0;
  CSysSection lock_;
};
