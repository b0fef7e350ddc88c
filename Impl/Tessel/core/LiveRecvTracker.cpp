#include "Tessel/core/LiveRecvTracker.h"

#include <cstring>

#include "Common/LogHelper.h"
#include "Tessel/net/MsgrHeader.h"

namespace {
constexpr int kHeaderSize = static_cast<int>(MSGR::MsgrData::kHeaderSize);
}

LiveRecvTracker::LiveRecvTracker(MsgrTraffic* owner, uint32_t transferId, int sender)
    : TaskImpl(owner), key_(transferId, sender) {
  owner->RecvTrackers().Add(key_, this);
}

void LiveRecvTracker::Recv(const Netlib::SocketAddress& from, const char* data, int size) {
  if (size < kHeaderSize) return;
  const MSGR::MsgrHeader header = MSGR::ReadMsgrHeader(data);
  const uint32_t piece = static_cast<uint32_t>(size - kHeaderSize);
  {
    CAutoLock hold(&lock_);
    if (IsCancelled() || received_ + piece != header.transfer_end) return;  // out of order or repeated
    if (total_ == 0) {
      total_ = header.transfer_total;
      buffer_.reset(new char[total_ ? total_ : 1]);
    }
    if (received_ + piece > total_) {
      Finish();
      return;
    }
    idle_ = 0;
    CLogHelper::Log(8, L"LiveRecvTracker::Recv()", L"RecvLen=%d id=%d", static_cast<int>(received_),
                    static_cast<int>(header.sequence));
    std::memcpy(buffer_.get() + received_, data + kHeaderSize, piece);
    received_ += piece;
    if (received_ < total_) return;
    Finish();
  }
  // Complete: nothing else touches the buffer now, and no lock is held while the record is posted.
  GetOwner()->ProcessRecv(from, buffer_.get(), static_cast<int>(total_));
}

void LiveRecvTracker::DoComplete() {
  CAutoLock hold(&lock_);
  if (++idle_ < kIdleTicks && GetError() == 0) {
    Execute(kTickSeconds);
    return;
  }
  Finish();
}

void LiveRecvTracker::Finish() {
  Cancel();
  GetOwner()->RecvTrackers().Remove(key_, this);
}
