// The messenger traffic's receive path, driven by a script of what peers send: raw
// datagrams, exact repeats of them, whole records in chunks in any order (some chunks twice), the
// acknowledgement of one of our own sends from the right or from another address, and seconds on
// the platform's manual clock, each step a pass of the engine's timer. Promises: every
// acknowledged-kind datagram is acknowledged to its sender at once; a repeat posts nothing; a
// chunked record whose chunks all came posts exactly the record its bytes hold, once; an
// acknowledgement from an address a datagram did not go to ends nothing.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <boost/make_shared.hpp>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "FuzzTarget.h"
#include "Platform/kernel/Clock.h"
#include "RecordRoundTrip.h"
#include "Tessel/net/engine/SimpleTask.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "Tessel/net/engine/TaskImpl.h"
#include "Tessel/net/engine/TaskWrappers.h"
#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/net/msgr/MsgrTraffic.h"

namespace {

using MSGR::MsgrHeader;
using Netlib::SocketAddress;

constexpr size_t kHeader = MSGR::MsgrData::kHeaderSize;
constexpr int kOwnId = 1001;
const SocketAddress kFrom[] = {SocketAddress(0x7F000001, 7000), SocketAddress(0x7F000001, 7001),
                               SocketAddress(0x7F000002, 7001)};
const SocketAddress& kServer = kFrom[0];

// The operations of a script; each takes its operands from the bytes after it.
enum Op : uint8_t { kRaw, kRepeat, kChunked, kSend, kAckFromElsewhere, kSeconds, kOpCount };

// Keeps what it is given. Each send is a live, findable engine task, as a real send is, so that an
// acknowledgement can cancel it.
class KeepingNet : public MSGR::MsgrNet {
 public:
  using SendTask = Netlib::TaskImpl<Netlib::SearchableTask<Netlib::SyncTask>, Netlib::NullOwner,
                                    Netlib::NullOwnerCanceled<Netlib::NullOwner>>;
  struct Sent {
    SocketAddress to;
    std::vector<char> bytes;
    int id;
  };
  ~KeepingNet() override {
    for (SendTask* task : tasks_) task->Release();
  }
  SOCKET GetSocket() override { return 1; }
  void Attach(SOCKET) override {}
  int Close() override { return 0; }
  int GetOutstanding() override { return 0; }
  using MSGR::MsgrNet::Send;
  int Send(const SocketAddress& to, const MSGR::MsgrBuffer& buffer, int length,
           const MSGR::SendStarting& starting) override {
    SendTask* task = new SendTask();
    task->AddRef();
    if (starting) starting(task->id);
    std::lock_guard<std::mutex> hold(lock_);
    tasks_.push_back(task);
    sent_.push_back(Sent{to, std::vector<char>(buffer.get(), buffer.get() + length), task->id});
    return task->id;
  }
  std::vector<Sent> SentSoFar() {
    std::lock_guard<std::mutex> hold(lock_);
    return sent_;
  }

 private:
  std::mutex lock_;
  std::vector<SendTask*> tasks_;
  std::vector<Sent> sent_;
};

class Script {
 public:
  Script(const uint8_t* data, size_t size) : at_(data), end_(data + size) {}
  bool More() const { return at_ < end_; }
  uint8_t Byte() { return More() ? *at_++ : 0; }
  // A piece of at most `most` bytes, its length first.
  std::vector<char> Piece(size_t most) {
    size_t length = Byte();
    length = std::min<size_t>((length | size_t{Byte()} << 8) % (most + 1), static_cast<size_t>(end_ - at_));
    std::vector<char> piece(at_, at_ + length);
    at_ += length;
    return piece;
  }

 private:
  const uint8_t* at_;
  const uint8_t* end_;
};

// `seconds` pass on the manual clock, and the engine's timer thread makes one pass over the
// delayed tasks.
// The waiter counted may be another thread's while the timer is still in its pass; a timer that
// began its wait only after the clock moved is moved on by one more tick.
void Pass(Platform::ManualClock& clock, int seconds) {
  while (clock.TimedWaiters() < 1) std::this_thread::yield();
  const LONG ticks = Netlib::TaskEngine::Instance().Ticks();
  clock.Advance(1000u * static_cast<unsigned>(seconds));
  auto since = std::chrono::steady_clock::now();
  while (Netlib::TaskEngine::Instance().Ticks() <= ticks) {
    std::this_thread::yield();
    if (std::chrono::steady_clock::now() - since < std::chrono::milliseconds(200)) continue;
    clock.Advance(1000);
    since = std::chrono::steady_clock::now();
  }
}

// The record a whole frame holds, encoded again; empty when it holds none.
std::vector<uint8_t> Decoded(const std::vector<char>& frame) {
  if (frame.size() < kHeader) return {};
  std::unique_ptr<MSGR::MsgrData> record(MsgrMessageFactory(MSGR::ReadMsgrHeader(frame.data()).type));
  if (!record || !MSGR::LoadData(*record, frame.data(), frame.size())) return {};
  std::vector<uint8_t> encoded(kHeader + record->GetSize());
  FUZZ_CHECK(MSGR::SaveData(*record, encoded.data(), encoded.size()));
  return encoded;
}

class Run : public MsgrTrafficLink {
 public:
  Run() {
    traffic_.SetTransport(net_);
    traffic_.SetUserId(kOwnId);
    traffic_.SetServer(kServer);
  }
  ~Run() { traffic_.SetTransport(nullptr); }

