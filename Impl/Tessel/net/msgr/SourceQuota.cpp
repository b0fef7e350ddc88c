#include "Tessel/net/msgr/SourceQuota.h"

bool SourceQuota::HasRoom(const Netlib::SocketAddress& from, uint32_t bytes) {
  std::lock_guard<std::mutex> hold(lock_);
  auto it = waiting_.find(KeyOf(from));
  if (it == waiting_.end() || (it->second.records < kRecords && it->second.bytes + bytes <= kBytes)) return true;
  ++dropped_;
  return false;
}

boost::shared_ptr<SmartData::IData> SourceQuota::Hold(SmartData::IData* record, const Netlib::SocketAddress& from,
                                                      uint32_t bytes) {
  const uint64_t key = KeyOf(from);
  {
    std::lock_guard<std::mutex> hold(lock_);
    Usage& usage = waiting_[key];
    ++usage.records;
    usage.bytes += bytes;
    if (usage.records > peak_.load()) peak_ = usage.records;
  }
  // The deleter keeps the quota alive: a record may outlive the traffic that made it.
  std::shared_ptr<SourceQuota> self = shared_from_this();
  return boost::shared_ptr<SmartData::IData>(record, [self, key, bytes](SmartData::IData* r) {
    delete r;
    self->Release(key, bytes);
  });
}

void SourceQuota::Release(uint64_t key, uint32_t bytes) {
  std::lock_guard<std::mutex> hold(lock_);
  auto it = waiting_.find(key);
  if (it == waiting_.end()) return;
  if (--it->second.records == 0) {
    waiting_.erase(it);
    return;
  }
  it->second.bytes -= bytes;
}
