// The messenger test server forwards as the client sends: a forwarded record is re-sent 15 s
// apart, three transmissions in all, until its receiver acknowledges it; a re-send of a record
// the server did not acknowledge is taken again, one it acknowledged only acknowledged again.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "TrafficClient.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "support/TestSupport.h"

namespace {

using MSGR::MsgrData;
using MSGR::MsgrHeader;
using Netlib::SocketAddress;
using TestServers::MessengerServer;
using Bytes = std::vector<uint8_t>;

// A client on a bare socket, which acknowledges only when told to.
class RawPeer {
 public:
  RawPeer() {
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  }
  ~RawPeer() { close(fd_); }
  void Send(const SocketAddress& to, const Bytes& bytes) const {
    sockaddr_in sa{};
    to.ToSockaddr(&sa);
    sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
  }
  // Everything that arrived so far, acknowledgements left out.
  const std::vector<Bytes>& Received() {
    Bytes buffer(4096);
    for (ssize_t n; (n = recv(fd_, buffer.data(), buffer.size(), 0)) >= 40;) {
      const Bytes datagram(buffer.begin(), buffer.begin() + n);
      if (MSGR::ReadMsgrHeader(datagram.data()).kind != MSGR::kMsgrAck) received_.push_back(datagram);
    }
    return received_;
  }
  bool Holds(size_t n) {
    return TestEnv::WaitFor([&] { return Received().size() >= n; }) && Received().size() == n;
  }

 private:
  int fd_ = -1;
  std::vector<Bytes> received_;
};

template <class Record>
Bytes Datagram(Record& record, uint16_t kind, int sender, int target, uint32_t sequence) {
  FillMsgrHeader(kind, sender, target, &record);
  MsgrHeader header = MSGR::HeaderOf(record);
  header.sequence = sequence;
  MSGR::WriteMsgrHeader(header, record.header);
  Bytes bytes(40 + record.GetSize());
  MSGR::SaveData(record, bytes.data(), bytes.size());
  return bytes;
}

Bytes AckOf(const Bytes& datagram, int sender) {
  MsgrHeader header = MSGR::ReadMsgrHeader(datagram.data());
  header.kind = MSGR::kMsgrAck;
  header.length = 40;
  header.target = header.sender;
  header.sender = sender;
  Bytes ack(40);
  MSGR::WriteMsgrHeader(header, ack.data());
  return ack;
}

class ReliableForwarding : public ::testing::Test, public MsgrNetTest::EngineFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sender_.Attached());
    sender_.Announce(server_.Id());
    MSGR::Online2T<MsgrData> online;
    online.user = 2;
    receiver_.Send(server_.UdpAddress(), Datagram(online, MSGR::kMsgrAcked, 2, server_.Id(), 1));
    SocketAddress at;
    ASSERT_TRUE(TestEnv::WaitFor([&] { return server_.Endpoint(1, at) && server_.Endpoint(2, at); }));
  }
  void TearDown() override {
    sender_.Close([this](const std::function<void()>& f) { WhileAdvancing(f); });
  }
  void Chat(const wchar_t* text) {
    MSGR::ChatMessageT<MsgrData> chat;
    chat.sender = 1;
    chat.body = text;
    sender_.Traffic().SendToServer(2, chat);
  }
  // Forwards of `type` the server sent to user 2.
  size_t ForwardsToReceiver(int type) {
    SocketAddress at;
    server_.Endpoint(2, at);
    size_t n = 0;
    for (const auto& d : server_.Sent()) n += d.peer == at && d.Header().type == type ? 1 : 0;
    return n;
  }

  MessengerServer server_;
  TrafficClient sender_{1, MsgrNetTest::Link::Udp, server_};
  RawPeer receiver_;
};

TEST_F(ReliableForwarding, AForwardIsSentThreeTimesFifteenSecondsApartUntilTheReceiverAcknowledgesIt) {
  Chat(L"one");
  ASSERT_TRUE(receiver_.Holds(1));
  Step(14);
  EXPECT_TRUE(receiver_.Holds(1));
  Step(1);
  ASSERT_TRUE(receiver_.Holds(2));
  EXPECT_EQ(receiver_.Received()[1], receiver_.Received()[0]) << "the same datagram, its sequence kept";
  Step(15);
  ASSERT_TRUE(receiver_.Holds(3));
  Step(30);
  EXPECT_TRUE(receiver_.Holds(3));
  EXPECT_TRUE(TestEnv::WaitFor([&] { return server_.GivenUp() == 1; }));

  // Acknowledged at once: sent once, and nothing left waiting.
  Chat(L"two");
  ASSERT_TRUE(receiver_.Holds(4));
  receiver_.Send(server_.UdpAddress(), AckOf(receiver_.Received()[3], 2));
  ASSERT_TRUE(TestEnv::WaitFor([&] { return server_.Unacknowledged() == 0; }));
  Step(45);
  EXPECT_TRUE(receiver_.Holds(4));
  EXPECT_EQ(server_.GivenUp(), 1u);
}

TEST_F(ReliableForwarding, OnlyTheReceiverTheForwardWentToEndsItsResends) {
  Chat(L"one");
  ASSERT_TRUE(receiver_.Holds(1));
  RawPeer stranger;
  stranger.Send(server_.UdpAddress(), AckOf(receiver_.Received()[0], 2));
  Step(15);
  EXPECT_TRUE(receiver_.Holds(2));
}

TEST_F(ReliableForwarding, ARepeatIsDroppedOnlyOnceTheServerAcknowledgedIt) {
  for (const bool acknowledging : {false, true}) {
    SCOPED_TRACE(acknowledging);
    server_.SetDropAcks(!acknowledging);
    const size_t before = ForwardsToReceiver(7006);
    MSGR::ChatMessageT<MsgrData> chat;
    chat.sender = 1;
    chat.body = acknowledging ? L"acknowledged" : L"unacknowledged";
    const Bytes bytes = Datagram(chat, MSGR::kMsgrAcked, 1, 2, acknowledging ? 500 : 400);
    RawPeer resender;
    resender.Send(server_.UdpAddress(), bytes);
    resender.Send(server_.UdpAddress(), bytes);
    ASSERT_TRUE(TestEnv::WaitFor([&] { return server_.Received().size() >= 2 && ForwardsToReceiver(7006) > before; }));
    // Both copies were read once the server answered (or forwarded) the second.
    ASSERT_TRUE(TestEnv::WaitFor([&] {
      size_t copies = 0;
      for (const auto& d : server_.Received()) copies += d.bytes == bytes ? 1 : 0;
      return copies == 2;
    }));
    const size_t expected = acknowledging ? 1 : 2;
    ASSERT_TRUE(TestEnv::WaitFor([&] { return ForwardsToReceiver(7006) - before == expected; }));
    EXPECT_EQ(ForwardsToReceiver(7006) - before, expected);
  }
}

}  // namespace
