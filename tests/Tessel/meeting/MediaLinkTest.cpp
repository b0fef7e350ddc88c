#include "Tessel/meeting/RTPClient.h"

#include <memory>

#include "MeetLinkFixture.h"
#include "Tessel/net/engine/TuFrame.h"

using MeetLinkTest::Bytes;
using MeetLinkTest::Calls;
using MeetLinkTest::ReceiveFrom;
using MeetLinkTest::SendTo;
using SocketTest::Loopback;

namespace {

class MediaLink : public SocketTest::SocketsFixture {
 protected:
  void SetUp() override {
    SocketsFixture::SetUp();
    link_ = std::make_unique<MEET::RTPClient>([this](const char* data, int length) { calls_.Add(data, length); });
  }
  void TearDown() override {
    link_.reset();
    SocketsFixture::TearDown();
  }
  // A port nothing listens on.
  Netlib::SocketAddress Refusing() {
    Netlib::SocketAddress address;
    closesocket(Listen(&address));
    peers_.pop_back();
    return address;
  }

  Calls calls_;
  std::unique_ptr<MEET::RTPClient> link_;
};

TEST_F(MediaLink, WithoutAUsableTcpEndpointTheLinkGoesOverUdp) {
  Netlib::SocketAddress server;
  const SOCKET s = MeetLinkTest::Udp(&server);
  peers_.push_back(s);
  for (const Netlib::SocketAddress& tcp : {Loopback(0), Refusing()}) {
    SCOPED_TRACE(tcp.ToString());
    calls_.Clear();
    ASSERT_TRUE(link_->Connect(server, tcp));
    ASSERT_TRUE(link_->Send(Bytes("audio"), 5));
    Netlib::SocketAddress client;
    EXPECT_EQ(ReceiveFrom(s, &client), "audio");
    SendTo(s, client, "back");
    ASSERT_TRUE(TestEnv::WaitFor([&] { return calls_.Count() == 1; }));
    EXPECT_EQ(calls_.Seen(), std::vector<std::string>{"back"});
  }
}

TEST_F(MediaLink, NoEndpointToUseIsAFailedConnect) {
  EXPECT_FALSE(link_->Connect(Loopback(0), Refusing()));
  EXPECT_FALSE(link_->Connect(Loopback(0), Loopback(0)));
  EXPECT_EQ(link_->Send(Bytes("x"), 1), 0);
}

TEST_F(MediaLink, OnlyTheMediaServersDatagramsArePassedOn) {
  Netlib::SocketAddress server, stranger;
  const SOCKET s = MeetLinkTest::Udp(&server);
  peers_.push_back(s);
  const SOCKET other = MeetLinkTest::Udp(&stranger);
  peers_.push_back(other);
  ASSERT_TRUE(link_->Connect(server, Loopback(0)));
  ASSERT_TRUE(link_->Send(Bytes("hello"), 5));
  Netlib::SocketAddress client;
  ReceiveFrom(s, &client);
  SendTo(other, client, "forged");
  SendTo(s, client, "real");
  ASSERT_TRUE(TestEnv::WaitFor([&] { return calls_.Count() == 1; }));
  Sleep(30);
  EXPECT_EQ(calls_.Seen(), std::vector<std::string>{"real"});

  link_->Disconnect();
  SendTo(s, client, "late");
  EXPECT_EQ(link_->Send(Bytes("x"), 1), 0);
  Sleep(30);
  EXPECT_EQ(calls_.Count(), 1u);
}

TEST_F(MediaLink, ATcpEndpointThatAnswersCarriesFramedDatagramsAndNoUdp) {
  Netlib::SocketAddress udp(0x7F000001, 9), relay;
  const SOCKET listener = Listen(&relay);
  ASSERT_TRUE(link_->Connect(udp, relay));
  const SOCKET peer = Accept(listener);
  ASSERT_TRUE(link_->Send(Bytes("video"), 5));
  const std::string frame = MeetLinkTest::RecvExactly(peer, 12 + 5);
  ASSERT_EQ(frame.size(), 17u);
  EXPECT_TRUE(Netlib::TuHeader::HasMagic(frame.data()));
  EXPECT_EQ(Netlib::TuHeader::AddressOf(frame.data()), udp);  // the frame names the media server
  EXPECT_EQ(frame.substr(12), "video");

  std::string reply(12, '\0');
  Netlib::TuHeader::Write(&reply[0], 12 + 4, udp);
  SendAll(peer, reply + "back");
  ASSERT_TRUE(TestEnv::WaitFor([&] { return calls_.Count() == 1; }));
  EXPECT_EQ(calls_.Seen(), std::vector<std::string>{"back"});
}

}  // namespace
