#include "Tessel/net/msgr/MsgrTraffic.h"

#include <boost/bind/bind.hpp>
#include <cstring>

#include "Common/LogHelper.h"
#include "Platform/kernel/Clock.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "Tessel/net/msgr/LiveRecvTracker.h"
#include "Tessel/net/msgr/LiveSendTracker.h"
#include "Tessel/net/msgr/MsgrMessages.h"

using MSGR::MsgrHeader;
using Netlib::SocketAddress;

namespace {
constexpr int kHeaderSize = static_cast<int>(MSGR::MsgrData::kHeaderSize);
}

MsgrTraffic::MsgrTraffic(MsgrTrafficLink& link) : link_(link) {}

MsgrTraffic::~MsgrTraffic() {
  sendTrackers_.Clear();
  recvTrackers_.Clear();
}

// Chunked transfers belong to the transport they began on: a new one (or none, offline) lets
// them go.
void MsgrTraffic::SetTransport(const boost::shared_ptr<MSGR::MsgrNet>& transport) {
  {
    CAutoLock hold(&settingsLock_);
    if (transport_ == transport) return;
    transport_ = transport;
  }
  sendTrackers_.Clear();
  recvTrackers_.Clear();
}

boost::shared_ptr<MSGR::MsgrNet> MsgrTraffic::GetTransport() {
  CAutoLock hold(&settingsLock_);
  return transport_;
}

void MsgrTraffic::SetUserId(int userId) {
  CAutoLock hold(&settingsLock_);
  userId_ = userId;
}

int MsgrTraffic::GetUserId() {
  CAutoLock hold(&settingsLock_);
  return userId_;
}

void MsgrTraffic::SetServer(const SocketAddress& server) {
  CAutoLock hold(&settingsLock_);
  server_ = server;
}

SocketAddress MsgrTraffic::GetServer() {
  CAutoLock hold(&settingsLock_);
  return server_;
}

void MsgrTraffic::SetTransferLimit(uint32_t bytes) {
  CAutoLock hold(&settingsLock_);
  transferLimit_ = bytes;
}

MSGR::RecvCallback MsgrTraffic::ReceiveCallback() {
  using namespace boost::placeholders;
  return boost::bind(&MsgrTraffic::OnReceive, this, _1, _2, _3);
}

MSGR::TimeoutCallback MsgrTraffic::TimeoutCallback() {
  using namespace boost::placeholders;
  return boost::bind(&MsgrTraffic::OnTransportTimeout, this, _1);
}

MSGR::ErrorCallback MsgrTraffic::ErrorCallback() {
  using namespace boost::placeholders;
  return boost::bind(&MsgrTraffic::OnTransportError, this, _1);
}

int MsgrTraffic::SendData(const SocketAddress& to, MSGR::MsgrData& record) {
  return SendSized(to, record, record.GetSize());
}

// The body's size is counted once per send: a long text's count costs nearly what its conversion
// costs.
int MsgrTraffic::SendSized(const SocketAddress& to, MSGR::MsgrData& record, int body) {
  if (!GetTransport()) {
    CLogHelper::Log(8, L"Tessel::SendData()", L"Failed!!!! Net not Exist!!!");
    return 0;
  }
  if (MSGR::HeaderOf(record).kind == MSGR::kMsgrReliable && body > kChunkSize) {
    LiveSendTracker* tracker = new LiveSendTracker(this);
    tracker->AddRef();
    const int id = tracker->id;
    tracker->Start(to, record, body);
    tracker->Release();
    return id;
  }
  const int length = body + kHeaderSize;
  MSGR::MsgrBuffer datagram(new char[length]);
  if (!MSGR::SaveData(record, datagram.get(), length)) return 0;
  return Transmit(to, datagram, length);
}

int MsgrTraffic::SendToServer(int target, MSGR::MsgrData& record) {
  const SocketAddress server = GetServer();
  const int body = FillMsgrHeaderTo(MSGR::kMsgrReliable, GetUserId(), target, server, &record);
  return SendSized(server, record, body);
}

int MsgrTraffic::Transmit(const SocketAddress& to, const MSGR::MsgrBuffer& datagram, int length) {
  const boost::shared_ptr<MSGR::MsgrNet> transport = GetTransport();
  if (!transport || length < kHeaderSize) return 0;
  if (MSGR::ReadMsgrHeader(datagram.get()).kind != MSGR::kMsgrReliable) return transport->Send(to, datagram, length);
  // Listed before it leaves (on loopback the acknowledgement can arrive before Send returns), and
  // no lock held across the send, so acknowledgements never wait for one.
  const Pending waiting{to, NowSeconds()};
  return transport->Send(to, datagram, length, [this, &waiting](int id) {
    CAutoLock hold(&pendingLock_);
    pending_[static_cast<uint32_t>(id)] = waiting;
  });
}

