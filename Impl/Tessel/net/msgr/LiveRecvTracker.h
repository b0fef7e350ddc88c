// Reassembles one chunked transfer from a sender and hands the whole record to decoding. Each
// chunk is taken at its own offset, in whatever order the receive threads get to them: a chunk is
// acknowledged before it is taken, so the next one can be on its way while this one is still being
// handled. Gives up (and says so in the log) after 11 ticks of 8 seconds without progress, on a
// chunk past the announced total, or when the client leaves the online state.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Common/SysSection.h"
#include "Tessel/net/engine/TaskImpl.h"
#include "Tessel/net/msgr/MsgrNet.h"
#include "Tessel/net/msgr/MsgrTraffic.h"

class LiveRecvTracker : public Netlib::TaskImpl<Netlib::TaskBase, MsgrTraffic, WhileOnline> {
 public:
  static constexpr int kTickSeconds = 8;
  static constexpr int kIdleTicks = 11;
  using Key = std::pair<uint32_t, int>;  // transfer id, sender

  // What became of one chunk.
  enum class Taken { Kept, Ignored, Restart };

  // The owner's receive-tracker registry lists it (MsgrTraffic::OnChunk).
  LiveRecvTracker(MsgrTraffic* owner, uint32_t transferId, int sender);

  // One chunk: the whole datagram, header included. Restart: a first chunk again, which only a
  // sender that started over under the same transfer id sends; this tracker takes nothing of it.
  Taken Recv(const Netlib::SocketAddress& from, const char* data, int size);

  const Key& GetKey() const { return key_; }

  void DoExecute() override { Complete(); }
  void DoComplete() override;  // the idle tick

 private:
  // False when the chunk does not fit the transfer: past the total, off the chunk grid, or
  // announcing another total.
  bool Fits(uint32_t start, uint32_t piece, uint32_t total) const;
  void Finish();

  const Key key_;
  MSGR::MsgrBuffer buffer_;
  uint32_t total_ = 0;
  uint32_t received_ = 0;
  std::vector<bool> taken_;  // per chunk
  int idle_ = 0;
  CSysSection lock_;
};
