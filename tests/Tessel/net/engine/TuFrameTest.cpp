#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Tessel/net/engine/SocketFixture.h"
#include "Tessel/net/engine/TuFrame.h"

namespace {

using SocketTest::Buffers;
using SocketTest::Loopback;
using SocketTest::ReceiveCompletions;

const int64_t kRightTotal = -1;

// A TU frame as a peer writes it: the total in the header may be set to anything.
std::string Frame(const std::string& payload, const Netlib::SocketAddress& address, int64_t total = kRightTotal,
                  uint16_t magic = 0x5554) {
  std::string frame(12, '\0');
  const int64_t written = total == kRightTotal ? static_cast<int64_t>(12 + payload.size()) : total;
  Netlib::TuHeader::Write(&frame[0], static_cast<uint32_t>(written), address);
  frame[0] = static_cast<char>(magic & 0xFF);
  frame[1] = static_cast<char>(magic >> 8);
  return frame + payload;
}

TEST(TuFrame, HeaderIsMagicTotalThenPortAndAddressInNetworkOrder) {
  char header[12];
  Netlib::TuHeader::Write(header, 0x01020304, Netlib::SocketAddress(0x0A000005, 7780));
  const unsigned char expected[12] = {0x54, 0x55, 0x04, 0x03, 0x02, 0x01, 0x1E, 0x64, 10, 0, 0, 5};
  EXPECT_EQ(std::memcmp(header, expected, sizeof expected), 0);
  EXPECT_EQ(Netlib::TuHeader::AddressOf(header).ToString(), "10.0.0.5:7780");
  EXPECT_EQ(Netlib::TuHeader::TotalOf(header), 0x01020304u);
}

TEST(TuFrame, SplitterKeepsAPartialFrameAndShrinksOnlyWhenMuchIsSpare) {
  Netlib::UdtFrameSplitter splitter;
  std::vector<std::string> frames;
  auto onFrame = [&](const char* frame, uint32_t total) { frames.emplace_back(frame, total); };
  const std::string one = Frame(std::string(1988, 'a'), Loopback(1));
  // Five frames in one chunk, the sixth cut short: the rest waits at the front of the buffer.
  std::string chunk;
  for (int i = 0; i < 5; ++i) chunk += one;
  chunk += one.substr(0, 100);
  EXPECT_EQ(splitter.Feed(chunk.data(), chunk.size(), onFrame), 0);
  EXPECT_EQ(frames.size(), 5u);
  EXPECT_EQ(splitter.Pending(), 100u);
  EXPECT_EQ(splitter.Feed(one.data() + 100, one.size() - 100, onFrame), 0);
  ASSERT_EQ(frames.size(), 6u);
  EXPECT_EQ(frames[5], one);
  EXPECT_EQ(splitter.Pending(), 0u);
}

class TuFrameLink : public SocketTest::SocketsFixture {
 protected:
  class Socket : public Netlib::UdtSocketT<Socket, Netlib::EmptyTask, SocketTest::CountedRepeatTask> {};

  void SetUp() override {
    SocketsFixture::SetUp();
    Open();
  }
  void TearDown() override {
    socket_.reset();
    SocketsFixture::TearDown();
  }
  // A new link: the socket under test on one end, peer_ on the other.
  void Open(Socket::SentCallback sent = Socket::SentCallback()) {
    socket_.reset();
    recorder_.Clear();
    ReceiveCompletions() = 0;
    SOCKET client = Connect(&peer_);
    ASSERT_NE(client, INVALID_SOCKET);
    socket_ = std::make_unique<Netlib::SocketWrap<Socket>>();
    socket_->Attach(client, sent,
                    [this](Netlib::UdtRecvTask* task, const Netlib::SocketAddress& from, const char* data, int length) {
                      recorder_.Add(task->GetError(), from, data, length);
                    });
  }
  // One receive has completed since the last call.
  void WaitForReceive(int count) {
    ASSERT_TRUE(TestEnv::WaitFor([&] { return ReceiveCompletions() == count; }));
  }