void MsgrTraffic::SendAck(const SocketAddress& from, const MsgrHeader& received) {
  const boost::shared_ptr<MSGR::MsgrNet> transport = GetTransport();
  if (!transport) {
    CLogHelper::Log(8, L"Tessel::SendAck()", L"Failed!!!! Net not Exist!!!");
    return;
  }
  MsgrHeader ack = received;
  ack.magic = MSGR::kMsgrMagic;
  ack.length = kHeaderSize;
  ack.kind = MSGR::kMsgrAck;
  ack.sender = GetUserId();
  ack.target = received.sender;
  ack.address = from.NetAddress();
  ack.port = from.NetPort();
  MSGR::MsgrBuffer datagram(new char[kHeaderSize]);
  MSGR::WriteMsgrHeader(ack, datagram.get());
  transport->Send(from, datagram, kHeaderSize);
}

void MsgrTraffic::OnReceive(const SocketAddress& from, const char* data, int size) {
  if (!data || size < kHeaderSize) return;
  const MsgrHeader header = MSGR::ReadMsgrHeader(data);
  if (header.kind == MSGR::kMsgrAck) {
    OnAck(from, header);
    return;
  }
  // Before it is acknowledged: what is dropped here its sender sends again.
  if (!Admitted(from, size)) return;
  if (header.kind == MSGR::kMsgrAcked) {
    OnData(from, data, size, header);
    return;
  }
  ProcessRecv(from, data, size);
}

bool MsgrTraffic::Admitted(const SocketAddress& from, int size) {
  if (quota_->HasRoom(from, static_cast<uint32_t>(size))) return true;
  floodLog_.Log(L"%s has %u records waiting: dropped", from.ToString().c_str(), SourceQuota::kRecords);
  return false;
}

bool MsgrTraffic::TakeAcknowledged(uint32_t sequence, const SocketAddress& from) {
  CAutoLock hold(&pendingLock_);
  auto it = pending_.find(sequence);
  if (it == pending_.end() || it->second.to != from) return false;
  pending_.erase(it);
  return true;
}

// Only the peer a datagram went to can end its re-sends: an acknowledgement that merely names a
// live sequence, from anywhere else, cancels nothing.
void MsgrTraffic::OnAck(const SocketAddress& from, const MsgrHeader& header) {
  if (!TakeAcknowledged(header.sequence, from)) return;
  if (Netlib::TaskEngine::Instance().CancelTask(static_cast<LONG>(header.sequence))) return;
  boost::shared_ptr<MSGR::SendAckT<MSGR::MsgrData>> ack(new MSGR::SendAckT<MSGR::MsgrData>);
  MSGR::WriteMsgrHeader(header, ack->header);
  ack->from_mark = 0xFFFFFFFF;
  ack->from_ip = from.NetAddress();
  ack->from_port = from.NetPort();
  link_.Deliver(ack);
  if (header.transfer_id == 0) return;
  LiveSendTracker* tracker = sendTrackers_.Find(static_cast<LONG>(header.transfer_id));
  if (!tracker) return;
  tracker->Next(header.transfer_end);
  tracker->Release();
}

void MsgrTraffic::OnData(const SocketAddress& from, const char* data, int size, const MsgrHeader& header) {
  SendAck(from, header);
  if (IsRepeatedMessage(header.sender, header.sequence, Fingerprint(data, size))) {
    DebugPrintf(L"Repeated message from=%d index=%d type=%d size=%d\r\n", header.sender,
                static_cast<int>(header.sequence), header.type, size);
    return;
  }
  if (header.transfer_id == 0) {
    ProcessRecv(from, data, size);
    return;
  }
  OnChunk(from, data, size, header);
}

