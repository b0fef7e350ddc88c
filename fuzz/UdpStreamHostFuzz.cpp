// The server side of the stream over UDP, one host for four peers, each of which may run a client
// of its own; a script decides what reaches the host: a peer's next datagram passed or dropped,
// datagrams of the input's own, the host's answers passed or dropped, time, sends and closes on
// either side. Promises: the host answers only a peer it has a connection for, with datagrams of
// the stream's kinds under that connection's id, the one of the hello that made it; its blocks
// are never empty nor longer than the largest; it keeps no more connections than peers, and none
// it reported lost; and a peer that brought nothing but its client's datagrams gets exactly that
// client's reliable blocks, in order.
#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Common/com/Netwire.h"
#include "Common/com/UdpStream.h"
#include "FuzzTarget.h"

namespace {

const int kPeers = 4;

enum Op : uint8_t { kUp, kDropUp, kDown, kDropDown, kForeign, kClientStart, kTime, kClientSend, kHostSend, kHostClose,
                    kOps };

uint32_t IdOf(const std::string& datagram) {
  const auto* b = reinterpret_cast<const unsigned char*>(datagram.data());
  return b[1] | b[2] << 8 | b[3] << 16 | static_cast<uint32_t>(b[4]) << 24;
}

struct Peer {
  UdpStreamHost::Peer address;
  std::unique_ptr<UdpStream> client;
  std::deque<std::string> up, down;  // the client's datagrams, the host's
  uint32_t connection = 0;           // the id of the host's connection, 0 for none
  bool foreign = false;              // anything but its client's datagrams reached the host
  std::vector<std::string> sent;     // the client's reliable blocks
  std::vector<std::string> unreliable;
  std::vector<std::string> got;      // the host's blocks from this peer
};

class Run {
 public:
  Run(const uint8_t* data, size_t size) : at_(data), end_(data + size) {
    for (int i = 0; i < kPeers; ++i) peers_[i].address = UdpStreamHost::Peer{0x0100007F, static_cast<uint16_t>(5000 + i)};
  }

  void Go() {
    while (at_ < end_) Step();
  }

 private:
  uint8_t Byte() { return at_ < end_ ? *at_++ : 0; }
  std::string Piece(size_t most) {
    const size_t low = Byte();
    const size_t length = std::min<size_t>((low | size_t{Byte()} << 8) % (most + 1), static_cast<size_t>(end_ - at_));
    std::string piece(reinterpret_cast<const char*>(at_), length);
    at_ += length;
    return piece;
  }

  void Step() {
    const uint8_t op = Byte() % kOps;
    Peer& p = peers_[Byte() % kPeers];
    UdpStream::Output out;
    UdpStreamHost::Outputs outputs;
    switch (op) {
      case kUp:
      case kDropUp:
        if (p.up.empty()) break;
        if (op == kUp) ToHost(p, p.up.front(), true, &outputs);
        p.up.pop_front();
        break;
      case kDown:
      case kDropDown:
        if (p.down.empty()) break;
        if (op == kDown && p.client) p.client->Receive(p.down.front().data(), p.down.front().size(), now_, &out);
        p.down.pop_front();
        break;
      case kForeign:
        ToHost(p, Piece(1500), false, &outputs);
        break;
      case kClientStart: {
        uint32_t id = 0;
        for (int i = 0; i < 4; ++i) id |= static_cast<uint32_t>(Byte()) << (8 * i);
        p.client = std::make_unique<UdpStream>(UdpStream::Role::kClient, id, now_, 64 + Byte() * 4);
        p.up.clear();
        p.sent.clear();
        p.unreliable.clear();
        // The host's connection, if any, is no longer this client's until its hello makes a new one.
        p.got.clear();
        p.foreign = p.connection != 0;
        p.client->Start(now_, &out);
        break;
      }
      case kTime:
        now_ += 10 * (Byte() + 1);
        host_.Tick(now_, &outputs);
        for (Peer& each : peers_) {
          UdpStream::Output ticked;
          if (each.client) each.client->Tick(now_, &ticked);
          Take(each, ticked);
        }
        break;
      case kClientSend: {
        const bool reliable = Byte() % 2;
        // Marked, so the host's blocks can be told apart.
        const std::string block = (reliable ? "R" : "U") + Piece(600);
        if (!p.client) break;
        const bool taken = reliable ? p.client->SendReliable(block.data(), block.size(), now_, &out)
                                    : p.client->SendUnreliable(block.data(), block.size(), now_, &out);
        if (taken) (reliable ? p.sent : p.unreliable).push_back(block);
        break;
      }
      case kHostSend: {
        const bool reliable = Byte() % 2;
        const std::string block = Piece(600);
        const bool taken = host_.Send(p.address, block.data(), block.size(), reliable, now_, &outputs);
        FUZZ_CHECK(!taken || p.connection != 0);
        break;
      }
      case kHostClose:
        host_.Close(p.address, &outputs);
        break;
    }
    Take(p, out);
    CheckOutputs(outputs, op == kHostClose ? &p : nullptr);
    CheckConnections();
  }

