// The receive-side filter of audio: like the video filter it keeps a queue per sender and hands
// packets on from a worker thread, and it restores their order by sequence number, dropping late
// and duplicate packets.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <thread>

#include "Tessel/meeting/FilterPending.h"

class CAudioFilter {
 public:
  class ICallback {
   public:
    virtual ~ICallback() = default;
    // The bytes are lent for the call.
    virtual void OnFilteredAudio(int sourceId, const char* packet, int len) = 0;
  };

  // Senders beyond the count are not taken in. What the filter holds is bounded in bytes, per
  // sender and in all (MEET::FilterPending): beyond them a sender loses its first packets in
  // sequence, and beyond the whole the sender that holds most.
  static constexpr size_t kMaxSources = 256;

  explicit CAudioFilter(size_t mostPerSource = MEET::FilterPending::kMostBytesPerSource,
                        size_t mostHeld = MEET::FilterPending::kMostBytesHeld);
  // Stop must have run.
  ~CAudioFilter() = default;
  CAudioFilter(const CAudioFilter&) = delete;
  CAudioFilter& operator=(const CAudioFilter&) = delete;

  // False when already running. A packet waits for its predecessors at most `delay` ms, and a
  // sender holds at most delay / divisor packets before its oldest goes on regardless.
  bool Start(ICallback* sink, int delay, int divisor);
  void Push(int sourceId, const char* data, int len, WORD sequence);
  // Joins the worker and frees every packet without handing it on.
  void Stop();
  // Bytes held and packets dropped to keep the bounds (read from any thread).
  size_t Held() const { return pending_.Held(); }
  uint64_t Dropped() const { return pending_.Dropped(); }

 private:
  struct Source {
    DWORD lastArrival = 0;
    WORD expected = 0;
    int sourceId = 0;
    std::list<MEET::FilterPacket*> packets;  // by sequence, counted on from the expected one
    size_t bytes = 0;
  };

  void Run();
  void AddPacket(MEET::FilterPacket* packet);
  void Insert(Source& source, MEET::FilterPacket* packet);
  void Release(Source& source, DWORD now);
  void ReleasePass();
  void FreeSources();

  const size_t mostPerSource_;
  std::map<int, Source> sources_;
  MEET::FilterPending pending_;
  std::thread worker_;
  std::atomic<bool> running_{false};
  int delay_ = 0;
  size_t queueLimit_ = 0;
  ICallback* sink_ = nullptr;
};
