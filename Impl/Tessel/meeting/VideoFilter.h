// The receive-side filter of video: packets pushed by a link's thread are kept in one queue per
// sender and handed to the sink on a worker thread, paced so that a burst is spread over time.
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <cstdint>
#include <map>
#include <thread>

#include "Tessel/meeting/FilterPending.h"

class CVideoFilter {
 public:
  class ICallback {
   public:
    virtual ~ICallback() = default;
    // The bytes are lent for the call.
    virtual void OnFilteredVideo(int sourceId, const char* packet, int len) = 0;
  };

  // Senders beyond the count are not taken in. What the filter holds is bounded in bytes, per
  // sender and in all (MEET::FilterPending): beyond them a sender loses its oldest packets, and
  // beyond the whole the sender that holds most.
  static constexpr size_t kMaxSources = 256;

  explicit CVideoFilter(size_t mostPerSource = MEET::FilterPending::kMostBytesPerSource,
                        size_t mostHeld = MEET::FilterPending::kMostBytesHeld);
  // Stop must have run.
  ~CVideoFilter() = default;
  CVideoFilter(const CVideoFilter&) = delete;
  CVideoFilter& operator=(const CVideoFilter&) = delete;

  // False when already running (or for a rate below 1). `rate` is packets per second per sender;
  // the pacing does not depend on the target delay the caller names.
  bool Start(ICallback* sink, int targetDelay, int rate);
  void Push(int sourceId, const char* packet, int len);
  // Joins the worker and frees every packet without handing it on.
  void Stop();
  // Senders that have a queue (read from any thread).
  size_t Sources() const { return sourceCount_.load(); }
  // Bytes held and packets dropped to keep the bounds (read from any thread).
  size_t Held() const { return pending_.Held(); }
  uint64_t Dropped() const { return pending_.Dropped(); }

 private:
  struct Source {
    DWORD baseTime = 0;
    DWORD lastArrival = 0;
    int sourceId = 0;
    std::deque<MEET::FilterPacket*> packets;
    size_t bytes = 0;
  };

  void Run();
  void QueueFrame(MEET::FilterPacket* packet);
  void ReleasePass();
  void FreeSources();

  const size_t mostPerSource_;
  int rate_ = 0;
  std::map<int, Source> sources_;
  MEET::FilterPending pending_;
  std::thread worker_;
  std::atomic<bool> running_{false};
  ICallback* sink_ = nullptr;
  std::atomic<size_t> sourceCount_{0};
};