  void Step(Script& script, Platform::ManualClock& clock) {
    switch (script.Byte() % kOpCount) {
      case kRaw: {
        last_ = script.Piece(2048);
        lastFrom_ = kFrom[script.Byte() % 3];
        if (last_.size() >= kHeader) {
          const MsgrHeader header = MSGR::ReadMsgrHeader(last_.data());
          if (header.kind == MSGR::kMsgrAcked && header.transfer_id != 0)
            touched_.insert({header.transfer_id, header.sender});
        }
        Deliver(lastFrom_, last_);
        break;
      }
      case kRepeat: {
        const size_t posted = Posted();
        Deliver(lastFrom_, last_);
        if (IsAcked(last_)) FUZZ_CHECK(Posted() == posted);
        break;
      }
      // Both leave nothing to repeat: past the repeat window a datagram is new again, and a chunk
      // may take over the last datagram's sender and sequence.
      case kChunked:
        last_.clear();
        Chunked(script);
        break;
      case kSend: {
        MSGR::BinaryDataT<MSGR::MsgrData> record;
        record.value1 = script.Byte();
        record.data.resize(script.Byte() * 16u);
        traffic_.SendToServer(script.Byte(), record);
        break;
      }
      case kAckFromElsewhere:
        AckFromElsewhere(script.Byte());
        break;
      case kSeconds: {
        last_.clear();
        const int seconds = 1 + script.Byte() % 15;
        if (passesLeft_ > 0) {
          --passesLeft_;
          Pass(clock, seconds);
        }
        traffic_.Prune();
        break;
      }
    }
  }

 private:
  static bool IsAcked(const std::vector<char>& datagram) {
    return datagram.size() >= kHeader && MSGR::ReadMsgrHeader(datagram.data()).kind == MSGR::kMsgrAcked;
  }

  // What the traffic hands its owner: records are kept, failures are no part of the promises.
  void Deliver(const boost::shared_ptr<SmartData::IData>& record) override {
    std::lock_guard<std::mutex> hold(lock_);
    posted_.push_back(record);
  }
  void ReportError(int) override {}
  void ReportTimeout(int) override {}
  bool IsOnline() override { return true; }

  size_t Posted() {
    std::lock_guard<std::mutex> hold(lock_);
    return posted_.size();
  }

  void Deliver(const SocketAddress& from, const std::vector<char>& datagram) {
    const size_t sent = net_->SentSoFar().size();
    traffic_.OnReceive(from, datagram.data(), static_cast<int>(datagram.size()));
    if (!IsAcked(datagram)) return;
    const std::vector<KeepingNet::Sent> now = net_->SentSoFar();
    FUZZ_CHECK(now.size() == sent + 1);
    const MsgrHeader received = MSGR::ReadMsgrHeader(datagram.data());
    const MsgrHeader ack = MSGR::ReadMsgrHeader(now.back().bytes.data());
    FUZZ_CHECK(now.back().to == from && now.back().bytes.size() == kHeader);
    FUZZ_CHECK(ack.kind == MSGR::kMsgrAck && ack.sequence == received.sequence && ack.target == received.sender);
  }

