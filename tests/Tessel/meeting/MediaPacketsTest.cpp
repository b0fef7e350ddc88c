#include <gtest/gtest.h>

#include <vector>

#include "Tessel/meeting/MediaPackets.h"
#include "Tessel/meeting/MeetClient.h"
#include "Tessel/meeting/RecordingLink.h"
#include "Tessel/net/meet/MeetMessages.h"

namespace {

typedef std::vector<uint8_t> Bytes;

// A client whose links are recorders and whose flags the test sets.
class LinkedClient : public MEET::CMeetClient {
 public:
  RecordingLink* AddAudio(bool second) { return second ? Add(audioRtp2_) : Add(audioRtp_); }
  RecordingLink* AddVideo(bool second) { return second ? Add(videoRtp2_) : Add(videoRtp_); }
  RecordingLink* AddMcu(bool second) { return second ? Add(mcuClient2_) : Add(mcuClient_); }
  void Up(bool mcu, bool audio, bool video) {
    mcuUp_ = mcu;
    audioUp_ = audio;
    videoUp_ = video;
  }

 private:
  // The kind 17 links' place, or the socket-library links'.
  template <class Slot>
  RecordingLink* Add(Slot& slot) {
    auto* link = new RecordingLink;
    slot.reset(link);
    return link;
  }
};

class MediaPackets : public ::testing::Test {
 protected:
  void SetUp() override {
    MEET::CoreHooks hooks;
    hooks.selfUserId = [] { return 3; };
    MEET::SetCoreHooks(hooks);
    MeetConnectInfo info;
    info.meetId = 9;
    client_.SetConnectInfo(info);
    client_.Up(true, true, true);
    client_.EnableAudioSend(true);
    client_.EnableVideoSend(true);
  }
  void TearDown() override { MEET::SetCoreHooks({}); }

  LinkedClient client_;
};

MEET::VideoHeader VideoOf(const SentPacket& packet) {
  MEET::VideoHeader header;
  EXPECT_TRUE(MEET::ReadVideoHeader(packet.bytes.data(), static_cast<int>(packet.bytes.size()), header));
  return header;
}

TEST_F(MediaPackets, Checksums) {
  struct Case {
    Bytes payload;
    uint16_t checksum;
  } cases[] = {
      {{0x01, 0x02, 0x03, 0x04}, 0xFBF9},
      {{0x01, 0x02, 0x03}, 0xFEFD},  // the odd byte is not summed
      {{}, 0xFFFF},
      {{0x7F}, 0xFFFF},
      {{0xFF, 0xFF, 0xFF, 0xFF}, 0x0000},  // the carry folds back in
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MEET::CMeetClient::MediaChecksum(c.payload.data(), static_cast<int>(c.payload.size())), c.checksum);
  }
}

TEST_F(MediaPackets, AudioFrameGoesOutByteForByteOnTheSecondFamilyFirst) {
  RecordingLink* first = client_.AddAudio(false);
  RecordingLink* second = client_.AddAudio(true);
  const Bytes frame = {0x01, 0x02, 0x03, 0x04};
  client_.OnAudioFrame(frame.data(), 4);
  const Bytes expected = {0x52, 0x58, 32, 0, 0, 0, 1, 0, 0, 0, 1, 0, 4, 0, 0, 0,
                          3,    0,    0,  0, 9, 0, 0, 0, 0xF9, 0xFB, 0, 0, 0x01, 0x02, 0x03, 0x04};
  ASSERT_EQ(second->Sent().size(), 1u);
  EXPECT_EQ(second->Sent()[0].bytes, expected);
  EXPECT_FALSE(second->Sent()[0].second);
  EXPECT_TRUE(first->Sent().empty());
}

TEST_F(MediaPackets, AudioIsSentOnlyWhenUpEnabledAndNotTooLong) {
  RecordingLink* link = client_.AddAudio(false);
  const Bytes big(MEET::CMeetClient::kMaxAudioFrame + 1, 0x11);
  client_.OnAudioFrame(big.data(), static_cast<unsigned>(big.size()));
  EXPECT_TRUE(link->Sent().empty()) << "2097153 bytes";
  client_.OnAudioFrame(big.data(), MEET::CMeetClient::kMaxAudioFrame);
  ASSERT_EQ(link->Sent().size(), 1u);
  EXPECT_EQ(link->Sent()[0].bytes.size(), MEET::CMeetClient::kMaxAudioFrame + 28);

  client_.OnAudioFrame(nullptr, 4);
  client_.EnableAudioSend(false);
  client_.OnAudioFrame(big.data(), 4);
  client_.EnableAudioSend(true);
  client_.Up(true, false, true);
  client_.OnAudioFrame(big.data(), 4);
  EXPECT_EQ(link->Sent().size(), 1u);
}