  SOCKET peer_ = INVALID_SOCKET;
  std::unique_ptr<Netlib::SocketWrap<Socket>> socket_;
  SocketTest::Recorder recorder_;
};

TEST_F(TuFrameLink, FrameSplitOverThreeReceivesIsDeliveredOnceAfterTheThird) {
  const std::string frame = Frame("a datagram carried over TCP", Netlib::SocketAddress(0x0A000005, 7780));
  SendAll(peer_, frame.substr(0, 5));  // not even a whole header
  WaitForReceive(1);
  SendAll(peer_, frame.substr(5, 15));
  WaitForReceive(2);
  EXPECT_EQ(recorder_.Count(), 0u);
  SendAll(peer_, frame.substr(20));
  WaitForReceive(3);
  auto seen = recorder_.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].error, 0);
  EXPECT_EQ(seen[0].data, "a datagram carried over TCP");
  EXPECT_EQ(seen[0].from.ToString(), "10.0.0.5:7780");
}

TEST_F(TuFrameLink, TwoFramesInOneReceiveAreDeliveredInOrder) {
  SendAll(peer_, Frame("first", Loopback(1)) + Frame("second", Loopback(2)));
  ASSERT_TRUE(TestEnv::WaitFor([&] { return recorder_.Count() == 2; }));
  auto seen = recorder_.Seen();
  EXPECT_EQ(seen[0].data, "first");
  EXPECT_EQ(seen[0].from.HostPort(), 1);
  EXPECT_EQ(seen[1].data, "second");
  EXPECT_EQ(seen[1].from.HostPort(), 2);
  WaitForReceive(1);  // both came from the one receive
}

TEST_F(TuFrameLink, LargestFrameIsAccepted) {
  const std::string payload(2000 - 12, 'p');
  SendAll(peer_, Frame(payload, Loopback(9)));
  ASSERT_TRUE(TestEnv::WaitFor([&] { return recorder_.Count() == 1; }));
  EXPECT_EQ(recorder_.Seen()[0].data, payload);
  EXPECT_EQ(socket_->GetOutstanding(), 1);  // the receive is armed again
}

// A bad frame ends the link: reported once, nothing of its chunk handed on, the receive let go
// instead of being re-armed, so further bytes are never fed again.
TEST_F(TuFrameLink, BadFramesAreReportedOnceAndTheReceiveIsNotRearmed) {
  struct Case {
    const char* name;
    std::string bytes;
    int error;
  };
  const Case cases[] = {
      {"total 2001", Frame(std::string(1989, 'x'), Loopback(1)), Netlib::kFrameTooLong},
      {"total 11", Frame("", Loopback(1), 11), Netlib::kFrameShorterThanHeader},
      {"total 0", Frame("", Loopback(1), 0), Netlib::kFrameShorterThanHeader},
      {"total 4 GB", Frame("", Loopback(1), 0xFFFFFFFF), Netlib::kFrameTooLong},
      {"wrong magic", Frame("payload", Loopback(1), kRightTotal, 0x5552), Netlib::kFrameWrongMagic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    // A good frame in front of the bad one is not handed on either: the chunk fails as a whole.
    SendAll(peer_, Frame("good", Loopback(1)) + c.bytes);
    ASSERT_TRUE(TestEnv::WaitFor([&] { return socket_->GetOutstanding() == 0; }));
    auto seen = recorder_.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].error, c.error);
    EXPECT_EQ(seen[0].data, "");
    EXPECT_EQ(seen[0].from, Netlib::SocketAddress());
    EXPECT_EQ(ReceiveCompletions(), 1);
  }
}

TEST_F(TuFrameLink, RelayClosingTheConnectionIsReportedOnceAsAClosedLink) {
  closesocket(peer_);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return socket_->GetOutstanding() == 0; }));
  auto seen = recorder_.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].error, Netlib::kUdtLinkClosed);
  EXPECT_EQ(seen[0].data, "");
  EXPECT_EQ(ReceiveCompletions(), 1);
}

TEST_F(TuFrameLink, SendToWritesOneFrameWithTheDestinationInItsHeader) {
  std::atomic<int> sent{0};
  Open([&](Netlib::UdtSendTask*) { ++sent; });
  const LONG id = socket_->SendTo(Netlib::SocketAddress(0xC0A80102, 4000), Buffers({"hello ", "world"}));
  EXPECT_NE(id, 0);
  std::string got;
  char chunk[64];
  while (got.size() < 23) {
    const int n = recv(peer_, chunk, sizeof chunk, 0);
    ASSERT_GT(n, 0);
    got.append(chunk, static_cast<size_t>(n));
  }
  EXPECT_EQ(got, Frame("hello world", Netlib::SocketAddress(0xC0A80102, 4000)));
  ASSERT_TRUE(TestEnv::WaitFor([&] { return sent == 1; }));
  socket_.reset();
}

}  // namespace
