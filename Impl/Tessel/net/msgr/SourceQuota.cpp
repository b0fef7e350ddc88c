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
    held_[record] = Held{key, bytes};
    if (usage.records > peak_.load()) peak_ = usage.records;
  }
  // The deleter keeps the quota alive: a record may outlive the traffic that made it. It lets go
  // before the memory does, so that no new record at that address is taken for this one.
  std::shared_ptr<SourceQuota> self = shared_from_this();
  return boost::shared_ptr<SmartData::IData>(record, [self](SmartData::IData* r) {
    self->Taken(r);
    delete r;
  });
}

void SourceQuota::Taken(const SmartData::IData* record) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = held_.find(record);
  if (found == held_.end()) return;
  const Held held = found->second;
  held_.erase(found);
  auto it = waiting_.find(held.key);
  if (it == waiting_.end()) return;
  if (--it->second.records == 0) {
    waiting_.erase(it);
    return;
  }
  it->second.bytes -= held.bytes;
}
