// The send task of the NAT-traversal socket: found by its id, which a reliable datagram carries
// as its sequence, and transmitted again 5 seconds after each transmission, three times at most,
// until the acknowledgement cancels it. Any other datagram is transmitted once.
#pragma once

#include <cstdint>

#include "Tessel/net/stun/StunHeader.h"
#include "Tessel/net/engine/TaskWrappers.h"

namespace STUN {

template <class T>
class StunSenderTask : public Netlib::SearchableTask<Netlib::TimerTask<T, 5, 3>> {
 public:
  void DoExecute() override {
    if (!marked_) {
      marked_ = true;
      const auto& buffers = this->Buffers();
      const bool reliable = !buffers.empty() &&
                            MarkReliable(reinterpret_cast<uint8_t*>(buffers.front().data.get()),
                                         buffers.front().length, static_cast<uint32_t>(this->id));
      if (!reliable) this->limit = 1;
    }
    Netlib::SearchableTask<Netlib::TimerTask<T, 5, 3>>::DoExecute();
  }

 private:
  bool marked_ = false;
};

}  // namespace STUN
