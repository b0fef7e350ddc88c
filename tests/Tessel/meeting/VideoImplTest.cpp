#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Common/ConfigMgr.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/media/CameraSources.h"
#include "Platform/media/VideoCodec.h"
#include "Tessel/meeting/MediaPackets.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/meeting/VideoImpl.h"
#include "support/TestSupport.h"

namespace {

const int kSelf = 3;
const int kOther = 8;

uint32_t U32(const unsigned char* at) { return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24; }

class Sink : public CVideoImpl::ICallback {
 public:
  void OnCaptureFrame(const unsigned char*, int len) override {
    std::lock_guard<std::mutex> guard(lock);
    captured.push_back(len);
  }
  void OnVideoDevice(const wchar_t* name) override { devices.push_back(name); }
  void OnEncodedFrame(const unsigned char*, int len, int* keyFrame) override {
    std::lock_guard<std::mutex> guard(lock);
    encoded.push_back(len);
    keys.push_back(*keyFrame);
  }
  void OnDecodedFrame(const unsigned char* picture, int len) override {
    std::lock_guard<std::mutex> guard(lock);
    decoded.push_back({U32(picture), U32(picture + 4), static_cast<uint32_t>(len)});
  }
  size_t Captured() {
    std::lock_guard<std::mutex> guard(lock);
    return captured.size();
  }
  std::vector<int> CapturedLengths() {
    std::lock_guard<std::mutex> guard(lock);
    return captured;
  }

  std::mutex lock;
  std::vector<int> captured, encoded, keys;
  std::vector<std::vector<uint32_t>> decoded;
  std::vector<std::wstring> devices;
};

std::vector<unsigned char> Picture(int w, int h) {
  std::vector<unsigned char> frame(static_cast<size_t>(w) * h * 3);
  Platform::DrawGeneratedFrame(0, w, h, frame.data());
  return frame;
}

std::vector<unsigned char> KeyFrame(int w, int h) {
  CEncoder encoder;
  EXPECT_NE(encoder.Open(CEncoder::kCodecH264, w, h, 20), 0);
  std::vector<unsigned char> frame = Picture(w, h), out(frame.size() + 4096);
  int outLen = static_cast<int>(out.size()), key = 0;
  out.resize(std::max(0, encoder.Encode(frame.data(), static_cast<int>(frame.size()), out.data(), outLen, key)));
  return out;
}

// A 40-byte-header fragment of frame 0 of a group (the key frame).
std::vector<char> Fragment(const std::vector<unsigned char>& frame, int index, int offset, int len, uint16_t type = 7,
                           uint32_t group = 1) {
  MEET::VideoHeader header;
  header.totalLength = static_cast<uint32_t>(len + 40);
  header.type = type;
  header.fragment = static_cast<uint16_t>(index);
  header.payloadLength = static_cast<uint32_t>(frame.size());
  header.keyFrames = group;
  header.offset = static_cast<uint32_t>(offset);
  std::vector<char> packet(len + 40);
  MEET::WriteVideoHeader(header, reinterpret_cast<unsigned char*>(packet.data()));
  std::copy(frame.begin() + offset, frame.begin() + offset + len, packet.begin() + 40);
  return packet;
}

class VideoImpl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string path = TestEnv::Root() + "/config/Default.cfg";
    TestEnv::WriteFile(path, "<Root><Section value=\"media\"/></Root>");
    ASSERT_TRUE(GetAppConfig()->AddFile(Platform::Utf8ToWide(path).c_str(), L"", 0));
    GetAppConfig()->SetString(L"media", L"camera", L"Desk camera");
  }
  void SetUp() override {
    MEET::CoreHooks hooks;
    hooks.selfUserId = [] { return kSelf; };
    MEET::SetCoreHooks(hooks);
    // The configured camera is the second; the first could not give 320 x 240.
    Platform::SetCameraSources({Platform::MakeGeneratedCamera(L"Wide camera", {{1600, 1200, 15}}),
                                Platform::MakeGeneratedCamera(L"Desk camera", {{640, 480, 30}, {320, 240, 30}})});
  }
  void TearDown() override {
    Platform::SetCameraSources({});
    MEET::SetCoreHooks({});
  }

  Sink sink_;
};

TEST_F(VideoImpl, OpenForTheOwnUserOpensCameraEncoderAndDecoder) {
  CVideoImpl video(&sink_);
  video.Open(kSelf, 320);
  EXPECT_EQ(video.Width(), 320);
  EXPECT_EQ(video.Height(), 240);
  EXPECT_EQ(video.Rate(), 20);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return sink_.Captured() >= 2; }));
  EXPECT_EQ(sink_.CapturedLengths()[0], 320 * 240 * 3);

  const std::vector<unsigned char> picture = Picture(320, 240);
  video.Encode(picture.data(), static_cast<int>(picture.size()));
  ASSERT_EQ(sink_.encoded.size(), 1u) << "encoder of the default codec type open";
  EXPECT_EQ(sink_.keys[0], 1);
  const std::vector<unsigned char> key = KeyFrame(320, 240);
  video.Decode(reinterpret_cast<const char*>(key.data()), static_cast<int>(key.size()));
  ASSERT_EQ(sink_.decoded.size(), 1u);
  EXPECT_EQ(sink_.decoded[0], (std::vector<uint32_t>{320, 240, 8 + 320 * 240 * 3}));
  video.Close();
}

