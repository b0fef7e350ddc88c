// The 16-bit sequence of the own media packets: 1 ... 65535, then 1 again. Advanced from the
// capture threads.
#pragma once

#include <atomic>

namespace MEET {

class PacketSequence {
 public:
  int Next() {
    if (value_.load() > 65534) value_.store(0);
    return ++value_;
  }

 private:
  std::atomic<int> value_{0};
};

}  // namespace MEET
