#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "Tessel/net/engine/SocketFixture.h"
#include "Tessel/net/msgr/MsgrUdt.h"

namespace {

using SocketTest::Buffers;
using SocketTest::Loopback;

class TcpSocket : public Netlib::TcpSocketT<TcpSocket, Netlib::EmptyTask, Netlib::RepeatTask> {};

class SocketsTcp : public SocketTest::SocketsFixture {
 protected:
  void TearDown() override {
    socket_.reset();
    SocketsFixture::TearDown();
  }
  // The owner's handler as the directory and meeting links have it: a receive of no bytes (or a
  // failed one) is the end of the link, and the owner cancels the receive.
  void Open() {
    SOCKET client = Connect(&peer_);
    ASSERT_NE(client, INVALID_SOCKET);
    socket_ = std::make_unique<Netlib::SocketWrap<TcpSocket>>();
    socket_->Attach(
        client, [this](Netlib::TcpSendTask* task) { recorder_.Add(task->GetError(), Netlib::SocketAddress(), "", 0); },
        [this](Netlib::TcpRecvTask* task, const char* data, int length) {
          received_.Add(task->GetError(), Netlib::SocketAddress(), data, length);
          if (task->GetError() || length == 0) task->Cancel();
        });
  }

  SOCKET peer_ = INVALID_SOCKET;
  std::unique_ptr<Netlib::SocketWrap<TcpSocket>> socket_;
  SocketTest::Recorder recorder_, received_;
};

// The peer's view of a closed link: 0 for an orderly end, the reset's error otherwise.
TEST_F(SocketsTcp, AMessengerRelayEndsInOrderWhereOtherSocketsReset) {
  ASSERT_NO_FATAL_FAILURE(Open());
  socket_->Close();
  char byte = 0;
  EXPECT_EQ(recv(peer_, &byte, 1, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
  SOCKET relayPeer = INVALID_SOCKET;
  SOCKET relay = Connect(&relayPeer);
  MSGR::MsgrUdt net({}, {}, {});
  net.Attach(relay);
  EXPECT_EQ(net.Close(), 0);
  EXPECT_EQ(recv(relayPeer, &byte, 1, 0), 0);
}

TEST_F(SocketsTcp, GatherSendArrivesAndTheSentCallbackRunsOnce) {
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_NE(socket_->Send(Buffers({"one ", "two ", "three"})), 0);
  std::string got;
  char chunk[64];
  while (got.size() < 13) {
    const int n = recv(peer_, chunk, sizeof chunk, 0);
    ASSERT_GT(n, 0);
    got.append(chunk, static_cast<size_t>(n));
  }
  EXPECT_EQ(got, "one two three");
  ASSERT_TRUE(TestEnv::WaitFor([&] { return recorder_.Count() == 1; }));
  EXPECT_EQ(recorder_.Seen()[0].error, 0);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return socket_->GetOutstanding() == 1; }));  // the send task is gone
}

TEST_F(SocketsTcp, ReceivedBytesReachTheOwnerAndThePeerCloseIsAZeroByteReceive) {
  ASSERT_NO_FATAL_FAILURE(Open());
  SendAll(peer_, "reply");
  ASSERT_TRUE(TestEnv::WaitFor([&] { return received_.Count() == 1; }));
  EXPECT_EQ(received_.Seen()[0].data, "reply");
  closesocket(peer_);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return received_.Count() == 2; }));
  EXPECT_EQ(received_.Seen()[1].error, 0);
  EXPECT_EQ(received_.Seen()[1].data, "");
  ASSERT_TRUE(TestEnv::WaitFor([&] { return socket_->GetOutstanding() == 0; }));  // cancelled, not re-armed
  EXPECT_EQ(received_.Count(), 2u);
}

TEST_F(SocketsTcp, SendOnAClosedSocketReturnsZeroAndStartsNothing) {
  ASSERT_NO_FATAL_FAILURE(Open());
  socket_->Close();
  EXPECT_EQ(socket_->GetSocket(), INVALID_SOCKET);
  EXPECT_EQ(socket_->Send(Buffers({"late"})), 0);
  EXPECT_EQ(socket_->GetOutstanding(), 0);
  EXPECT_EQ(recorder_.Count(), 0u);
  EXPECT_EQ(received_.Count(), 0u);  // the cancelled receive reached nobody
}

