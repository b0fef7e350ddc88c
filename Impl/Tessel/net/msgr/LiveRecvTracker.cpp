#include "Tessel/net/msgr/LiveRecvTracker.h"

#include <algorithm>
#include <cstring>

#include "Common/LogHelper.h"
#include "Tessel/net/msgr/MsgrHeader.h"

namespace {
constexpr int kHeaderSize = static_cast<int>(MSGR::MsgrData::kHeaderSize);
constexpr uint32_t kChunk = static_cast<uint32_t>(MsgrTraffic::kChunkSize);
}

LiveRecvTracker::LiveRecvTracker(MsgrTraffic* owner, uint32_t transferId, int sender)
    : TaskImpl(owner), key_(transferId, sender) {}

bool LiveRecvTracker::Fits(uint32_t start, uint32_t piece, uint32_t total) const {
  if (total != total_ || start >= total || start % kChunk != 0) return false;
  return piece == std::min(kChunk, total - start);
}

LiveRecvTracker::Taken LiveRecvTracker::Recv(const Netlib::SocketAddress& from, const char* data, int size) {
  if (size <= kHeaderSize) return Taken::Ignored;
  const MSGR::MsgrHeader header = MSGR::ReadMsgrHeader(data);
  const uint32_t piece = static_cast<uint32_t>(size - kHeaderSize);
  if (header.transfer_end < piece) return Taken::Ignored;
  const uint32_t start = header.transfer_end - piece;
  {
    CAutoLock hold(&lock_);
    if (IsCancelled()) return Taken::Ignored;
    if (total_ == 0 && header.transfer_total > 0) {
      total_ = header.transfer_total;
      buffer_.reset(new char[total_]);
      taken_.assign((total_ + kChunk - 1) / kChunk, false);
    }
    if (!Fits(start, piece, header.transfer_total)) {
      if (header.transfer_end <= total_) return Taken::Ignored;
      CLogHelper::Log(8, L"LiveRecvTracker::Recv()", L"chunk past the total from=%d id=%u end=%u total=%u", key_.second,
                      key_.first, header.transfer_end, total_);
      Finish();
      return Taken::Ignored;
    }
    const size_t index = start / kChunk;
    if (taken_[index]) return index == 0 ? Taken::Restart : Taken::Ignored;
    taken_[index] = true;
    idle_ = 0;
    std::memcpy(buffer_.get() + start, data + kHeaderSize, piece);
    received_ += piece;
    if (received_ < total_) return Taken::Kept;
    CLogHelper::Log(8, L"LiveRecvTracker::Recv()", L"RecvLen=%d id=%u from=%d", static_cast<int>(total_), key_.first,
                    key_.second);
    Finish();
  }
  // Complete: nothing else touches the buffer now, and no lock is held while the record is posted.
  GetOwner()->ProcessRecv(from, buffer_.get(), static_cast<int>(total_));
  return Taken::Kept;
}

void LiveRecvTracker::DoComplete() {
  CAutoLock hold(&lock_);
  if (++idle_ < kIdleTicks && GetError() == 0) {
    Execute(kTickSeconds);
    return;
  }
  CLogHelper::Log(2, L"LiveRecvTracker::DoComplete()", L"transfer from=%d id=%u stalled at %u of %u bytes", key_.second,
                  key_.first, received_, total_);
  Finish();
}

void LiveRecvTracker::Finish() {
  CancelNow();
  GetOwner()->RecvTrackers().Remove(key_, this);
}
