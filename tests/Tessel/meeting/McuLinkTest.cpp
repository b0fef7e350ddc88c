#include "Tessel/meeting/McuClient.h"

#include <memory>
#include <thread>

#include "MeetLinkFixture.h"

using MeetLinkTest::Calls;
using MeetLinkTest::Frame;

namespace {

class McuLink : public SocketTest::SocketsFixture {
 protected:
  // A client connected to a fresh loopback listener; the test holds the server's side.
  void Open() {
    Netlib::SocketAddress server;
    const SOCKET listener = Listen(&server);
    client_ = std::make_unique<MEET::McuClient>([this](const char* data, int length) { calls_.Add(data, length); });
    ASSERT_TRUE(client_->Connect(server));
    peer_ = Accept(listener);
    EXPECT_EQ(client_->Remote(), server);
  }
  void TearDown() override {
    client_.reset();
    SocketsFixture::TearDown();
  }

  Calls calls_;
  std::unique_ptr<MEET::McuClient> client_;
  SOCKET peer_ = INVALID_SOCKET;
};

TEST_F(McuLink, FramesAreDeliveredWholeAndInStreamOrderHoweverTheStreamIsCut) {
  Open();
  const std::string first = Frame("one"), second = Frame("second frame"), third = Frame(std::string(50, 'x'));
  SendAll(peer_, first + second);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return calls_.Count() == 2; }));
  EXPECT_EQ(calls_.Seen(), (std::vector<std::string>{first, second}));

  // Over three chunks, the first shorter than a header: delivered once, after the last.
  SendAll(peer_, third.substr(0, 7));
  Sleep(20);
  SendAll(peer_, third.substr(7, 30));
  Sleep(20);
  EXPECT_EQ(calls_.Count(), 2u);
  SendAll(peer_, third.substr(37));
  ASSERT_TRUE(TestEnv::WaitFor([&] { return calls_.Count() == 3; }));
  EXPECT_EQ(calls_.Seen().back(), third);

  ASSERT_TRUE(client_->Send(MeetLinkTest::Bytes(second), static_cast<int>(second.size())));
  EXPECT_EQ(MeetLinkTest::RecvExactly(peer_, second.size()), second);
}

TEST_F(McuLink, AStreamThatCannotBeCutEndsTheLinkWithOneEmptyCall) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"longer than the longest", Frame("", 10000001)},
      {"shorter than a header", Frame("", 12)},
      {"negative", Frame("", -20 & 0xFFFFFFFFLL)},
      {"a wrong magic after a good frame", Frame("good") + Frame("bad", -1, 0x5853)},
      {"a wrong magic of the first frame", Frame("bad", -1, 0x5853)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls_.Clear();
    Open();
    SendAll(peer_, c.bytes);
    ASSERT_TRUE(TestEnv::WaitFor([&] { return calls_.Count() == 1; }));
    // Nothing more: the receive is not started again, not even by more bytes.
    SendAll(peer_, Frame("after"));
    Sleep(50);
    EXPECT_EQ(calls_.Seen(), std::vector<std::string>{"<end>"});
  }
}

TEST_F(McuLink, TheLongestFrameIsWaitedFor) {
  Open();
  SendAll(peer_, Frame("", 10000000));
  Sleep(50);
  EXPECT_EQ(calls_.Count(), 0u);
  const std::string rest(10000000 - 20, 'r');
  std::thread sender([&] { SendAll(peer_, rest); });
  // Ten megabytes through 4 KB receives take a while on a loaded machine.
  const bool arrived = TestEnv::WaitFor([&] { return calls_.Count() == 1; }, 150000);
  sender.join();
  ASSERT_TRUE(arrived);
  EXPECT_EQ(calls_.Seen()[0].size(), 10000000u);
}

TEST_F(McuLink, APeerThatClosesEndsTheLinkOnceAndAClosedLinkSendsNothing) {
  Open();
  closesocket(peer_);
  peers_.pop_back();
  ASSERT_TRUE(TestEnv::WaitFor([&] { return calls_.Count() == 1; }));
  EXPECT_EQ(calls_.Seen(), std::vector<std::string>{"<end>"});

  client_->Disconnect();
  EXPECT_EQ(client_->Send(MeetLinkTest::Bytes("x"), 1), 0);

  Netlib::SocketAddress nobody;
  const SOCKET listener = Listen(&nobody);
  closesocket(listener);
  peers_.pop_back();
  EXPECT_FALSE(client_->Connect(nobody));
}

}  // namespace
