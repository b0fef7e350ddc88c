// What both receive-side filters share: the packet block, the hand-over from a link's thread to
// the filter's worker (the pending list under its lock, and the wake-up event) and the count of
// bytes the filter holds, pending or queued, which the filters bound per sender and in all.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>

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

}  // namespace MEET
