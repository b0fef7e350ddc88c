// Trackers of chunked transfers by key. The registry holds one reference on each tracker it lists,
// so a lookup on a receive thread can never reach a tracker that is being destroyed.
#pragma once

#include <map>

#include "Common/SysSection.h"

template <class Key, class Tracker>
class TrackerRegistry {
 public:
  TrackerRegistry() = default;
  TrackerRegistry(const TrackerRegistry&) = delete;
  TrackerRegistry& operator=(const TrackerRegistry&) = delete;
  ~TrackerRegistry() { Clear(); }

  // Lists `tracker` under `key`, in place of any tracker listed there before.
  void Add(const Key& key, Tracker* tracker) {
    tracker->AddRef();
    Tracker* old = nullptr;
    {
      CAutoLock hold(&lock_);
      Tracker*& slot = trackers_[key];
      old = slot;
      slot = tracker;
    }
    if (old) old->Release();
  }

  // The listed tracker with a reference for the caller, or null.
  Tracker* Find(const Key& key) {
    CAutoLock hold(&lock_);
    auto it = trackers_.find(key);
    if (it == trackers_.end()) return nullptr;
    it->second->AddRef();
    return it->second;
  }

  // The tracker listed under `key`, or else the one `make` returns, listed there in the same step
  // (so two threads asking at once share one), with a reference for the caller. `made` tells
  // which.
  template <class Make>
  Tracker* FindOrAdd(const Key& key, Make make, bool* made) {
    CAutoLock hold(&lock_);
    Tracker*& slot = trackers_[key];
    *made = slot == nullptr;
    if (*made) {
      slot = make();
      slot->AddRef();
    }
    slot->AddRef();
    return slot;
  }

  // Unlists `tracker` if it is still the one listed under `key`.
  void Remove(const Key& key, Tracker* tracker) {
    {
      CAutoLock hold(&lock_);
      auto it = trackers_.find(key);
      if (it == trackers_.end() || it->second != tracker) return;
      trackers_.erase(it);
    }
    tracker->Release();
  }

  void Clear() {
    std::map<Key, Tracker*> gone;
    {
      CAutoLock hold(&lock_);
      gone.swap(trackers_);
    }
    for (auto& entry : gone) entry.second->Release();
  }

  size_t Size() {
    CAutoLock hold(&lock_);
    return trackers_.size();
  }

 private:
  std::map<Key, Tracker*> trackers_;
  CSysSection lock_;
};
