// What both receive-side filters share: the packet block and the hand-over from a link's thread
// to the filter's worker (the pending list under its lock, and the wake-up event).
#pragma once

#include <cstddef>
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
  static FilterPacket* Make(int sourceId, WORD sequence, const char* data, int length);
  static void Free(FilterPacket* packet);
};

class FilterPending {
 public:
  // Far beyond what a worker that keeps up ever has waiting; beyond it the link's newest packet goes.
  static constexpr size_t kMaxPending = 8192;

  FilterPending();
  ~FilterPending();
  FilterPending(const FilterPending&) = delete;
  FilterPending& operator=(const FilterPending&) = delete;

  // Frees what was not taken.
  void Clear();
  // The link's thread: takes the packet over and wakes the worker.
  void Push(FilterPacket* packet);
  void Wake();
  // The oldest packet, or null.
  FilterPacket* Take();
  // Until woken, at most `ms` of the platform clock.
  void Wait(DWORD ms);

 private:
  CRITICAL_SECTION lock_;
  std::deque<FilterPacket*> packets_;
  // Lives as long as the object, so a link's late Push never signals a closed event.
  HANDLE event_;
};

}  // namespace MEET
