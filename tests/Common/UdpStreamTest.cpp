#include "Common/com/UdpStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Common/com/Netwire.h"

namespace {

// A client and a server connection joined by a link that a test may make lose or reorder
// datagrams; time moves only when the test says.
class Link {
 public:
  // Whether the n-th datagram (counted from 0 over both directions) gets through.
  std::function<bool(int)> passes = [](int) { return true; };
  bool swapPairs = false;  // each two datagrams of one direction arrive in the other order

  UdpStream client{UdpStream::Role::kClient, 0x1234, 0};
  UdpStream* server = nullptr;
  std::vector<std::string> clientGot, serverGot;
  int clientLosses = 0, serverLosses = 0, clientConnects = 0;
  uint64_t now = 0;

  ~Link() { delete server; }

  void Connect() {
    UdpStream::Output out;
    client.Start(now, &out);
    FromClient(out);
  }
  // Moves time in steps, letting both sides do what is due.
  void Run(uint64_t ms, uint64_t step = 10) {
    for (uint64_t end = now + ms; now < end;) {
      now += step;
      UdpStream::Output out;
      client.Tick(now, &out);
      FromClient(out);
      if (!server) continue;
      UdpStream::Output back;
      server->Tick(now, &back);
      FromServer(back);
    }
  }
  void FromClient(UdpStream::Output& out) {
    clientConnects += out.connected;
    clientLosses += out.lost;
    for (auto& block : out.blocks) clientGot.push_back(block);
    Carry(out.datagrams, [&](const std::string& datagram) {
      if (!server && UdpStream::HelloId(datagram.data(), datagram.size())) {
        server = new UdpStream(UdpStream::Role::kServer, UdpStream::HelloId(datagram.data(), datagram.size()), now);
      }
      if (!server) return;
      UdpStream::Output reply;
      server->Receive(datagram.data(), datagram.size(), now, &reply);
      FromServer(reply);
    });
  }
  void FromServer(UdpStream::Output& out) {
    serverLosses += out.lost;
    for (auto& block : out.blocks) serverGot.push_back(block);
    Carry(out.datagrams, [&](const std::string& datagram) {
      UdpStream::Output reply;
      client.Receive(datagram.data(), datagram.size(), now, &reply);
      FromClient(reply);
    });
  }

