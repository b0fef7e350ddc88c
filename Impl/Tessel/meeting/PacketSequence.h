// The 16-bit sequence of the own media packets: 1 ... 65535, then 1 again. Advanced from the
// capture threads.
#pragma once

#include <atomic>

namespace MEET {

class PacketSequence {
 public:
  // One compare-exchange, so two threads never take the same number nor step past 65535.
  int Next() {
    int current = value_.load();
    int next = 0;
    do {
      next = current >= 65535 ? 1 : current + 1;
    } while (!value_.compare_exchange_weak(current, next));
    return next;
  }

 private:
  std::atomic<int> value_{0};
};

}  // namespace MEET
