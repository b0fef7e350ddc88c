// A client's side of the messenger datagram protocol: sending records (large reliable ones in
// acknowledged chunks), acknowledging and de-duplicating what arrives, reassembling chunked
// transfers and decoding each datagram into a record. What it delivers and what fails it tells
// its MsgrTrafficLink; the core implements the link and owns the traffic.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <map>
#include <utility>

#include "Common/SysSection.h"
#include "Common/ThrottledLog.h"
#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/net/msgr/MsgrNet.h"
#include "Tessel/net/msgr/SourceQuota.h"
#include "Tessel/net/msgr/TrackerRegistry.h"
#include "Tessel/net/engine/RefCounter.h"
#include "Tessel/net/engine/SocketAddress.h"

namespace SmartData {
class IData;
}
class LiveSendTracker;
class LiveRecvTracker;

// What the traffic needs of the client that owns it. Any thread calls it.
class MsgrTrafficLink {
 public:
  virtual ~MsgrTrafficLink() = default;
  // A record decoded from a datagram, or the acknowledgement of one of ours (SendAckT).
  virtual void Deliver(const boost::shared_ptr<SmartData::IData>& record) = 0;
  // The transport failed with this socket error.
  virtual void ReportError(int error) = 0;
  // A reliable datagram (its sequence) or a chunked record (the id SendData returned) went
  // unacknowledged.
  virtual void ReportTimeout(int id) = 0;
  // Chunked transfers give up once the client is no longer online.
  virtual bool IsOnline() = 0;
  // Whether Deliver only queues a record for later: it then counts against its source's share
  // until MsgrTraffic::Taken (or until it is let go of); otherwise only during Deliver.
  virtual bool QueuesRecords() const { return false; }
};

class MsgrTraffic : public Netlib::RefCounter {
 public:

  // Bodies above this go in chunks.
  static constexpr int kChunkSize = 1024;
  // The largest chunked transfer a receiver assembles unless the core sets another limit.
  static constexpr uint32_t kDefaultTransferLimit = 4 * 1024 * 1024;
  // How long the duplicate filter keeps a datagram in mind.
  static constexpr uint64_t kRepeatWindowSeconds = 180;

  explicit MsgrTraffic(MsgrTrafficLink& link);
  // Lets go of every tracker, then waits until none holds this object any more.
  ~MsgrTraffic() override;

  // What the core sets as it goes online and offline. A change of transport ends the chunked
  // transfers under way.
  void SetTransport(const boost::shared_ptr<MSGR::MsgrNet>& transport);
  boost::shared_ptr<MSGR::MsgrNet> GetTransport();
  void SetUserId(int userId);
  int GetUserId();
  void SetServer(const Netlib::SocketAddress& server);
  Netlib::SocketAddress GetServer();
  void SetTransferLimit(uint32_t bytes);
  bool IsOnline() { return link_.IsOnline(); }

  // The three callbacks to build the transport with, in the order its constructor takes them.
  MSGR::RecvCallback ReceiveCallback();
  MSGR::TimeoutCallback TimeoutCallback();
  MSGR::ErrorCallback ErrorCallback();

  // An already stamped record: the transport's send id (a reliable datagram's sequence), the send
  // tracker's id for a chunked record, or 0 without a transport.
  int SendData(const Netlib::SocketAddress& to, MSGR::MsgrData& record);
  // Stamps the record reliable, from this user to `target`, and sends it to the messenger server.
  int SendToServer(int target, MSGR::MsgrData& record);
  void SendAck(const Netlib::SocketAddress& from, const MSGR::MsgrHeader& received);

  void OnReceive(const Netlib::SocketAddress& from, const char* data, int size);
  void ProcessRecv(const Netlib::SocketAddress& from, const char* data, int size);
  // True when (sender, sequence) was seen before; records it otherwise. A peer's sequences start
  // again when it restarts, so with the datagram's fingerprint (`Fingerprint`; 0 = not known) a
  // pair seen with other bytes is a new datagram: it is delivered and takes the pair over. A
  // re-sent datagram carries the same bytes.
  bool IsRepeatedMessage(int sender, uint32_t sequence, uint64_t fingerprint = 0);
  static uint64_t Fingerprint(const char* data, int size);
  // Forgets what the duplicate filter and the acknowledgement pairing hold for longer than the
  // repeat window (the core's periodic prune).
  void Prune();

  void OnTransportError(int errorCode);
  void OnTransportTimeout(int sequence);

  // Hands a whole datagram to the transport. A reliable one is remembered with its destination
  // until it is acknowledged from there or times out.
  int Transmit(const Netlib::SocketAddress& to, const MSGR::MsgrBuffer& datagram, int length);

  TrackerRegistry<LONG, LiveSendTracker>& SendTrackers() { return sendTrackers_; }
  TrackerRegistry<std::pair<uint32_t, int>, LiveRecvTracker>& RecvTrackers() { return recvTrackers_; }
  // Datagrams sent reliably and not yet acknowledged or timed out.
  size_t Unacknowledged();
  // What each source has waiting for the client, and what was dropped for it.
  const SourceQuota& Quota() const { return *quota_; }
  // A record the link queued was taken from its queue: its source's share is free again.
  void Taken(const SmartData::IData* record) { quota_->Taken(record); }

 private:
  // SendData of a record whose body takes `body` bytes.
  int SendSized(const Netlib::SocketAddress& to, MSGR::MsgrData& record, int body);
  void OnAck(const Netlib::SocketAddress& from, const MSGR::MsgrHeader& header);
  void OnData(const Netlib::SocketAddress& from, const char* data, int size, const MSGR::MsgrHeader& header);
  void OnChunk(const Netlib::SocketAddress& from, const char* data, int size, const MSGR::MsgrHeader& header);
  LiveRecvTracker* OpenRecvTracker(const std::pair<uint32_t, int>& key, bool fresh);
  uint32_t TransferLimit();
  // True when `sequence` was sent to `from` and is still waiting; forgets it then.
  bool TakeAcknowledged(uint32_t sequence, const Netlib::SocketAddress& from);
  static uint64_t NowSeconds();

  // Whether one more datagram of that source may be taken; logs (sparingly) when not.
  bool Admitted(const Netlib::SocketAddress& from, int size);

  MsgrTrafficLink& link_;
  std::shared_ptr<SourceQuota> quota_ = SourceQuota::Make();
  // What arrives from outside can come at any rate: so can these lines.
  CThrottledLog floodLog_{2, L"Tessel::OnReceive()"};
  CThrottledLog badLog_{8, L"Tessel::ProcessRecv()"};
  CThrottledLog refusedLog_{8, L"Tessel::OnReceive()"};

  CSysSection settingsLock_;
  boost::shared_ptr<MSGR::MsgrNet> transport_;
  int userId_ = 0;
  Netlib::SocketAddress server_;
  uint32_t transferLimit_ = kDefaultTransferLimit;

  struct Pending {
    Netlib::SocketAddress to;
    uint64_t since;
  };
  std::map<uint32_t, Pending> pending_;
  CSysSection pendingLock_;

  struct Seen {
    uint64_t since;
    uint64_t fingerprint;
  };
  std::map<std::pair<int, uint32_t>, Seen> seen_;
  CSysSection seenLock_;

  TrackerRegistry<LONG, LiveSendTracker> sendTrackers_;
  TrackerRegistry<std::pair<uint32_t, int>, LiveRecvTracker> recvTrackers_;
};

// The cancel policy of the trackers: they stop by themselves once the client is not online.
struct WhileOnline {
  static bool IsCancelled(bool flag, MsgrTraffic* owner) { return flag || !owner || !owner->IsOnline(); }
};
