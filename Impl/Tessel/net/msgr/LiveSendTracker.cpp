#include "Tessel/net/msgr/LiveSendTracker.h"

#include <algorithm>
#include <cstring>

#include "Common/LogHelper.h"

namespace {
constexpr uint32_t kHeaderSize = MSGR::MsgrData::kHeaderSize;
}

LiveSendTracker::LiveSendTracker(MsgrTraffic* owner) : TaskImpl(owner) { owner->SendTrackers().Add(id, this); }

void LiveSendTracker::Start(const Netlib::SocketAddress& to, const MSGR::MsgrData& record, int body) {
  {
    CAutoLock hold(&lock_);
    to_ = to;
    sent_ = 0;
    total_ = static_cast<uint32_t>(body) + kHeaderSize;
    header_ = MSGR::HeaderOf(record);
    header_.transfer_id = static_cast<uint32_t>(id);
    header_.transfer_total = total_;
    header_.transfer_end = 0;
    data_.reset(new char[total_]);
    if (!MSGR::SaveData(record, data_.get(), total_)) {
      Finish();
      return;
    }
  }
  Execute(0);
  Next(0);
}

void LiveSendTracker::Next(uint32_t ackedEnd) {
  CAutoLock hold(&lock_);
  if (IsCancelled() || sent_ != ackedEnd) return;  // over, or a stale acknowledgement
  if (sent_ >= total_) {
    CLogHelper::Log(8, L"LiveSendTracker::Next()", L"m_SentLen=%u id=%d", sent_, static_cast<int>(id));
    Finish();
    return;
  }
  idle_ = 0;
  const uint32_t piece = std::min<uint32_t>(MsgrTraffic::kChunkSize, total_ - sent_);
  MSGR::MsgrHeader chunk = header_;
  chunk.length = piece + kHeaderSize;
  chunk.transfer_end = sent_ + piece;
  MSGR::MsgrBuffer datagram(new char[chunk.length]);
  MSGR::WriteMsgrHeader(chunk, datagram.get());
  std::memcpy(datagram.get() + kHeaderSize, data_.get() + sent_, piece);
  GetOwner()->Transmit(to_, datagram, static_cast<int>(chunk.length));
  sent_ += piece;
}

// A transfer that stops moving is a failed send, told to whoever sent it as the time-out of the
// id SendData returned.
void LiveSendTracker::DoComplete() {
  {
    CAutoLock hold(&lock_);
    if (++idle_ < kIdleTicks) {
      Execute(kTickSeconds);
      return;
    }
    CLogHelper::Log(2, L"LiveSendTracker::DoComplete()", L"transfer id=%d stalled at %u of %u bytes", static_cast<int>(id),
                    sent_, total_);
    Finish();
  }
  GetOwner()->OnTransportTimeout(static_cast<int>(id));
}

void LiveSendTracker::Finish() {
  CancelNow();
  GetOwner()->SendTrackers().Remove(id, this);
}
