// A traversal session driven by a script of what its socket and timer bring: datagrams from the
// server or from the peer, seconds on the platform's manual clock, send reports and own sends.
// Promises: the session stays in one of its states, and everything it hands to its socket is a
// whole datagram whose header tells its length.
#include <memory>
#include <vector>

#include "FuzzTarget.h"
#include "Platform/kernel/Clock.h"
#include "RecordRoundTrip.h"
#include "Tessel/net/engine/Buffer.h"
#include "Tessel/net/stun/StunHeader.h"
#include "Tessel/net/stun/StunMessages.h"
#include "Tessel/net/stun/StunSession.h"

namespace {

using STUN::Endpoint;

const int kOwn = 1001, kPeer = 2002, kSession = 77;
const Endpoint kLocal(0x7F000001, 40000), kServer(0x7F000002, 3478), kPeerPublic(0x7F000003, 62000);

// The operations of a script; each takes its operands from the bytes after it.
enum Op : uint8_t { kFromServer, kFromPeer, kSeconds, kSentReport, kSendData, kOpCount };

class CheckingLink : public STUN::StunLink {
 public:
  int SendDatagram(const Endpoint&, const Netlib::Buffer& datagram, const STUN::SendStarting& starting) override {
    FUZZ_CHECK(datagram.length >= STUN::kStunHeaderSize);
    const auto header = STUN::StunHeader::Read(datagram.data.get());
    FUZZ_CHECK(header.magic == STUN::kStunMagic && header.length == datagram.length);
    if (starting) starting(lastId + 1);
    return ++lastId;
  }
  void PaceBurst() override {}
  int lastId = 500;
};

class Script {
 public:
  Script(const uint8_t* data, size_t size) : at_(data), end_(data + size) {}
  bool More() const { return at_ < end_; }
  uint8_t Byte() { return More() ? *at_++ : 0; }
  // A piece of at most `most` bytes, its length first.
  std::pair<const uint8_t*, size_t> Piece(size_t most) {
    size_t length = Byte();
    length = std::min<size_t>((length | size_t{Byte()} << 8) % (most + 1), static_cast<size_t>(end_ - at_));
    const uint8_t* piece = at_;
    at_ += length;
    return {piece, length};
  }

 private:
  const uint8_t* at_;
  const uint8_t* end_;
};

void Run(const uint8_t* data, size_t size) {
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  CheckingLink link;
  STUN::StunSession session(kOwn, kPeer, 1, [](int, int, int) {}, [](int, int) {}, [](const void*, int) {}, link);
  session.Join(kLocal, kServer, kSession, 0);
  Script script(data, size);
  while (script.More()) {
    const uint8_t op = script.Byte() % kOpCount;
    switch (op) {
      case kFromServer:
      case kFromPeer: {
        const auto piece = script.Piece(2048);
        session.OnDatagram(op == kFromServer ? kServer : kPeerPublic, piece.first, piece.second);
        break;
      }
      case kSeconds:
        for (int second = script.Byte() % 16; second >= 0; --second) {
          clock.Advance(1000);
          session.OnTimerTask();
        }
        break;
      case kSentReport: {
        STUN::SentReport report;
        report.id = link.lastId - script.Byte() % 4;
        report.error = script.Byte() % 2 ? 10054 : 0;
        report.limit = script.Byte() % 8;
        report.done = script.Byte() % (report.limit + 1);
        session.OnSent(report);
        break;
      }
      case kSendData: {
        const uint16_t mode = script.Byte() % 2 ? STUN::kModeReliable : STUN::kModePlain;
        const auto piece = script.Piece(1400);
        session.SendData(piece.first, static_cast<int>(piece.second), mode);
        break;
      }
    }
    FUZZ_CHECK(session.State() >= STUN::STUN_CLOSE && session.State() <= STUN::STUN_HOLE);
  }
  session.ForgetTasks();
}

// A datagram of the script, its length first.
void Add(std::string& script, uint8_t op, const std::string& bytes) {
  script += static_cast<char>(op);
  script += static_cast<char>(bytes.size() & 0xFF);
  script += static_cast<char>(bytes.size() >> 8);
  script += bytes;
}

}  // namespace

TESSEL_FUZZ_TARGET(StunSession) {
  Run(data, size);
  return 0;
}

TESSEL_FUZZ_SEEDS(StunSession) {
  STUN::JoinStunPair2 answer;
  answer.a_id = kOwn;
  answer.a_public_ip = kLocal.NetAddress();
  answer.a_public_port = kLocal.NetPort();
  answer.b_id = kPeer;
  answer.b_public_ip = kPeerPublic.NetAddress();
  answer.b_public_port = kPeerPublic.NetPort();
  FillStunHeader(STUN::kModePlain, 0, kOwn, kSession, &answer);
  STUN::ShakeAck ack;
  FillStunHeader(STUN::kModePlain, kPeer, kOwn, kSession, &ack);
  std::string connected;
  Add(connected, kFromServer, Fuzz::Encode(answer));
  Add(connected, kFromPeer, Fuzz::Encode(ack));
  std::string sending = connected;
  Add(sending, kSendData, "hello");
  sending += std::string{static_cast<char>(kSentReport), 0, 0, 3, 1};
  sending += std::string{static_cast<char>(kSeconds), 9};
  std::string waiting;
  waiting += std::string{static_cast<char>(kSeconds), 15, static_cast<char>(kSeconds), 15};
  return {connected, sending, waiting};
}
