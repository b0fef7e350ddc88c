// What the filter tests share: a manual clock that counts the timed waits begun (a filter's worker
// begins one after each pass), and a sink that records what it was handed.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Platform/kernel/Clock.h"
#include "support/TestSupport.h"

namespace FilterTest {

class PassClock : public Platform::ManualClock {
 public:
  void WaitBegins() const override {
    ManualClock::WaitBegins();
    ++begun_;
  }
  int Begun() const { return begun_.load(); }

 private:
  mutable std::atomic<int> begun_{0};
};

typedef std::vector<std::pair<int, std::string>> Handed;

class Recorder {
 public:
  void Add(int sourceId, const char* bytes, int len) {
    std::lock_guard<std::mutex> guard(lock_);
    handed_.emplace_back(sourceId, std::string(bytes, static_cast<size_t>(len)));
  }
  Handed Seen() {
    std::lock_guard<std::mutex> guard(lock_);
    return handed_;
  }
  size_t Count() { return Seen().size(); }
  void Clear() {
    std::lock_guard<std::mutex> guard(lock_);
    handed_.clear();
  }

 private:
  std::mutex lock_;
  Handed handed_;
};

class ClockedFixture : public ::testing::Test {
 protected:
  // Lets the worker finish what it does now: true once it waits again after `begun` waits.
  bool Settled(int begun) {
    return TestEnv::WaitFor([&] { return clock_.Begun() > begun && clock_.TimedWaiters() > 0; });
  }
  // Hands the worker something (a packet) and lets it settle; the clock stands still meanwhile.
  template <class Action>
  bool Settled(Action action) {
    const int begun = clock_.Begun();
    action();
    return Settled(begun);
  }
  // One period of the clock, and the pass it brings.
  bool Step(uint64_t ms) {
    const int begun = clock_.Begun();
    clock_.Advance(ms);
    return Settled(begun);
  }

  PassClock clock_;
  Platform::ScopedClock installed_{clock_};
};

}  // namespace FilterTest
