// The receive-side filters of meeting media, both running on a manual clock, driven by a script:
// audio packets (a sender and a sequence number), video packets, floods of either from one sender
// or from many, and time. Promises: every packet handed on is one that was pushed, from its
// sender, and none twice; a sender's audio comes out in sequence order and its video in arrival
// order; a sender never has more packets held than its queue's bound, and the video filter never
// keeps more senders than its own.
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FuzzTarget.h"
#include "Platform/kernel/Clock.h"
#include "Tessel/meeting/AudioFilter.h"
#include "Tessel/meeting/VideoFilter.h"

namespace {

enum Op : uint8_t { kAudio, kVideo, kAudioFlood, kVideoFlood, kAudioSenders, kVideoSenders, kTime, kLongTime, kOps };

// A flood goes a little beyond a sender's queue, the senders beyond the filters' count of them.
const int kFlood = 640;
const int kSenders = 260;
const size_t kMostPushes = 1400;
const int kMostSteps = 16;
// Longer than either filter's pass, so every step ends both workers' waits.
const uint64_t kStepMs = 50;
// The audio filter forgets a sender silent for this long.
const uint64_t kAudioSourceIdleMs = 10000;

// The filters' settings a run uses: audio delay and divisor (its queue limit is their quotient),
// video rate.
struct Settings {
  int delay, divisor, rate;
};
const Settings kSettings[] = {{200, 10, 20}, {2000, 1, 10}, {100, 100, 40}};

class CountingClock : public Platform::ManualClock {
 public:
  void WaitBegins() const override {
    ManualClock::WaitBegins();
    ++begun_;
  }
  int Begun() const { return begun_.load(); }

 private:
  mutable std::atomic<int> begun_{0};
};

// A pushed packet says who sent it and which push it was.
std::string Packet(int source, uint32_t serial, size_t length) {
  std::string bytes(std::max<size_t>(length, 6), '\0');
  bytes[0] = static_cast<char>(source & 0xFF);
  bytes[1] = static_cast<char>(source >> 8);
  for (int i = 0; i < 4; ++i) bytes[2 + i] = static_cast<char>(serial >> (8 * i));
  return bytes;
}

struct Pushed {
  int source;
  WORD sequence;
  size_t op;  // the script step that pushed it
  uint64_t ms;
};

struct Handed {
  int source;
  uint32_t serial;
  size_t op;  // the step during which it came out
};

class Sink : public CAudioFilter::ICallback, public CVideoFilter::ICallback {
 public:
  void OnFilteredAudio(int source, const char* packet, int len) override { Add(audio_, source, packet, len); }
  void OnFilteredVideo(int source, const char* packet, int len) override { Add(video_, source, packet, len); }
  void SetOp(size_t op) {
    std::lock_guard<std::mutex> hold(lock_);
    op_ = op;
  }
  std::vector<Handed> Audio() {
    std::lock_guard<std::mutex> hold(lock_);
    return audio_;
  }
  std::vector<Handed> Video() {
    std::lock_guard<std::mutex> hold(lock_);
    return video_;
  }

 private:
  void Add(std::vector<Handed>& into, int source, const char* packet, int len) {
    FUZZ_CHECK(len >= 6);
    const auto* b = reinterpret_cast<const unsigned char*>(packet);
    FUZZ_CHECK((b[0] | b[1] << 8) == source);
    std::lock_guard<std::mutex> hold(lock_);
    into.push_back(Handed{source, b[2] | b[3] << 8 | b[4] << 16 | static_cast<uint32_t>(b[5]) << 24, op_});
  }
  std::mutex lock_;
  size_t op_ = 0;
  std::vector<Handed> audio_, video_;
};

class Run {
 public:
  Run(const uint8_t* data, size_t size) : at_(data), end_(data + size) {}

  void Go() {
    const Settings& s = kSettings[Byte() % (sizeof kSettings / sizeof kSettings[0])];
    const int before = clock_.Begun();
    FUZZ_CHECK(audio_.Start(&sink_, s.delay, s.divisor));
    FUZZ_CHECK(video_.Start(&sink_, 0, s.rate));
    Settle(before, 2);  // both workers wait for their first packet
    while (at_ < end_ && pushes_ < kMostPushes) Step();
    audio_.Stop();
    video_.Stop();
    Check(sink_.Audio(), audioPushed_, CAudioFilter::kMaxQueuedPerSource, true);
    Check(sink_.Video(), videoPushed_, CVideoFilter::kMaxQueuedPerSource, false);
  }

 private:
  uint8_t Byte() { return at_ < end_ ? *at_++ : 0; }
  uint16_t Word() {
    const uint8_t low = Byte();
    return static_cast<uint16_t>(low | Byte() << 8);
  }

  void Step() {
    sink_.SetOp(++op_);
    const uint8_t op = Byte() % kOps;
    const int source = Byte() % 8;
    if (op == kAudio) {
      const WORD sequence = Word();
      PushAudio(source, sequence, Byte() % 32);
    }
    if (op == kVideo) PushVideo(source, Byte() % 32);
    if (op == kAudioFlood) {
      const WORD first = Word();
      for (int i = 0, n = Word() % kFlood; i < n; ++i) PushAudio(source, static_cast<WORD>(first + i), 6);
    }
    if (op == kVideoFlood) {
      for (int i = 0, n = Word() % kFlood; i < n; ++i) PushVideo(source, 6);
    }
    if (op == kAudioSenders) {
      const WORD sequence = Word();
      for (int id = 0; id < kSenders; ++id) PushAudio(id, sequence, 6);
    }
    if (op == kVideoSenders) {
      for (int id = 0; id < kSenders; ++id) PushVideo(id, 6);
    }
    FUZZ_CHECK(video_.Sources() <= CVideoFilter::kMaxSources);
    if ((op == kTime || op == kLongTime) && steps_++ < kMostSteps) {
      const int before = clock_.Begun();
      clock_.Advance(op == kTime ? kStepMs + Byte() * 20u : 61000);
      Settle(before, 2);
    }
  }