class SocketsUdp : public SocketTest::SocketsFixture {
 protected:
  void TearDown() override {
    socket_.reset();
    SocketsFixture::TearDown();
  }
  void Open() {
    local_ = Loopback();
    SOCKET s = NetHelper::CreateUdpSocket(&local_);
    ASSERT_NE(s, INVALID_SOCKET);
    socket_ = std::make_unique<Netlib::SocketWrap<Netlib::UdpSocket>>();
    socket_->Attach(s, Netlib::UdpSocket::SentCallback(),
                    [this](Netlib::UdpRecvTask* task, const Netlib::SocketAddress& from, const char* data, int length) {
                      received_.Add(task->GetError(), from, data, length);
                    });
    Netlib::SocketAddress any = Loopback();
    sender_ = NetHelper::CreateUdpSocket(&any);
    peers_.push_back(sender_);
    senderAddress_ = any;
  }
  void SendDatagram(const std::string& bytes) {
    sockaddr_in to;
    local_.ToSockaddr(&to);
    ASSERT_EQ(sendto(sender_, bytes.data(), static_cast<int>(bytes.size()), 0, reinterpret_cast<sockaddr*>(&to),
                     sizeof to),
              static_cast<int>(bytes.size()));
  }

  Netlib::SocketAddress local_, senderAddress_;
  SOCKET sender_ = INVALID_SOCKET;
  std::unique_ptr<Netlib::SocketWrap<Netlib::UdpSocket>> socket_;
  SocketTest::Recorder received_;
};

TEST_F(SocketsUdp, DatagramsArriveWithTheirSenderAndSendToReachesThePeer) {
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(socket_->GetOutstanding(), 3);
  SendDatagram("ping");
  ASSERT_TRUE(TestEnv::WaitFor([&] { return received_.Count() == 1; }));
  EXPECT_EQ(received_.Seen()[0].data, "ping");
  EXPECT_EQ(received_.Seen()[0].from, senderAddress_);

  EXPECT_NE(socket_->SendTo(senderAddress_, Buffers({"po", "ng"})), 0);
  char reply[16];
  sockaddr_in from{};
  int fromLength = sizeof from;
  ASSERT_EQ(recvfrom(sender_, reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&from), &fromLength), 4);
  EXPECT_EQ(std::string(reply, 4), "pong");
  EXPECT_EQ(Netlib::SocketAddress::FromSockaddr(from), local_);
}

TEST_F(SocketsUdp, OversizeDatagramIsReportedTruncatedAndTheSocketGoesOnReceiving) {
  ASSERT_NO_FATAL_FAILURE(Open());
  SendDatagram(std::string(Netlib::kReceiveBufferSize + 1, 'x'));
  ASSERT_TRUE(TestEnv::WaitFor([&] { return received_.Count() == 1; }));
  EXPECT_EQ(received_.Seen()[0].error, WSAEMSGSIZE);
  EXPECT_EQ(received_.Seen()[0].data, "");
  SendDatagram(std::string(Netlib::kReceiveBufferSize, 'y'));  // the largest that fits
  ASSERT_TRUE(TestEnv::WaitFor([&] { return received_.Count() == 2; }));
  EXPECT_EQ(received_.Seen()[1].error, 0);
  EXPECT_EQ(received_.Seen()[1].data.size(), static_cast<size_t>(Netlib::kReceiveBufferSize));
  EXPECT_EQ(socket_->GetOutstanding(), 3);
}

TEST_F(SocketsUdp, CloseWithThreePendingReceivesReturnsOnceAllThreeAreReleased) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_EQ(socket_->GetOutstanding(), 3);
  socket_->Close();
  EXPECT_EQ(socket_->GetOutstanding(), 0);
  EXPECT_EQ(received_.Count(), 0u);  // aborted receives are dropped, not handed on
  EXPECT_EQ(socket_->SendTo(senderAddress_, Buffers({"late"})), 0);
}

}  // namespace