  // A datagram that reaches the host: a hello with another id makes the peer's connection anew,
  // which hears only its client while the hello was the client's own first.
  void ToHost(Peer& p, const std::string& datagram, bool fromClient, UdpStreamHost::Outputs* outputs) {
    const uint32_t hello = UdpStream::HelloId(datagram.data(), datagram.size());
    if (hello != 0 && hello != p.connection) {
      p.connection = hello;
      p.got.clear();
      p.foreign = !fromClient || !p.sent.empty() || !p.unreliable.empty();
    } else if (!fromClient) {
      p.foreign = true;
    }
    host_.Receive(p.address, datagram.data(), datagram.size(), now_, outputs);
  }

  void Take(Peer& p, UdpStream::Output& out) {
    for (std::string& datagram : out.datagrams) p.up.push_back(std::move(datagram));
  }

  Peer& PeerAt(const UdpStreamHost::Peer& address) {
    for (Peer& p : peers_) {
      if (p.address.address == address.address && p.address.port == address.port) return p;
    }
    FUZZ_CHECK(!"an answer to an address that sent nothing");
    return peers_[0];
  }

  void CheckOutputs(UdpStreamHost::Outputs& outputs, Peer* closed) {
    for (auto& entry : outputs) {
      Peer& p = PeerAt(entry.first);
      const UdpStream::Output& out = entry.second;
      FUZZ_CHECK(p.connection != 0 || out.datagrams.empty());
      for (const std::string& datagram : out.datagrams) {
        FUZZ_CHECK(datagram.size() >= 5 && datagram[0] >= 2 && datagram[0] <= 7);
        FUZZ_CHECK(IdOf(datagram) == p.connection);
        p.down.push_back(datagram);
      }
      for (const std::string& block : out.blocks) {
        FUZZ_CHECK(!block.empty() && block.size() <= static_cast<size_t>(ICom_Base::kLargestBlock));
        p.got.push_back(block);
      }
      if (out.lost) p.connection = 0;
    }
    if (closed) closed->connection = 0;
    for (Peer& p : peers_) {
      if (!p.foreign) CheckBlocks(p);
    }
  }

  static void CheckBlocks(const Peer& p) {
    size_t reliable = 0;
    for (const std::string& block : p.got) {
      if (block[0] == 'R') {
        FUZZ_CHECK(reliable < p.sent.size() && block == p.sent[reliable]);
        ++reliable;
        continue;
      }
      FUZZ_CHECK(std::find(p.unreliable.begin(), p.unreliable.end(), block) != p.unreliable.end());
    }
  }

  // The host's connections are those the answers left open, and those of peers whose last datagram
  // ended theirs (a close) without an answer saying so.
  void CheckConnections() {
    const std::vector<UdpStreamHost::Peer> open = host_.Peers();
    FUZZ_CHECK(host_.Connections() == open.size() && open.size() <= static_cast<size_t>(kPeers));
    for (Peer& p : peers_) {
      bool listed = false;
      for (const auto& address : open) listed = listed || (address.address == p.address.address && address.port == p.address.port);
      if (!listed) p.connection = 0;
    }
  }

  const uint8_t* at_;
  const uint8_t* end_;
  uint64_t now_ = 0;
  UdpStreamHost host_;
  Peer peers_[kPeers];
};

std::string Ops(std::initializer_list<int> ops) {
  std::string script;
  for (int op : ops) script += static_cast<char>(op);
  return script;
}

}  // namespace

TESSEL_FUZZ_TARGET(UdpStreamHost) {
  Run(data, size).Go();
  return 0;
}

TESSEL_FUZZ_SEEDS(UdpStreamHost) {
  // Two peers connect; one sends a reliable block of three pieces, the other an unreliable one
  // and hears the host's; time runs out for both.
  const std::string connect0 = Ops({kClientStart, 0, 0x11, 0x22, 0x33, 0x44, 0, kUp, 0, kDown, 0});
  const std::string connect1 = Ops({kClientStart, 1, 0x55, 0x66, 0x77, 0x08, 0, kUp, 1, kDown, 1});
  const std::string reliable = Ops({kClientSend, 0, 1, 150, 0}) + std::string(150, 'r') +
                               Ops({kUp, 0, kUp, 0, kUp, 0, kDown, 0, kDown, 0});
  const std::string datagram = Ops({kClientSend, 1, 0, 40, 0}) + std::string(40, 'u') + Ops({kUp, 1});
  const std::string answer = Ops({kHostSend, 1, 1, 20, 0}) + std::string(20, 'h') + Ops({kDown, 1, kUp, 1});
  return {connect0 + connect1 + reliable + datagram + answer,
          connect0 + reliable + Ops({kTime, 0, 255, kTime, 0, 255, kTime, 0, 255, kTime, 0, 255, kHostClose, 1}),
          connect0 + Ops({kForeign, 0, 5, 0, 1, 9, 9, 9, 9, kForeign, 2, 5, 0, 7, 1, 0, 0, 0})};
}
