// The call's media packets, byte for byte, the checks on what arrives, and two links carrying
// them through the NAT-traversal test server.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "Platform/kernel/Clock.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "Tessel/ui/chat/P2PClient.h"
#include "Tessel/ui/chat/P2PMedia.h"
#include "servers/stun/StunServer.h"
#include "support/TestSupport.h"

namespace {

using Bytes = std::vector<unsigned char>;
using MSGR::P2PMediaPacket;

const int kOwn = 77, kPeer = 88;

Bytes Le16(uint16_t v) { return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)}; }
Bytes Le32(uint32_t v) {
  return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v >> 16),
          static_cast<unsigned char>(v >> 24)};
}
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct Capture {
  std::vector<Bytes> packets;
  MSGR::P2PMediaSender sender{kOwn, kPeer, [this](const unsigned char* p, int n) { packets.emplace_back(p, p + n); }};
};

TEST(CallTransport, AnAudioFrameIsOnePacketBehindA28ByteHeader) {
  Capture c;
  const unsigned char frame[5] = {9, 8, 7, 6, 5};
  c.sender.OnAudioFrame(frame, 5);
  ASSERT_EQ(c.packets.size(), 1u);
  const Bytes expected = Join({Le16(0x5852), Le32(33), Le16(1), Le16(0), Le16(1), Le32(5), Le32(kOwn), Le32(kPeer),
                               Le32(0), Bytes(frame, frame + 5)});
  EXPECT_EQ(c.packets[0], expected);
}

TEST(CallTransport, AKeyFrameIsCutIn1200ByteFragmentsAndTheNextFrameIsTheFirstOfItsGroup) {
  Capture c;
  Bytes frame(3000);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<unsigned char>(i * 7);
  c.sender.OnVideoFrame(frame.data(), 3000, 1);
  ASSERT_EQ(c.packets.size(), 3u);
  const int sizes[] = {1200, 1200, 600};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Bytes head = Join({Le16(0x5852), Le32(40 + sizes[i]), Le16(7), Le16(i), Le16(1), Le32(3000), Le32(kOwn),
                             Le32(kPeer), Le32(0), Le32(1), Le32(0), Le32(i * 1200)});
    ASSERT_EQ(c.packets[i].size(), 40u + sizes[i]);
    EXPECT_EQ(Bytes(c.packets[i].begin(), c.packets[i].begin() + 40), head);
    EXPECT_EQ(Bytes(c.packets[i].begin() + 40, c.packets[i].end()),
              Bytes(frame.begin() + i * 1200, frame.begin() + i * 1200 + sizes[i]));
  }
  c.sender.OnVideoFrame(frame.data(), 10, 0);
  ASSERT_EQ(c.packets.size(), 4u);
  const Bytes& next = c.packets[3];
  EXPECT_EQ(Bytes(next.begin() + 10, next.begin() + 12), Le16(2));       // sequence
  EXPECT_EQ(Bytes(next.begin() + 28, next.begin() + 36), Join({Le32(1), Le32(1)}));  // group 1, frame 1
}

TEST(CallTransport, SequenceNumbersRunTo65535AndStartAgainAt1) {
  Capture c;
  const unsigned char byte = 1;
  for (int n = 0; n < 65535; ++n) c.sender.OnAudioFrame(&byte, 1);
  c.sender.OnAudioFrame(&byte, 1);
  ASSERT_EQ(c.packets.size(), 65536u);
  EXPECT_EQ(Bytes(c.packets[65534].begin() + 10, c.packets[65534].begin() + 12), Le16(65535));
  EXPECT_EQ(Bytes(c.packets[65535].begin() + 10, c.packets[65535].begin() + 12), Le16(1));
}

// An empty audio frame is not numbered; an empty video frame is, and moves the group counters.
TEST(CallTransport, EmptyFramesSendNothing) {
  Capture c;
  const unsigned char byte = 1;
  c.sender.OnAudioFrame(&byte, 0);
  c.sender.OnAudioFrame(nullptr, 4);
  c.sender.OnAudioFrame(&byte, 1);
  ASSERT_EQ(c.packets.size(), 1u);
  EXPECT_EQ(Bytes(c.packets[0].begin() + 10, c.packets[0].begin() + 12), Le16(1));
  c.packets.clear();
  c.sender.OnVideoFrame(&byte, 0, 1);
  c.sender.OnVideoFrame(&byte, 1, 0);
  ASSERT_EQ(c.packets.size(), 1u);
  EXPECT_EQ(Bytes(c.packets[0].begin() + 10, c.packets[0].begin() + 12), Le16(2));
  EXPECT_EQ(Bytes(c.packets[0].begin() + 28, c.packets[0].begin() + 36), Join({Le32(1), Le32(1)}));
}

Bytes Packet(uint16_t type, uint32_t declared, size_t size, uint32_t sender = kPeer, uint32_t receiver = kOwn,
             uint16_t magic = 0x5852, uint32_t frame = 10, uint32_t offset = 0) {
  Bytes p = Join({Le16(magic), Le32(declared), Le16(type), Le16(0), Le16(1), Le32(frame), Le32(sender), Le32(receiver),
                  Le32(0), Le32(1), Le32(0), Le32(offset)});
  p.resize(size);
  return p;
}

