// What each source address has waiting for the client: the records the traffic delivered that the
// client has not taken from its queue (nor let go of) yet, and their bytes. A flood from one address fills its own share
// only; what comes from it beyond that share is dropped unacknowledged, so a sender that means it
// sends again once the client has caught up. Any thread.
#pragma once

#include <boost/shared_ptr.hpp>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "Tessel/net/codec/SmartData.h"
#include "Tessel/net/engine/SocketAddress.h"

class SourceQuota : public std::enable_shared_from_this<SourceQuota> {
 public:
  static constexpr uint32_t kRecords = 256;
  // Several of the largest records a peer sends in chunks (a picture, a file's first block): a
  // second one from a friend must not be dropped while the first still waits, since the chunked
  // sender does not send a dropped chunk again and its transfer would fail.
  static constexpr uint64_t kBytes = 16 << 20;

  static std::shared_ptr<SourceQuota> Make() { return std::shared_ptr<SourceQuota>(new SourceQuota); }

  // Whether a datagram of `bytes` from `from` may still be taken; counts it as dropped if not.
  bool HasRoom(const Netlib::SocketAddress& from, uint32_t bytes);
  // The record as the client gets it: counted against its source until its last owner lets go.
  boost::shared_ptr<SmartData::IData> Hold(SmartData::IData* record, const Netlib::SocketAddress& from, uint32_t bytes);
  // The record no longer waits: what it counted is its source's again. Nothing for one that does
  // not count (any more).
  void Taken(const SmartData::IData* record);

  uint64_t Dropped() const { return dropped_.load(); }
  // The most records one source has had waiting at once.
  uint32_t Peak() const { return peak_.load(); }

 private:
  SourceQuota() = default;
  struct Usage {
    uint32_t records = 0;
    uint64_t bytes = 0;
  };
  struct Held {
    uint64_t key;
    uint32_t bytes;
  };
  static uint64_t KeyOf(const Netlib::SocketAddress& a) { return (uint64_t{a.NetAddress()} << 16) | a.NetPort(); }

  std::mutex lock_;
  std::map<uint64_t, Usage> waiting_;
  std::map<const SmartData::IData*, Held> held_;
  std::atomic<uint64_t> dropped_{0};
  std::atomic<uint32_t> peak_{0};
};