TEST_F(MediaPackets, AudioSequenceStartsAgainAtOneAfter65535) {
  RecordingLink* link = client_.AddAudio(false);
  const uint8_t byte = 0;
  for (int i = 0; i < 65536; ++i) client_.OnAudioFrame(&byte, 1);
  const std::vector<SentPacket> sent = link->Sent();
  ASSERT_EQ(sent.size(), 65536u);
  MEET::MediaHeader header;
  ASSERT_TRUE(MEET::ReadMediaHeader(sent[0].bytes.data(), 29, header));
  EXPECT_EQ(header.sequence, 1);
  ASSERT_TRUE(MEET::ReadMediaHeader(sent[65534].bytes.data(), 29, header));
  EXPECT_EQ(header.sequence, 65535);
  ASSERT_TRUE(MEET::ReadMediaHeader(sent[65535].bytes.data(), 29, header));
  EXPECT_EQ(header.sequence, 1);
}

TEST_F(MediaPackets, VideoFrameIsCutIntoFragmentsOfTheFragmentSize) {
  MeetConnectInfo info;
  info.meetId = 9;
  info.meetKind = MEET::CMeetClient::kPrivateMeeting;
  client_.SetConnectInfo(info);
  RecordingLink* link = client_.AddVideo(false);
  Bytes frame(2900);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 7);
  client_.OnVideoFrame(frame.data(), 2900, 1);

  const std::vector<SentPacket> sent = link->Sent();
  ASSERT_EQ(sent.size(), 3u);
  const uint32_t totals[] = {1440, 1440, 140}, offsets[] = {0, 1400, 2800};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const MEET::VideoHeader h = VideoOf(sent[k]);
    EXPECT_EQ(sent[k].bytes.size(), totals[k]);
    EXPECT_EQ(h.magic, MEET::kMediaMagic);
    EXPECT_EQ(h.totalLength, totals[k]);
    EXPECT_EQ(h.type, MEET::kMediaVideo);
    EXPECT_EQ(h.fragment, k);
    EXPECT_EQ(h.sequence, 1);
    EXPECT_EQ(h.payloadLength, 2900u);
    EXPECT_EQ(h.sender, 3u);
    EXPECT_EQ(h.meeting, 9u);
    EXPECT_EQ(h.keyFrames, 1u);
    EXPECT_EQ(h.sinceKey, 0u);
    EXPECT_EQ(h.offset, offsets[k]);
    const Bytes payload(frame.begin() + offsets[k], frame.begin() + offsets[k] + (totals[k] - 40));
    EXPECT_EQ(Bytes(sent[k].bytes.begin() + 40, sent[k].bytes.end()), payload);
    EXPECT_EQ(h.checksum, MEET::MediaChecksum(payload.data(), static_cast<int>(payload.size())));
  }
}

TEST_F(MediaPackets, AnEmptyVideoFrameSendsNothingButIsCounted) {
  RecordingLink* link = client_.AddVideo(true);
  client_.OnVideoFrame(nullptr, 0, 1);
  client_.OnVideoFrame(nullptr, 0, 0);
  EXPECT_TRUE(link->Sent().empty());
  const uint8_t byte = 5;
  client_.OnVideoFrame(&byte, 1, 0);
  ASSERT_EQ(link->Sent().size(), 1u);
  const MEET::VideoHeader h = VideoOf(link->Sent()[0]);
  EXPECT_EQ(h.sequence, 3);
  EXPECT_EQ(h.keyFrames, 1u);
  EXPECT_EQ(h.sinceKey, 2u);
  EXPECT_EQ(h.totalLength, 41u);

  client_.EnableVideoSend(false);
  client_.OnVideoFrame(&byte, 1, 1);
  client_.EnableVideoSend(true);
  client_.OnVideoFrame(&byte, 1, 1);
  const MEET::VideoHeader next = VideoOf(link->Sent().back());
  EXPECT_EQ(link->Sent().size(), 2u);
  EXPECT_EQ(next.sequence, 4) << "a frame not sent is not numbered";
  EXPECT_EQ(next.keyFrames, 2u);
}

TEST_F(MediaPackets, ControlPacketByteForByte) {
  RecordingLink* link = client_.AddAudio(false);
  client_.SendMediaControl(link, MEET::kMediaAudioHello, nullptr, 0);
  const Bytes expected = {0x52, 0x58, 28, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_EQ(link->Sent().size(), 1u);
  EXPECT_EQ(link->Sent()[0].bytes, expected);
  EXPECT_TRUE(link->Sent()[0].second);
}

TEST_F(MediaPackets, MeetingMessagesGoOnBothMcuLinksWhileUp) {
  RecordingLink* first = client_.AddMcu(false);
  RecordingLink* second = client_.AddMcu(true);
  MEET::FeedBackT<MEET::MeetData> feedback;
  feedback.user_id = 3;
  feedback.code = 2;
  FillMeetHeader(3, 8, 9, &feedback);
  client_.SendData(&feedback);
  ASSERT_EQ(first->Sent().size(), 1u);
  ASSERT_EQ(second->Sent().size(), 1u);
  const Bytes frame = first->Sent()[0].bytes;
  EXPECT_TRUE(first->Sent()[0].second);
  ASSERT_EQ(frame.size(), 28u);
  Bytes expected(28);
  ASSERT_TRUE(MEET::SaveData(feedback, expected.data(), expected.size()));
  EXPECT_EQ(frame, expected);
  EXPECT_EQ(second->Sent()[0].bytes, expected);

  client_.Up(false, true, true);
  client_.SendData(&feedback);
  EXPECT_EQ(first->Sent().size(), 1u);
}

}  // namespace
