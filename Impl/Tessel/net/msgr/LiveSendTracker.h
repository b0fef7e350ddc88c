// Sends one large reliable record as chunks of at most 1024 bytes, one at a time: the next chunk
// leaves when the acknowledgement of the previous one arrives. Gives up after 10 ticks of 8
// seconds without progress, reported as the time-out of its id, or when the client leaves the
// online state.
#pragma once

#include <cstdint>

#include "Common/SysSection.h"
#include "Tessel/net/engine/TaskImpl.h"
#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/net/msgr/MsgrNet.h"
#include "Tessel/net/msgr/MsgrTraffic.h"

class LiveSendTracker : public Netlib::TaskImpl<Netlib::TaskBase, MsgrTraffic, WhileOnline> {
 public:
  static constexpr int kTickSeconds = 8;
  static constexpr int kIdleTicks = 10;

  // Lists itself in the owner's send-tracker registry under its id.
  explicit LiveSendTracker(MsgrTraffic* owner);

  // Serialises the record (whose body takes `body` bytes) and sends its first chunk.
  void Start(const Netlib::SocketAddress& to, const MSGR::MsgrData& record, int body);
  // An acknowledgement echoed `ackedEnd`: send the chunk after it, or finish.
  void Next(uint32_t ackedEnd);

  void DoExecute() override { Complete(); }
  void DoComplete() override;  // the idle tick

 private:
  void Finish();

  Netlib::SocketAddress to_;
  MSGR::MsgrHeader header_{};
  uint32_t total_ = 0;
  uint32_t sent_ = 0;
  int idle_ = 0;
  MSGR::MsgrBuffer data_;
  CSysSection lock_;
};