  // Each packet is settled before the next goes: only a worker that waits when a packet comes is
  // known to have taken it once it waits again.
  void PushAudio(int source, WORD sequence, size_t length) {
    if (pushes_++ >= kMostPushes) return;
    const std::string bytes = Packet(source, static_cast<uint32_t>(audioPushed_.size()), length);
    audioPushed_.push_back(Pushed{source, sequence, op_, clock_.NowMs()});
    const int before = clock_.Begun();
    audio_.Push(source, bytes.data(), static_cast<int>(bytes.size()), sequence);
    Settle(before, 1);
  }

  void PushVideo(int source, size_t length) {
    if (pushes_++ >= kMostPushes) return;
    const std::string bytes = Packet(source, static_cast<uint32_t>(videoPushed_.size()), length);
    videoPushed_.push_back(Pushed{source, 0, op_, clock_.NowMs()});
    const int before = clock_.Begun();
    video_.Push(source, bytes.data(), static_cast<int>(bytes.size()));
    Settle(before, 1);
  }

  // Until `waits` waits began after `before` and both workers wait again: a worker waiting when a
  // packet came, or once its wait was passed by the clock, has done what that set off.
  void Settle(int before, int waits) {
    while (clock_.Begun() < before + waits || clock_.TimedWaiters() < 2) std::this_thread::yield();
  }

  void Check(const std::vector<Handed>& handed, const std::vector<Pushed>& pushed, size_t bound, bool bySequence) {
    std::vector<bool> seen(pushed.size(), false);
    std::map<int, const Handed*> last;
    for (const Handed& h : handed) {
      FUZZ_CHECK(h.serial < pushed.size() && !seen[h.serial]);
      seen[h.serial] = true;
      const Pushed& p = pushed[h.serial];
      FUZZ_CHECK(p.source == h.source && p.op <= h.op);
      auto previous = last.find(h.source);
      if (previous != last.end()) {
        const Pushed& before = pushed[previous->second->serial];
        // A sender silent for longer than the audio filter keeps one starts its order anew.
        if (bySequence && (p.ms > before.ms ? p.ms - before.ms : before.ms - p.ms) <= kAudioSourceIdleMs) {
          FUZZ_CHECK(static_cast<int16_t>(static_cast<WORD>(p.sequence - before.sequence)) > 0);
        }
        if (!bySequence) FUZZ_CHECK(h.serial > previous->second->serial);
      }
      last[h.source] = &h;
    }
    // What a sender had pushed by the end of a step and came out later was held at that moment.
    for (size_t op = 1; op <= op_; ++op) {
      std::map<int, size_t> held;
      for (const Handed& h : handed) {
        if (h.op > op && pushed[h.serial].op <= op) FUZZ_CHECK(++held[h.source] <= bound);
      }
    }
  }

  const uint8_t* at_;
  const uint8_t* end_;
  CountingClock clock_;
  Platform::ScopedClock installed_{clock_};
  Sink sink_;
  CAudioFilter audio_;
  CVideoFilter video_;
  std::vector<Pushed> audioPushed_, videoPushed_;
  size_t op_ = 0, pushes_ = 0;
  int steps_ = 0;
};

std::string Ops(std::initializer_list<int> bytes) {
  std::string ops;
  for (int b : bytes) ops += static_cast<char>(b);
  return ops;
}

}  // namespace

TESSEL_FUZZ_TARGET(MediaFilters) {
  Run(data, size).Go();
  return 0;
}

TESSEL_FUZZ_SEEDS(MediaFilters) {
  return {
      // In order, out of order, late and twice; then time.
      Ops({0, kAudio, 1, 4, 0, 9, kAudio, 1, 6, 0, 9, kAudio, 1, 5, 0, 9, kAudio, 1, 3, 0, 9, kAudio, 1, 6, 0, 9,
           kTime, 0, 10, kVideo, 2, 9, kVideo, 2, 9, kVideo, 3, 9, kTime, 0, 0, kTime, 0, 0}),
      // Across the wrap of the sequence numbers, one lost.
      Ops({1, kAudio, 4, 0xFD, 0xFF, 9, kAudio, 4, 0xFF, 0xFF, 9, kAudio, 4, 0x00, 0x00, 9, kTime, 0, 120,
           kAudio, 4, 0x01, 0x00, 9, kTime, 0, 0}),
      // Floods and many senders.
      Ops({0, kAudioFlood, 2, 0, 0x10, 0x58, 0x02, kVideoFlood, 3, 0x60, 0x02, kAudioSenders, 0, 7, 0,
           kVideoSenders, 0, kTime, 0, 5, kLongTime, 0, kTime, 0, 0}),
      Ops({2, kVideoFlood, 1, 0x10, 0x00, kTime, 0, 200, kVideoFlood, 1, 0x70, 0x02, kTime, 0, 0, kTime, 0, 0}),
  };
}
