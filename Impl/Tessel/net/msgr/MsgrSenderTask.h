// The messenger's send task: findable by its id while it lives, so an acknowledgement can cancel
// it, and transmitted up to three times 15 seconds apart. A datagram handed over as kind 1 leaves
// as kind 4 carrying the task's id as its sequence; any other kind is transmitted once.
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>

#include "Tessel/net/engine/Buffer.h"
#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/net/engine/SocketAddress.h"
#include "Tessel/net/engine/TaskWrappers.h"

namespace MSGR {

constexpr int kResendSeconds = 15;
constexpr int kTransmissions = 3;

template <class T>
class MsgrSenderTask : public Netlib::SearchableTask<Netlib::TimerTask<T, kResendSeconds, kTransmissions>> {
 public:
  // Rewrites the headers in the caller's buffers, so a buffer sent again goes as kind 4 with the
  // same sequence.
  void Init(SOCKET s, const Netlib::SocketAddress& to, Netlib::BufferList buffers, typename T::SentCallback sent) {
    for (const Netlib::Buffer& buffer : buffers) Stamp(buffer);
    T::Init(s, to, std::move(buffers), std::move(sent));
  }

 private:
  void Stamp(const Netlib::Buffer& buffer) {
    char* header = buffer.data.get();
    uint16_t kind = 0;
    if (buffer.length >= MsgrData::kHeaderSize) std::memcpy(&kind, header + offsetof(MsgrHeader, kind), sizeof kind);
    if (kind != kMsgrReliable) {
      this->limit = 1;
      return;
    }
    const uint16_t acked = kMsgrAcked;
    const uint32_t sequence = static_cast<uint32_t>(this->id);
    std::memcpy(header + offsetof(MsgrHeader, kind), &acked, sizeof acked);
    std::memcpy(header + offsetof(MsgrHeader, sequence), &sequence, sizeof sequence);
  }
};

}  // namespace MSGR