TEST(CallTransport, ReceivedPacketsAreCheckedBeforeTheyAreUsed) {
  const struct {
    const char* what;
    Bytes packet;
    P2PMediaPacket::Kind kind;
    int payload;
  } cases[] = {
      {"audio of exactly its header", Packet(1, 28, 28), P2PMediaPacket::kAudio, 0},
      {"audio with five bytes", Packet(1, 33, 33), P2PMediaPacket::kAudio, 5},
      {"audio of 27 bytes", Packet(1, 27, 27), P2PMediaPacket::kBadAudio, 0},
      {"audio whose length field differs", Packet(1, 40, 33), P2PMediaPacket::kBadAudio, 0},
      {"a video fragment", Packet(7, 50, 50), P2PMediaPacket::kVideo, 10},
      {"video whose length field differs", Packet(7, 49, 50), P2PMediaPacket::kBadVideo, 0},
      {"video past its frame", Packet(7, 50, 50, kPeer, kOwn, 0x5852, 10, 1), P2PMediaPacket::kBadVideo, 0},
      {"video of a frame beyond 4 MiB", Packet(7, 50, 50, kPeer, kOwn, 0x5852, (4u << 20) + 1), P2PMediaPacket::kBadVideo, 0},
      {"video shorter than its header", Packet(7, 39, 39), P2PMediaPacket::kBadVideo, 0},
      {"another type", Packet(9, 28, 28), P2PMediaPacket::kOther, 0},
      {"another magic", Packet(1, 28, 28, kPeer, kOwn, 0x5853), P2PMediaPacket::kIgnored, 0},
      {"another sender", Packet(1, 28, 28, 99), P2PMediaPacket::kIgnored, 0},
      {"another receiver", Packet(1, 28, 28, kPeer, 99), P2PMediaPacket::kIgnored, 0},
      {"too short to name anyone", Packet(1, 20, 20), P2PMediaPacket::kIgnored, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const P2PMediaPacket parsed = MSGR::ParseMediaPacket(reinterpret_cast<const char*>(c.packet.data()),
                                                         static_cast<int>(c.packet.size()), kOwn, kPeer);
    EXPECT_EQ(parsed.kind, c.kind);
    EXPECT_EQ(parsed.length, c.payload);
  }
}

// Two call links through the traversal test server: the caller's audio reaches the callee as
// the packet it sent, directly and through the server's relay.
class CallTransportLink : public ::testing::Test {
 protected:
  struct Side {
    Side(int own, int peer, int direction)
        : client(own, peer, direction, [this](int, int level, int) { this->level = level; },
                 [this](const void* data, int length) {
                   std::lock_guard<std::mutex> hold(lock);
                   const auto* p = static_cast<const unsigned char*>(data);
                   received.emplace_back(p, p + length);
                 }) {}
    std::atomic<int> level{0};
    std::mutex lock;
    std::vector<Bytes> received;
    MSGR::P2PClient client;
  };

  void SetUp() override {
    NetHelper::InitWs2();
    Netlib::TaskEngine::Instance().Start(4);
    pump_ = std::thread([this] {
      while (!stop_) {
        clock_.Advance(2);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }
  void TearDown() override {
    caller_.reset();
    callee_.reset();
    stop_ = true;
    pump_.join();
    Netlib::TaskEngine::Instance().Stop();
  }

  Platform::ManualClock clock_;
  Platform::ScopedClock scoped_{clock_};
  std::atomic<bool> stop_{false};
  std::thread pump_;
  std::unique_ptr<Side> caller_, callee_;

  void AudioReachesTheCallee(bool dropHandshakes) {
  TestServers::StunServer::Options options;
  options.dropHandshakes = dropHandshakes;
  TestServers::StunServer server(options);
  caller_ = std::make_unique<Side>(kPeer, kOwn, 1);
  callee_ = std::make_unique<Side>(kOwn, kPeer, 2);
  for (Side* side : {caller_.get(), callee_.get()}) {
    Netlib::SocketAddress local(0, 0);
    ASSERT_TRUE(side->client.Stun().JoinSession(&local, server.Address(), 4711, 0));
  }
  ASSERT_TRUE(TestEnv::WaitFor([&] { return caller_->level == 4 && callee_->level == 4; }));
  MSGR::P2PMediaSender sender(kPeer, kOwn, [&](const unsigned char* p, int n) { caller_->client.Stun().SendData(p, n); });
  const unsigned char frame[5] = {1, 2, 3, 4, 5};
  sender.OnAudioFrame(frame, 5);
  ASSERT_TRUE(TestEnv::WaitFor([&] {
    std::lock_guard<std::mutex> hold(callee_->lock);
    return !callee_->received.empty();
  }));
  const Bytes got = callee_->received.front();
  const P2PMediaPacket parsed =
      MSGR::ParseMediaPacket(reinterpret_cast<const char*>(got.data()), static_cast<int>(got.size()), kOwn, kPeer);
  ASSERT_EQ(parsed.kind, P2PMediaPacket::kAudio);
  EXPECT_EQ(Bytes(parsed.payload, parsed.payload + parsed.length), Bytes(frame, frame + 5));
  if (dropHandshakes) {
    EXPECT_GT(server.Relayed().size(), 0u);
  }
  }
};

TEST_F(CallTransportLink, TheCallersAudioReachesTheCalleeDirectly) { AudioReachesTheCallee(false); }
TEST_F(CallTransportLink, TheCallersAudioReachesTheCalleeThroughTheRelay) { AudioReachesTheCallee(true); }

}  // namespace