TEST_F(VideoImpl, OpenForAnotherMemberOpensOnlyTheDecoder) {
  Platform::ManualClock clock;  // would the camera be open, its frames would wait for this clock
  Platform::ScopedClock scoped(clock);
  CVideoImpl video(&sink_);
  video.Open(kOther, 640);
  EXPECT_EQ(video.Member(), kOther);
  EXPECT_EQ(video.Width(), 640);
  EXPECT_EQ(video.Height(), 480);
  clock.Advance(1000);
  const std::vector<unsigned char> picture = Picture(640, 480);
  video.Encode(picture.data(), static_cast<int>(picture.size()));
  EXPECT_TRUE(sink_.encoded.empty());
  EXPECT_EQ(clock.TimedWaiters(), 0) << "no camera waits for its frame times";
  const std::vector<unsigned char> key = KeyFrame(640, 480);
  video.Decode(reinterpret_cast<const char*>(key.data()), static_cast<int>(key.size()));
  ASSERT_EQ(sink_.decoded.size(), 1u);
  EXPECT_EQ(sink_.decoded[0][2], 8u + 640 * 480 * 3);
  EXPECT_EQ(sink_.Captured(), 0u);
}

TEST_F(VideoImpl, ANewSizeCodeReopensEverythingAtTheNewSize) {
  CVideoImpl video(&sink_);
  video.Open(kSelf, 320);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return sink_.Captured() >= 1; }));
  video.Open(kSelf, 320);
  EXPECT_EQ(video.Width(), 320) << "the same size code leaves it all open";
  video.Open(kSelf, 640);
  EXPECT_EQ(video.Width(), 640);
  EXPECT_EQ(video.Height(), 480);
  const size_t before = sink_.Captured();
  ASSERT_TRUE(TestEnv::WaitFor([&] { return sink_.Captured() >= before + 2; }));
  EXPECT_EQ(sink_.CapturedLengths().back(), 640 * 480 * 3);
  const std::vector<unsigned char> picture = Picture(640, 480);
  video.Encode(picture.data(), static_cast<int>(picture.size()));
  ASSERT_EQ(sink_.encoded.size(), 1u);
  EXPECT_EQ(sink_.keys[0], 1) << "a fresh encoder starts with a key frame";
  video.Close();
}

