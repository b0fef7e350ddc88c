#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Platform/dsound/SoundCaptureScript.h"
#include "Tessel/libvidora/LiveEncoder.h"
#include "Tessel/libvidora/Vidora.h"
#include "WriterDouble.h"

namespace {

// A desktop recording of 64 x 48 at 15 frames per second with no sound device, so that only what
// a test feeds reaches the writer.
class LiveEncoder : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::SetSoundCaptureScript(std::make_shared<Platform::SoundCaptureScript>(false));
    handle_ = Vidora_Create(32000, 2, 0, 0, 64, 48, 0, 0, 64, 48, 2048, 15);
    ASSERT_NE(nullptr, handle_);
  }
  void TearDown() override {
    Vidora_StopRecord(handle_);
    Vidora_Delete(handle_);
    Platform::SetSoundCaptureScript(nullptr);
  }
  CLiveEncoder& Encoder() { return *static_cast<CLiveEncoder*>(handle_); }

  WriterDouble writer_;
  VidoraHandle handle_ = nullptr;
};

TEST_F(LiveEncoder, OpensWithTheRecordingsFormatAndWritesKindsOneAndThirtyFour) {
  Vidora_StartRecord(handle_, L"/tmp/rec.mp4", 7);
  const std::vector<uint8_t> sound(4096, 3);
  const std::vector<uint8_t> frame(64 * 48 * 4, 9);
  Encoder().OnSound(sound.data(), 4096);
  Encoder().OnFrame(frame.data(), static_cast<int32_t>(frame.size()), true);
  Vidora_StopRecord(handle_);

  const std::vector<WriterCall> calls = writer_.Calls();
  ASSERT_EQ(4u, calls.size());
  EXPECT_EQ("open", calls[0].op);
  EXPECT_EQ("/tmp/rec.mp4", calls[0].path);
  EXPECT_EQ((std::vector<int32_t>{32000, 2, 64, 48, 2048, 15}), calls[0].values);
  EXPECT_EQ(1, calls[1].kind);
  EXPECT_EQ(sound, calls[1].data);
  EXPECT_EQ(34, calls[2].kind);
  EXPECT_EQ(frame, calls[2].data) << "the frame as given, nothing of its key flag";
  EXPECT_EQ("close", calls[3].op);
  EXPECT_EQ(calls[0].file, calls[3].file);
}

TEST_F(LiveEncoder, ASecondStartKeepsTheFileAndAStopLetsANewOneOpen) {
  Vidora_StartRecord(handle_, L"/tmp/one.mp4", 1);
  Vidora_StartRecord(handle_, L"/tmp/two.mp4", 1);
  EXPECT_EQ(1, writer_.Count("open"));
  Vidora_StopRecord(handle_);
  Vidora_StopRecord(handle_);
  EXPECT_EQ(1, writer_.Count("close"));
  Vidora_StartRecord(handle_, L"/tmp/three.mp4", 0);
  const std::vector<WriterCall> calls = writer_.Calls();
  ASSERT_EQ(2, writer_.Count("open"));
  EXPECT_EQ("/tmp/three.mp4", calls.back().path);
  EXPECT_NE(calls.front().file, calls.back().file);
}

TEST_F(LiveEncoder, AFailedOpenBlocksOpensUntilStopRecord) {
  writer_.failOpens = true;
  Vidora_StartRecord(handle_, L"/tmp/a.mp4", 1);
  writer_.failOpens = false;
  Vidora_StartRecord(handle_, L"/tmp/b.mp4", 1);
  const std::vector<uint8_t> sound(4096, 1);
  Encoder().OnSound(sound.data(), 4096);
  EXPECT_EQ(1, writer_.Count("open"));
  EXPECT_EQ(0, writer_.Count("write"));
  Vidora_StopRecord(handle_);
  EXPECT_EQ(0, writer_.Count("close")) << "nothing was open";
  Vidora_StartRecord(handle_, L"/tmp/c.mp4", 1);
  EXPECT_EQ(2, writer_.Count("open"));
}

std::atomic<int> soundCalls{0};
std::atomic<int> keyFrames{0};
std::atomic<int> frameCalls{0};

TEST_F(LiveEncoder, CallbacksGetEverythingAlsoWithNoFileOpen) {
  Vidora_SetCallback(
      handle_, [](const void*, int32_t length) { soundCalls += length == 4096; },
      [](const void*, int32_t, bool key) {
        ++frameCalls;
        keyFrames += key;
      });
  const std::vector<uint8_t> data(64 * 48 * 4, 0);
  Encoder().OnSound(data.data(), 4096);
  Encoder().OnFrame(data.data(), static_cast<int32_t>(data.size()), true);
  Encoder().OnFrame(data.data(), static_cast<int32_t>(data.size()), false);
  EXPECT_EQ(1, soundCalls.load());
  EXPECT_EQ(2, frameCalls.load());
  EXPECT_EQ(1, keyFrames.load());
  EXPECT_TRUE(writer_.Calls().empty());
  Vidora_SetCallback(handle_, nullptr, nullptr);
  Encoder().OnSound(data.data(), 4096);
  EXPECT_EQ(1, soundCalls.load());
}

TEST_F(LiveEncoder, SoundAndFramesFromTwoThreadsReachTheWriterInTurn) {
  writer_.writeMicros = 200;
  Vidora_StartRecord(handle_, L"/tmp/both.mp4", 1);
  const std::vector<uint8_t> data(64 * 48 * 4, 5);
  std::thread sound([&] {
    for (int i = 0; i < 50; ++i) Encoder().OnSound(data.data(), 4096);
  });
  for (int i = 0; i < 50; ++i) Encoder().OnFrame(data.data(), static_cast<int32_t>(data.size()), false);
  sound.join();
  EXPECT_EQ(100, writer_.Count("write"));
  EXPECT_FALSE(writer_.Overlapped());
}

TEST_F(LiveEncoder, ThePathIsUsedWholeAsUtf8) {
  std::wstring path = L"/tmp/" + std::wstring(300, L'x') + L"/Aufnahme \u00e4\u4e2d.mp4";
  Vidora_StartRecord(handle_, path.c_str(), 1);
  ASSERT_EQ(1, writer_.Count("open"));
  EXPECT_EQ("/tmp/" + std::string(300, 'x') + "/Aufnahme \xc3\xa4\xe4\xb8\xad.mp4", writer_.Calls()[0].path);
}

}  // namespace