 private:
  void Carry(std::vector<std::string> datagrams, const std::function<void(const std::string&)>& deliver) {
    if (swapPairs) {
      for (size_t i = 0; i + 1 < datagrams.size(); i += 2) std::swap(datagrams[i], datagrams[i + 1]);
    }
    for (const std::string& datagram : datagrams) {
      if (passes(sent_++)) deliver(datagram);
    }
  }
  int sent_ = 0;
};

std::string Pattern(size_t length, char seed) {
  std::string bytes(length, '\0');
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(seed + i * 7 % 251);
  return bytes;
}

bool SendFromClient(Link& link, const std::string& block, bool reliable) {
  UdpStream::Output out;
  const bool sent = reliable ? link.client.SendReliable(block.data(), block.size(), link.now, &out)
                             : link.client.SendUnreliable(block.data(), block.size(), link.now, &out);
  link.FromClient(out);
  return sent;
}

TEST(UdpStream, AHelloIsRepeatedUntilTheServerWelcomesItAndOnlyThenDataMayGo) {
  Link link;
  link.passes = [](int n) { return n >= 2; };  // the first hello and the next one are lost
  EXPECT_FALSE(link.client.SendReliable("x", 1, 0, nullptr));
  link.Connect();
  EXPECT_FALSE(link.client.Connected());
  link.Run(UdpStream::kHelloEveryMs * 3);
  EXPECT_TRUE(link.client.Connected());
  EXPECT_EQ(link.clientConnects, 1);
  EXPECT_TRUE(SendFromClient(link, "first", true));
  EXPECT_EQ(link.serverGot, std::vector<std::string>{"first"});
}

TEST(UdpStream, ReliableBlocksArriveWholeOnceAndInOrderThroughLossAndReordering) {
  struct Case {
    const char* name;
    std::function<bool(int)> passes;
    bool swapPairs;
  } cases[] = {
      {"clean", [](int) { return true; }, false},
      {"every third lost", [](int n) { return n % 3 != 2; }, false},
      {"a burst lost", [](int n) { return n < 8 || n > 30; }, false},
      {"reordered", [](int) { return true; }, true},
      {"lost and reordered", [](int n) { return n % 5 != 4; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Link link;
    link.Connect();
    ASSERT_TRUE(link.client.Connected());
    link.passes = c.passes;
    link.swapPairs = c.swapPairs;
    const std::string big = Pattern(20 * 1024, 'a'), small = "after it";
    ASSERT_TRUE(SendFromClient(link, big, true));
    ASSERT_TRUE(SendFromClient(link, small, true));
    link.Run(5000);
    ASSERT_EQ(link.serverGot.size(), 2u);
    EXPECT_EQ(link.serverGot[0], big);
    EXPECT_EQ(link.serverGot[1], small);
    EXPECT_EQ(link.clientLosses + link.serverLosses, 0);
  }
}

TEST(UdpStream, AnUnreliableBlockMissingAPieceIsDroppedWholeAndTheNextOneArrives) {
  Link link;
  link.Connect();
  const std::string first = Pattern(3000, 'x'), second = Pattern(3000, 'y');  // three pieces each
  int lose = -1;
  int count = 0;
  link.passes = [&](int) { return count++ != lose; };
  lose = 1;  // the first block's middle piece
  ASSERT_TRUE(SendFromClient(link, first, false));
  ASSERT_TRUE(SendFromClient(link, second, false));
  link.Run(2000);
  EXPECT_EQ(link.serverGot, std::vector<std::string>{second});

  // Out of order is lost as well: no piece is waited for.
  link.serverGot.clear();
  link.swapPairs = true;
  ASSERT_TRUE(SendFromClient(link, first, false));
  link.Run(2000);
  EXPECT_TRUE(link.serverGot.empty());
}

TEST(UdpStream, KeepAlivesHoldAQuietConnectionAndSilenceLosesItOnce) {
  Link link;
  link.Connect();
  link.Run(UdpStream::kSilenceMs * 6, 100);
  EXPECT_EQ(link.clientLosses + link.serverLosses, 0);

  link.passes = [](int) { return false; };  // the peer is gone
  link.Run(UdpStream::kSilenceMs + 500, 100);
  EXPECT_EQ(link.clientLosses, 1);
  EXPECT_EQ(link.serverLosses, 1);
  EXPECT_TRUE(link.client.Ended());
  EXPECT_FALSE(link.client.SendReliable("late", 4, link.now, nullptr));
}

TEST(UdpStream, ACloseEndsThePeerWithALossAndTheCloserWithout) {
  Link link;
  link.Connect();
  UdpStream::Output out;
  link.client.Close(&out);
  ASSERT_EQ(out.datagrams.size(), 1u);
  EXPECT_FALSE(out.lost);
  link.FromClient(out);
  EXPECT_EQ(link.serverLosses, 1);
  EXPECT_TRUE(link.server->Ended());
}

TEST(UdpStream, DatagramsNoPeerOfOursSendsChangeNothingOrEndTheConnection) {
  Link link;
  link.Connect();
  auto piece = [](uint8_t kind, uint32_t id, uint32_t number, uint32_t length, uint32_t offset, size_t bytes) {
    std::string d(1, static_cast<char>(kind));
    for (uint32_t v : {id, number, length, offset}) {
      for (int i = 0; i < 4; ++i) d.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
    }
    return d + std::string(bytes, 'z');
  };
  const uint32_t id = link.client.Id();
  const uint32_t tooLong = static_cast<uint32_t>(ICom_Base::kLargestBlock) + 1;
  struct Case {
    const char* name;
    std::string datagram;
  } harmless[] = {
      {"another connection's piece", piece(3, id + 1, 0, 4, 0, 4)},
      {"too short", std::string("\x03\x34\x12", 3)},
      {"a block over the largest", piece(3, id, 0, tooLong, 0, 4)},
      {"bytes beyond the block's length", piece(3, id, 0, 4, 2, 4)},
      {"a piece of a later sequence", piece(3, id, 7, 4, 0, 4)},
      {"an unreliable piece past its block", piece(5, id, 0, 4, 3, 4)},
      {"an unknown kind", piece(9, id, 0, 4, 0, 4)},
  };
  for (const Case& c : harmless) {
    SCOPED_TRACE(c.name);
    UdpStream::Output out;
    link.server->Receive(c.datagram.data(), c.datagram.size(), link.now, &out);
    EXPECT_TRUE(out.blocks.empty());
    EXPECT_FALSE(out.lost);
  }
  ASSERT_TRUE(SendFromClient(link, "still fine", true));
  EXPECT_EQ(link.serverGot, std::vector<std::string>{"still fine"});

  // In sequence but not where the block stands: the stream can no longer be joined.
  UdpStream::Output out;
  const std::string broken = piece(3, id, 1, 10, 5, 5);
  link.server->Receive(broken.data(), broken.size(), link.now, &out);
  EXPECT_TRUE(out.lost);
}

TEST(UdpStream, SendsThatCannotGoAreRefused) {
  Link link;
  link.Connect();
  UdpStream::Output out;
  EXPECT_FALSE(link.client.SendReliable("", 0, 0, &out));
  const std::string tooBig(static_cast<size_t>(ICom_Base::kLargestBlock) + 1, 'b');
  EXPECT_FALSE(link.client.SendReliable(tooBig.data(), tooBig.size(), 0, &out));
  EXPECT_FALSE(link.client.SendUnreliable(tooBig.data(), tooBig.size(), 0, &out));

  // Nothing acknowledges: reliable bytes pile up to their bound, then sends are refused.
  link.passes = [](int) { return false; };
  const std::string block(static_cast<size_t>(ICom_Base::kLargestBlock), 'q');
  int queued = 0;
  while (queued < 10 && SendFromClient(link, block, true)) ++queued;
  EXPECT_EQ(queued, static_cast<int>(UdpStream::kMostQueued / block.size()));
}

TEST(UdpStreamHost, EachPeerAddressHasItsConnectionAndANewHelloReplacesIt) {
  UdpStreamHost host;
  UdpStream one(UdpStream::Role::kClient, 7, 0), two(UdpStream::Role::kClient, 8, 0);
  const UdpStreamHost::Peer a{0x0100007F, 1000}, b{0x0100007F, 1001};
  auto hello = [&](UdpStream& client, const UdpStreamHost::Peer& from) {
    UdpStream::Output out;
    client.Start(0, &out);
    UdpStreamHost::Outputs replies;
    host.Receive(from, out.datagrams[0].data(), out.datagrams[0].size(), 0, &replies);
    ASSERT_EQ(replies.size(), 1u);
    UdpStream::Output back;
    client.Receive(replies[0].second.datagrams[0].data(), replies[0].second.datagrams[0].size(), 0, &back);
    EXPECT_TRUE(back.connected);
  };
  hello(one, a);
  hello(two, b);
  EXPECT_EQ(host.Connections(), 2u);

  UdpStreamHost::Outputs out;
  EXPECT_TRUE(host.Send(b, "to b", 4, true, 0, &out));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].first.port, 1001);
  EXPECT_FALSE(host.Send({0x0100007F, 9}, "nobody", 6, true, 0, &out));

  UdpStream again(UdpStream::Role::kClient, 9, 0);
  hello(again, a);  // the client at a started over
  EXPECT_EQ(host.Connections(), 2u);

  out.clear();
  host.Tick(UdpStream::kSilenceMs, &out);  // nobody spoke since
  EXPECT_EQ(host.Connections(), 0u);
  EXPECT_EQ(out.size(), 2u);
}

}  // namespace
