// A meeting link that keeps what the client sends through it, for the tests to read.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "Tessel/meeting/ClientInterface.h"

struct SentPacket {
  std::vector<uint8_t> bytes;
  bool second = false;  // sent with Send2
};

class RecordingLink : public MEET::IClientInterface {
 public:
  int Send(MEET::LinkBuffer buffer, int length) override { return Keep(buffer, length, false); }
  int Send2(MEET::LinkBuffer buffer, int length) override { return Keep(buffer, length, true); }

  std::vector<SentPacket> Sent() {
    std::lock_guard<std::mutex> guard(lock_);
    return sent_;
  }

 private:
  int Keep(const MEET::LinkBuffer& buffer, int length, bool second) {
    std::lock_guard<std::mutex> guard(lock_);
    const auto* bytes = reinterpret_cast<const uint8_t*>(buffer.get());
    sent_.push_back({std::vector<uint8_t>(bytes, bytes + length), second});
    return 1;
  }

  std::mutex lock_;
  std::vector<SentPacket> sent_;
};
