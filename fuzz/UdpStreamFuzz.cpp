// A client and a server connection of the stream over UDP, with a script deciding what the link
// between them does: pass, drop or repeat each side's next datagram, bring a datagram of its own
// to either side, let time go by, and send blocks. Promises: every datagram a side sends is one of
// the stream's kinds under its connection's id; blocks are never empty or longer than the
// largest; and while nothing foreign was brought in, the server's reliable blocks are the
// client's, in order, none twice, and its unreliable ones some of the client's.
#include <deque>
#include <string>
#include <vector>

#include "Common/com/Netwire.h"
#include "Common/com/UdpStream.h"
#include "FuzzTarget.h"

namespace {

const uint32_t kId = 0x5A17C0DE;

enum Op : uint8_t {
  kPassUp, kDropUp, kRepeatUp, kPassDown, kDropDown, kForeignUp, kForeignDown, kTime, kReliable, kUnreliable,
  kOpCount
};

class Script {
 public:
  Script(const uint8_t* data, size_t size) : at_(data), end_(data + size) {}
  bool More() const { return at_ < end_; }
  uint8_t Byte() { return More() ? *at_++ : 0; }
  std::string Piece(size_t most) {
    size_t length = Byte();
    length = std::min<size_t>((length | size_t{Byte()} << 8) % (most + 1), static_cast<size_t>(end_ - at_));
    std::string piece(reinterpret_cast<const char*>(at_), length);
    at_ += length;
    return piece;
  }

 private:
  const uint8_t* at_;
  const uint8_t* end_;
};

struct Side {
  UdpStream stream;
  std::deque<std::string> outbox;
  std::vector<std::string> blocks;

  void Take(UdpStream::Output& out) {
    for (std::string& datagram : out.datagrams) {
      FUZZ_CHECK(datagram.size() >= 5 && datagram[0] >= 1 && datagram[0] <= 7);
      const uint32_t id = static_cast<unsigned char>(datagram[1]) | static_cast<unsigned char>(datagram[2]) << 8 |
                          static_cast<unsigned char>(datagram[3]) << 16 |
                          static_cast<uint32_t>(static_cast<unsigned char>(datagram[4])) << 24;
      FUZZ_CHECK(id == kId);
      outbox.push_back(std::move(datagram));
    }
    for (std::string& block : out.blocks) {
      FUZZ_CHECK(!block.empty() && block.size() <= static_cast<size_t>(ICom_Base::kLargestBlock));
      blocks.push_back(std::move(block));
    }
  }
};

// Client blocks are marked by their first byte so the server's can be told apart.
void CheckDelivered(const std::vector<std::string>& sentReliable, const std::vector<std::string>& sentUnreliable,
                    const std::vector<std::string>& got) {
  size_t reliable = 0;
  for (const std::string& block : got) {
    if (block[0] == 'R') {
      FUZZ_CHECK(reliable < sentReliable.size() && block == sentReliable[reliable]);
      ++reliable;
      continue;
    }
    bool sent = false;
    for (const std::string& candidate : sentUnreliable) sent = sent || candidate == block;
    FUZZ_CHECK(sent);
  }
}

void Deliver(Side& from, Side& to, bool keep, uint64_t now) {
  if (from.outbox.empty()) return;
  const std::string datagram = from.outbox.front();
  if (!keep) from.outbox.pop_front();
  UdpStream::Output out;
  to.stream.Receive(datagram.data(), datagram.size(), now, &out);
  to.Take(out);
}

void Run(const uint8_t* data, size_t size) {
  uint64_t now = 0;
  Side client{UdpStream(UdpStream::Role::kClient, kId, now, 64), {}, {}};
  Side server{UdpStream(UdpStream::Role::kServer, kId, now, 64), {}, {}};
  UdpStream::Output start;
  client.stream.Start(now, &start);
  client.Take(start);
  std::vector<std::string> sentReliable, sentUnreliable;
  bool foreign = false;
  Script script(data, size);
  while (script.More()) {
    UdpStream::Output out;
    switch (script.Byte() % kOpCount) {
      case kPassUp: Deliver(client, server, false, now); break;
      case kRepeatUp: Deliver(client, server, true, now); break;
      case kDropUp: if (!client.outbox.empty()) client.outbox.pop_front(); break;
      case kPassDown: Deliver(server, client, false, now); break;
      case kDropDown: if (!server.outbox.empty()) server.outbox.pop_front(); break;
      case kForeignUp:
      case kForeignDown: {
        foreign = true;
        const std::string datagram = script.Piece(256);
        Side& to = script.Byte() % 2 ? server : client;
        to.stream.Receive(datagram.data(), datagram.size(), now, &out);
        to.Take(out);
        break;
      }
      case kTime:
        now += 10 * (script.Byte() + 1);
        client.stream.Tick(now, &out);
        client.Take(out);
        out = UdpStream::Output();
        server.stream.Tick(now, &out);
        server.Take(out);
        break;
      case kReliable:
      case kUnreliable: {
        const bool reliable = script.Byte() % 2;
        const std::string block = std::string(1, reliable ? 'R' : 'U') + script.Piece(600);
        const bool taken = reliable ? client.stream.SendReliable(block.data(), block.size(), now, &out)
                                    : client.stream.SendUnreliable(block.data(), block.size(), now, &out);
        if (taken) (reliable ? sentReliable : sentUnreliable).push_back(block);
        client.Take(out);
        break;
      }
    }
    if (!foreign) CheckDelivered(sentReliable, sentUnreliable, server.blocks);
  }
}

std::string Ops(std::initializer_list<int> ops) {
  std::string script;
  for (int op : ops) script += static_cast<char>(op);
  return script;
}

}  // namespace

TESSEL_FUZZ_TARGET(UdpStream) {
  Run(data, size);
  return 0;
}

TESSEL_FUZZ_SEEDS(UdpStream) {
  // The handshake, a reliable block of three pieces and an unreliable one, delivered and lost.
  const std::string handshake = Ops({kPassUp, kPassDown});
  std::string block = Ops({kReliable, 1, 150, 0}) + std::string(150, 'b');
  std::string packet = Ops({kUnreliable, 0, 100, 0}) + std::string(100, 'p');
  return {handshake + block + Ops({kPassUp, kPassUp, kPassUp, kPassDown}),
          handshake + block + packet + Ops({kDropUp, kPassUp, kPassUp, kTime, 30, kPassUp, kPassUp, kPassUp}),
          handshake + Ops({kTime, 255, kTime, 255, kTime, 255, kTime, 255})};
}