  // The frame from the script goes as a sender's tracker sends it, the chunks in the order the
  // script picks.
  void Chunked(Script& script) {
    const std::vector<char> frame = script.Piece(6000);
    if (frame.empty()) return;
    MsgrHeader header{};
    if (frame.size() >= kHeader) header = MSGR::ReadMsgrHeader(frame.data());
    header.magic = MSGR::kMsgrMagic;
    header.kind = MSGR::kMsgrAcked;
    header.transfer_id = nextTransfer_++;
    header.transfer_total = static_cast<uint32_t>(frame.size());
    std::vector<std::vector<char>> chunks;
    for (size_t start = 0; start < frame.size(); start += MsgrTraffic::kChunkSize) {
      const size_t piece = std::min<size_t>(MsgrTraffic::kChunkSize, frame.size() - start);
      MsgrHeader chunk = header;
      chunk.length = static_cast<uint32_t>(piece + kHeader);
      chunk.sequence = nextSequence_++;
      chunk.transfer_end = static_cast<uint32_t>(start + piece);
      std::vector<char> datagram(kHeader + piece);
      MSGR::WriteMsgrHeader(chunk, datagram.data());
      std::copy(frame.begin() + start, frame.begin() + start + piece, datagram.begin() + kHeader);
      chunks.push_back(datagram);
    }
    const bool watched = touched_.insert({header.transfer_id, header.sender}).second;
    const size_t posted = Posted();
    std::vector<size_t> order(chunks.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::vector<size_t> delivered;
    while (!order.empty()) {
      const uint8_t pick = script.Byte();
      // A chunk again, as a sender re-sends one whose acknowledgement it missed.
      if (pick & 0x80 && !delivered.empty()) Deliver(kFrom[1], chunks[delivered[pick % delivered.size()]]);
      const size_t at = pick % order.size();
      Deliver(kFrom[1], chunks[order[at]]);
      delivered.push_back(order[at]);
      order.erase(order.begin() + static_cast<long>(at));
    }
    if (!watched) return;
    const std::vector<uint8_t> expected = Decoded(frame);
    std::lock_guard<std::mutex> hold(lock_);
    FUZZ_CHECK(posted_.size() == posted + (expected.empty() ? 0 : 1));
    if (expected.empty()) return;
    auto* record = dynamic_cast<MSGR::MsgrData*>(posted_.back().get());
    FUZZ_CHECK(record);
    std::vector<uint8_t> encoded(kHeader + record->GetSize());
    FUZZ_CHECK(MSGR::SaveData(*record, encoded.data(), encoded.size()));
    FUZZ_CHECK(encoded == expected);
  }

  // An acknowledgement naming one of our sends, from an address it did not go to.
  void AckFromElsewhere(uint8_t pick) {
    const std::vector<KeepingNet::Sent> sent = net_->SentSoFar();
    if (sent.empty()) return;
    const KeepingNet::Sent& which = sent[pick % sent.size()];
    MsgrHeader ack = MSGR::ReadMsgrHeader(which.bytes.data());
    ack.kind = MSGR::kMsgrAck;
    ack.length = kHeader;
    ack.sequence = static_cast<uint32_t>(which.id);
    std::swap(ack.sender, ack.target);
    std::vector<char> datagram(kHeader);
    MSGR::WriteMsgrHeader(ack, datagram.data());
    const size_t waiting = traffic_.Unacknowledged(), posted = Posted();
    Deliver(which.to == kFrom[1] ? kFrom[2] : kFrom[1], datagram);
    FUZZ_CHECK(traffic_.Unacknowledged() == waiting && Posted() == posted && net_->SentSoFar().size() == sent.size());
  }

  std::mutex lock_;
  std::vector<boost::shared_ptr<SmartData::IData>> posted_;
  boost::shared_ptr<KeepingNet> net_ = boost::make_shared<KeepingNet>();
  MsgrTraffic traffic_{*this};
  std::vector<char> last_;
  SocketAddress lastFrom_ = kFrom[1];
  std::set<std::pair<uint32_t, int>> touched_;
  // Each pass is a real hand-off to the engine's timer thread: enough of them for a stalled
  // transfer to be given up (and for the repeat window to pass), and no more, so that no input
  // runs for long on a busy machine.
  int passesLeft_ = 100;
  uint32_t nextTransfer_ = 0x70000000;
  uint32_t nextSequence_ = 0x80000000;
};

// A chunked record as the sender's side writes it, for the seeds.
std::string Frame(size_t body, uint16_t kind) {
  MSGR::BinaryDataT<MSGR::MsgrData> record;
  record.value1 = 9;
  record.data.resize(body);
  for (size_t i = 0; i < body; ++i) record.data[i] = static_cast<uint8_t>(i * 13);
  FillMsgrHeader(kind, 2002, kOwnId, &record);
  return Fuzz::Encode(record);
}

void Add(std::string& script, Op op, const std::string& bytes) {
  script += static_cast<char>(op);
  script += static_cast<char>(bytes.size() & 0xFF);
  script += static_cast<char>(bytes.size() >> 8);
  script += bytes;
}

}  // namespace

TESSEL_FUZZ_TARGET(MsgrTraffic) {
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  // No workers: what a test of this path needs is the timer thread for delayed tasks; stopping
  // the engine lets go of the tasks still waiting.
  Netlib::TaskEngine::Instance().Start(-1);
  Run run;
  Script script(data, size);
  while (script.More()) run.Step(script, clock);
  // Before the traffic goes: a tracker the engine still holds would keep it waiting.
  Netlib::TaskEngine::Instance().Stop();
  return 0;
}

TESSEL_FUZZ_SEEDS(MsgrTraffic) {
  std::string acked = Frame(20, MSGR::kMsgrAcked);
  std::string single;
  Add(single, kRaw, acked);
  single += static_cast<char>(kRepeat);
  std::string chunked;
  Add(chunked, kChunked, Frame(3000, MSGR::kMsgrReliable));
  chunked += std::string{2, static_cast<char>(0x81), 0};
  std::string sending;
  sending += std::string{static_cast<char>(kSend), 1, static_cast<char>(100), 5};
  sending += std::string{static_cast<char>(kAckFromElsewhere), 0, static_cast<char>(kSeconds), 15};
  sending += std::string{static_cast<char>(kSeconds), 15, static_cast<char>(kSend), 2, 3, 4};
  return {single, chunked, sending};
}
