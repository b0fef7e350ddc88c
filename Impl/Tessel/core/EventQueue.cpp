#include "Tessel/core/EventQueue.h"

#include <utility>

namespace Core {

void EventQueue::Push(QueueEntry entry) {
  CSpinWriteLock guard(&lock_);
  incoming_.push_back(std::move(entry));
}

bool EventQueue::Take(QueueEntry& entry) {
  entry = QueueEntry();  // the previous event goes here, never under the lock
  // Only the consumer removes entries, so what it sees empty here stays empty until it looks again;
  // a producer appending meanwhile posts its own wake-up.
  if (!outgoing_.empty()) {
    CSpinWriteLock guard(&lock_);
    entry = std::move(outgoing_.front());
    outgoing_.pop_front();
    return true;
  }
  CSpinWriteLock guard(&lock_);
  if (incoming_.empty()) return false;
  entry = std::move(incoming_.front());
  incoming_.pop_front();
  if (!incoming_.empty()) incoming_.swap(outgoing_);
  return true;
}

size_t EventQueue::Size() {
  CSpinReadLock guard(&lock_);
  return incoming_.size() + outgoing_.size();
}

void EventQueue::Clear() {
  std::deque<QueueEntry> droppedIncoming;
  std::deque<QueueEntry> droppedOutgoing;
  {
    CSpinWriteLock guard(&lock_);
    droppedIncoming.swap(incoming_);
    droppedOutgoing.swap(outgoing_);
  }
  // The events are released here, outside the lock: their destructors may do anything.
}

}  // namespace Core