// Any chunk may open the transfer: the receive threads take chunks in no fixed order.
void MsgrTraffic::OnChunk(const SocketAddress& from, const char* data, int size, const MsgrHeader& header) {
  const LiveRecvTracker::Key key(header.transfer_id, header.sender);
  LiveRecvTracker* tracker = recvTrackers_.Find(key);
  if (!tracker) {
    if (header.transfer_total > TransferLimit()) {
      refusedLog_.Log(L"transfer refused from=%d id=%u total=%u", header.sender, header.transfer_id,
                      header.transfer_total);
      return;
    }
    tracker = OpenRecvTracker(key, false);
  }
  if (tracker->Recv(from, data, size) == LiveRecvTracker::Taken::Restart) {
    tracker->CancelNow();
    tracker->Release();
    tracker = OpenRecvTracker(key, true);
    tracker->Recv(from, data, size);
  }
  tracker->Release();
}

// The tracker for `key` with a reference for the caller, a new one when `fresh` (in place of the
// one listed). A new tracker's tick starts at once.
LiveRecvTracker* MsgrTraffic::OpenRecvTracker(const LiveRecvTracker::Key& key, bool fresh) {
  auto make = [&] { return new LiveRecvTracker(this, key.first, key.second); };
  bool made = fresh;
  LiveRecvTracker* tracker = nullptr;
  if (fresh) {
    tracker = make();
    tracker->AddRef();
    recvTrackers_.Add(key, tracker);
  } else {
    tracker = recvTrackers_.FindOrAdd(key, make, &made);
  }
  if (made) tracker->Execute(0);
  return tracker;
}

uint32_t MsgrTraffic::TransferLimit() {
  CAutoLock hold(&settingsLock_);
  return transferLimit_;
}

void MsgrTraffic::ProcessRecv(const SocketAddress& from, const char* data, int size) {
  MSGR::MsgrData* record = size >= kHeaderSize ? MsgrMessageFactory(MSGR::ReadMsgrHeader(data).type) : nullptr;
  if (!record || !MSGR::LoadData(*record, data, static_cast<size_t>(size))) {
    delete record;
    badLog_.Log(L"loaddata failed");
    return;
  }
  record->from_mark = 0xFFFFFFFF;
  record->from_ip = from.NetAddress();
  record->from_port = from.NetPort();
  const boost::shared_ptr<SmartData::IData> held = quota_->Hold(record, from, static_cast<uint32_t>(size));
  link_.Deliver(held);
  if (!link_.QueuesRecords()) quota_->Taken(held.get());
}

bool MsgrTraffic::IsRepeatedMessage(int sender, uint32_t sequence, uint64_t fingerprint) {
  CAutoLock hold(&seenLock_);
  const auto placed = seen_.emplace(std::make_pair(sender, sequence), Seen{NowSeconds(), fingerprint});
  if (placed.second) return false;
  Seen& seen = placed.first->second;
  if (fingerprint == 0 || seen.fingerprint == 0 || seen.fingerprint == fingerprint) return true;
  DebugPrintf(L"Restarted sender from=%d index=%d\r\n", sender, static_cast<int>(sequence));
  seen = Seen{NowSeconds(), fingerprint};
  return false;
}

// FNV-1a over the whole datagram; never 0, which stands for "not known".
uint64_t MsgrTraffic::Fingerprint(const char* data, int size) {
  uint64_t hash = 0xCBF29CE484222325ull;
  for (int i = 0; i < size; ++i) hash = (hash ^ static_cast<uint8_t>(data[i])) * 0x100000001B3ull;
  return hash != 0 ? hash : 1;
}

void MsgrTraffic::Prune() {
  const uint64_t now = NowSeconds();
  {
    CAutoLock hold(&seenLock_);
    for (auto it = seen_.begin(); it != seen_.end();) {
      it = now - it->second.since > kRepeatWindowSeconds ? seen_.erase(it) : std::next(it);
    }
  }
  CAutoLock hold(&pendingLock_);
  for (auto it = pending_.begin(); it != pending_.end();) {
    it = now - it->second.since > kRepeatWindowSeconds ? pending_.erase(it) : std::next(it);
  }
}

size_t MsgrTraffic::Unacknowledged() {
  CAutoLock hold(&pendingLock_);
  return pending_.size();
}

void MsgrTraffic::OnTransportError(int errorCode) { link_.ReportError(errorCode); }

void MsgrTraffic::OnTransportTimeout(int sequence) {
  {
    CAutoLock hold(&pendingLock_);
    pending_.erase(static_cast<uint32_t>(sequence));
  }
  link_.ReportTimeout(sequence);
}

// The platform clock, so that the filter ages on a test's manual clock too.
uint64_t MsgrTraffic::NowSeconds() { return GetTickCount64() / 1000; }
