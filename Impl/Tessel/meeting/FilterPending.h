// What both receive-side filters share: the packet block, the hand-over from a link's thread to
// the filter's worker (the pending list under its lock, and the wake-up event) and the count of
// bytes the filter holds, pending or queued, which the filters bound per sender and in all.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>

#include "Platform/kernel/Sync.h"
#include "Platform/kernel/WinTypes.h"

namespace MEET {

// One heap block: the fields, then a copy of the received bytes.
struct FilterPacket {
  int sourceId;
  WORD sequence;
  DWORD arrival;
  int length;

  const char* Bytes() const { return reinterpret_cast<const char*>(this + 1); }
  // What a packet costs the filter: its copy, its block and its place in a queue.
  size_t Cost() const { return CostOf(length); }
  static size_t CostOf(int length) { return sizeof(FilterPacket) + static_cast<size_t>(length) + kOverhead; }
  static FilterPacket* Make(int sourceId, WORD sequence, const char* data, int length);

 private:
  static constexpr size_t kOverhead = 32;
};

class FilterPending {
 public:
  // A sender that floods a meeting is held to its share; all senders together to the whole.
  static constexpr size_t kMostBytesPerSource = 8u << 20;
  static constexpr size_t kMostBytesHeld = 64u << 20;

  explicit FilterPending(size_t mostHeld = kMostBytesHeld);
  ~FilterPending();
  FilterPending(const FilterPending&) = delete;
  FilterPending& operator=(const FilterPending&) = delete;

  // Frees what was not taken.
  void Clear();
  // The link's thread: takes the packet over and wakes the worker. Beyond the bound the oldest
  // pending packets go first.
  void Push(FilterPacket* packet);
  void Wake();
  // The oldest packet, or null.
  FilterPacket* Take();
  // Until woken, at most `ms` of the platform clock.
  void Wait(DWORD ms);

  // A packet taken is freed through here, handed on or dropped, so the count stays true.
  void Free(FilterPacket* packet);
  void Drop(FilterPacket* packet);
  // The filter holds more than its bound.
  bool OverBound() const { return held_.load() > mostHeld_; }
  size_t Held() const { return held_.load(); }
  // Packets dropped to keep the bounds.
  uint64_t Dropped() const { return dropped_.load(); }

 private:
  const size_t mostHeld_;
  CRITICAL_SECTION lock_;
  std::deque<FilterPacket*> packets_;
  // Lives as long as the object, so a link's late Push never signals a closed event.
  HANDLE event_;
  std::atomic<size_t> held_{0};
  std::atomic<uint64_t> dropped_{0};
};

// After a packet came into `source`: its sender is held to `mostPerSource` bytes and the filter to
// its whole bound, the oldest packets dropped first, beyond the whole bound those of the sender
// that holds most, not a quiet one's. A Source keeps its packets in the order they are to go, the
// first dropped first, and counts their bytes.
template <class Source>
void KeepBounds(FilterPending& pending, std::map<int, Source>& sources, Source& source, size_t mostPerSource) {
  const auto dropOldest = [&pending](Source& from) {
    FilterPacket* oldest = from.packets.front();
    from.packets.pop_front();
    from.bytes -= oldest->Cost();
    pending.Drop(oldest);
  };
  while (source.bytes > mostPerSource && !source.packets.empty()) dropOldest(source);
  while (pending.OverBound()) {
    auto fullest = sources.begin();
    for (auto it = sources.begin(); it != sources.end(); ++it) {
      if (it->second.bytes > fullest->second.bytes) fullest = it;
    }
    // What is over lies in the pending list, which keeps its own bound.
    if (fullest == sources.end() || fullest->second.packets.empty()) return;
    dropOldest(fullest->second);
  }
}

}  // namespace MEET
