// The core's queue of events waiting for the user-interface thread. Producers on any thread append
// to one list; the consumer (the user-interface thread only) takes from the other and swaps the
// two when its own runs dry, so a burst is worked through while producers append elsewhere.
// Entries come out in the order they went in. The lists change only under the spin lock held for
// writing, and nothing is delivered under it.
#pragma once

#include <deque>

#include <boost/shared_ptr.hpp>

#include "Common/SpinRWLock.h"
#include "Platform/kernel/WinTypes.h"
#include "Tessel/net/codec/SmartData.h"

namespace Core {

struct QueueEntry {
  HWND target = nullptr;
  DWORD enqueueTime = 0;  // GetTickCount when it was queued
  boost::shared_ptr<SmartData::IData> data;
};

class EventQueue {
 public:
  EventQueue() { SpinRWLock_Init(&lock_); }
  EventQueue(const EventQueue&) = delete;
  EventQueue& operator=(const EventQueue&) = delete;

  void Push(QueueEntry entry);
  // The oldest entry; false when both lists are empty. Consumer only.
  bool Take(QueueEntry& entry);
  // Entries of both lists, for the timing log.
  size_t Size();
  // Drops everything queued: nobody will drain it any more.
  void Clear();

 private:
  std::deque<QueueEntry> incoming_;  // producers append here
  std::deque<QueueEntry> outgoing_;  // the consumer takes from here first
  SpinRWLock lock_;
};

}  // namespace Core