TEST_F(VideoImpl, TheLargestSizeCodeGrowsTheWorkBufferToItsPicture) {
  CVideoImpl video(&sink_);
  video.Open(kOther, 1920);
  EXPECT_EQ(video.Width(), 2592);
  EXPECT_EQ(video.Height(), 1944);
  EXPECT_EQ(video.Rate(), 10);
  EXPECT_EQ(video.WorkBufferSize(), 0u);
  const char garbage[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  video.Decode(garbage, sizeof(garbage));
  EXPECT_EQ(video.WorkBufferSize(), 15120640u);
  video.Open(kOther, 320);
  video.Decode(garbage, sizeof(garbage));
  EXPECT_EQ(video.WorkBufferSize(), 15120640u) << "it only grows";
  EXPECT_TRUE(sink_.decoded.empty());
}

TEST_F(VideoImpl, FragmentsAreDecodedOnceTheFrameIsComplete) {
  CVideoImpl video(&sink_);
  video.Open(kOther, 160);
  const std::vector<unsigned char> key = KeyFrame(160, 120);
  const int size = static_cast<int>(key.size() + 2) / 3;
  ASSERT_GT(size, 0);
  ASSERT_LE(size, 1400);
  const int lastLen = static_cast<int>(key.size()) - 2 * size;

  std::vector<char> tooLong(1441, 0), tooShort(39, 0);
  video.OnDataReceived(tooLong.data(), static_cast<int>(tooLong.size()));
  video.OnDataReceived(tooShort.data(), static_cast<int>(tooShort.size()));
  const std::vector<char> wrongType = Fragment(key, 0, 0, size, 9);
  video.OnDataReceived(wrongType.data(), static_cast<int>(wrongType.size()));

  const std::vector<char> first = Fragment(key, 0, 0, size), second = Fragment(key, 1, size, size),
                          third = Fragment(key, 2, 2 * size, lastLen);
  video.OnDataReceived(first.data(), static_cast<int>(first.size()));
  video.OnDataReceived(third.data(), static_cast<int>(third.size()));
  EXPECT_TRUE(sink_.decoded.empty());
  video.OnDataReceived(second.data(), static_cast<int>(second.size()));
  ASSERT_EQ(sink_.decoded.size(), 1u);
  EXPECT_EQ(sink_.decoded[0], (std::vector<uint32_t>{160, 120, 8 + 160 * 120 * 3}));
  video.OnDataReceived(second.data(), static_cast<int>(second.size()));
  EXPECT_EQ(sink_.decoded.size(), 1u);
}

TEST_F(VideoImpl, AWrongTypeOrOverlongPayloadIsIgnoredEvenWhenItWouldCompleteAFrame) {
  CVideoImpl video(&sink_);
  video.Open(kOther, 160);
  // A key frame with zero bytes after it (which the decoder passes over), 2801 bytes in all.
  std::vector<unsigned char> frame = KeyFrame(160, 120);
  ASSERT_LE(frame.size(), 1400u);
  frame.resize(2801, 0);
  auto feed = [&](const std::vector<char>& packet) { video.OnDataReceived(packet.data(), static_cast<int>(packet.size())); };
  feed(Fragment(frame, 0, 0, 1401));     // payload 1401: too long for one datagram
  feed(Fragment(frame, 1, 1401, 1400));  // the rest
  EXPECT_TRUE(sink_.decoded.empty());
  feed(Fragment(frame, 0, 0, 1400, 9));  // not a video fragment
  feed(Fragment(frame, 1, 1400, 1));
  EXPECT_TRUE(sink_.decoded.empty());
  feed(Fragment(frame, 0, 0, 1400));
  EXPECT_EQ(sink_.decoded.size(), 1u) << "the frame completes only with its good fragments";
}

TEST_F(VideoImpl, EnumDevicesNamesEachCamera) {
  CVideoImpl video(&sink_);
  EXPECT_EQ(video.EnumDevices(), 2);
  EXPECT_EQ(sink_.devices, (std::vector<std::wstring>{L"Wide camera", L"Desk camera"}));
  CVideoImpl silent(nullptr);
  EXPECT_EQ(silent.EnumDevices(), 2);
}

TEST_F(VideoImpl, WithoutACameraTheEncoderStaysClosed) {
  Platform::SetCameraSources({});
  struct Broken : Platform::CameraSource {
    std::wstring Name() const override { return L"Desk camera"; }
    std::vector<Platform::CameraFormat> Formats() const override { return {{320, 240, 20}}; }
    std::unique_ptr<Platform::CameraStream> Open(const Platform::CameraFormat&) override { return nullptr; }
  };
  Platform::SetCameraSources({std::make_shared<Broken>()});
  CVideoImpl video(&sink_);
  EXPECT_NE(video.OpenEncoder(L"", 320), 0);
  const std::vector<unsigned char> picture = Picture(320, 240);
  video.Encode(picture.data(), static_cast<int>(picture.size()));
  EXPECT_TRUE(sink_.encoded.empty());
}

}  // namespace

// Two links of a call hand over the same frames on their own threads while the window reopens the
// decoder: each frame is reassembled from its own fragments and decoded whole, never torn.
TEST_F(VideoImpl, FragmentsFromTwoThreadsWhileTheDecoderReopensDecodeWholePictures) {
  CVideoImpl video(&sink_);
  video.Open(kOther, 320);
  const std::vector<unsigned char> key = KeyFrame(320, 240);
  ASSERT_GT(key.size(), 1400u);
  const auto fragments = [&](uint32_t group) {
    std::vector<std::vector<char>> out;
    for (size_t offset = 0, index = 0; offset < key.size(); offset += 1000, ++index) {
      const int len = static_cast<int>(std::min<size_t>(1000, key.size() - offset));
      out.push_back(Fragment(key, static_cast<int>(index), static_cast<int>(offset), len, 7, group));
    }
    return out;
  };
  // Each thread its own key frames (odd and even groups): both threads complete frames.
  std::atomic<bool> done{false};
  const auto feed = [&](uint32_t first) {
    for (uint32_t group = first; group < first + 300; group += 2)
      for (const std::vector<char>& f : fragments(group)) video.OnDataReceived(f.data(), static_cast<int>(f.size()));
  };
  std::thread first(feed, 2), second(feed, 3);
  std::thread reopen([&] {
    while (!done) {
      video.CloseDecoder();
      video.OpenDecoder(CEncoder::kCodecH264, 320);
    }
  });
  first.join();
  second.join();
  done = true;
  reopen.join();
  // And the decoder still works afterwards.
  const size_t before = sink_.decoded.size();
  for (const std::vector<char>& f : fragments(1000)) video.OnDataReceived(f.data(), static_cast<int>(f.size()));
  std::lock_guard<std::mutex> guard(sink_.lock);
  EXPECT_EQ(sink_.decoded.size(), before + 1);
  for (const std::vector<uint32_t>& picture : sink_.decoded)
    EXPECT_EQ(picture, (std::vector<uint32_t>{320, 240, 8 + 320 * 240 * 3}));
}
