#include "Tessel/meeting/AudioImpl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Common/ConfigMgr.h"
#include "Platform/kernel/CodePages.h"
#include "RecordingAudioEngine.h"
#include "Tessel/meeting/AudioSender.h"
#include "support/TestSupport.h"

namespace {

typedef std::vector<std::string> Calls;

class CountingSender : public CAudioSender {
 public:
  void OnAudioFrame(const unsigned char*, unsigned len) override { bytes += len; }
  std::atomic<unsigned> bytes{0};
};

void Deliver(unsigned len) {
  static const unsigned char frame[64] = {};
  RecordingEngine::Callback()(frame, len);
}

class AudioImpl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string path = TestEnv::Root() + "/config/Default.cfg";
    TestEnv::WriteFile(path, "<Root><Section value=\"media\"/></Root>");
    ASSERT_TRUE(GetAppConfig()->AddFile(Platform::Utf8ToWide(path).c_str(), L"", 0));
  }
  void SetUp() override {
    GetAppConfig()->SetString(L"media", L"wavein", L"hw:1,0");
    GetAppConfig()->SetString(L"media", L"waveout", L"hw:2,0");
    RecordingEngine::Clear();
  }
  void TearDown() override {
    audio_.Close();
    CAudioImpl::SetAudioSender(nullptr);
  }

  CAudioImpl audio_;
};

TEST_F(AudioImpl, OpenTakesTheConfiguredDevicesAndASecondOpenOnlyReselects) {
  ASSERT_TRUE(audio_.Open(200, L"", L""));
  EXPECT_EQ(RecordingEngine::Calls(), (Calls{"InitAudio(200,hw:1,0,hw:2,0)", "SelectMicphone", "SetCallback"}));
  RecordingEngine::Clear();
  ASSERT_TRUE(audio_.Open(201, L"other", L"other"));
  EXPECT_EQ(RecordingEngine::Calls(), (Calls{"SelectMicphone", "SetCallback"}));
  audio_.Close();
  audio_.Close();
  ASSERT_TRUE(audio_.Open(201, L"Headset", L"Speakers"));
  EXPECT_EQ(RecordingEngine::Calls(), (Calls{"SelectMicphone", "SetCallback", "ReleaseAudio",
                                             "InitAudio(201,Headset,Speakers)", "SelectMicphone", "SetCallback"}));
}

TEST_F(AudioImpl, AFailedStartIsAFailedOpenThatLeavesNothingToClose) {
  RecordingEngine::SetInitResult(0);
  EXPECT_FALSE(audio_.Open(200, L"", L""));
  audio_.Close();
  EXPECT_EQ(RecordingEngine::Calls(), (Calls{"InitAudio(200,hw:1,0,hw:2,0)"}));
}

TEST_F(AudioImpl, LevelsReachTheEngineAsGiven) {
  struct Case {
    const char* what;
    void (*set)(CAudioImpl&);
    Calls calls;
  } cases[] = {
      {"mic 0 only switches capture off", [](CAudioImpl& a) { a.SetMicVolume(0); }, {"EnableAudio(0)"}},
      {"mic 204", [](CAudioImpl& a) { a.SetMicVolume(204); }, {"EnableAudio(1)", "SetVolume(-1,204)"}},
      {"speaker 100", [](CAudioImpl& a) { a.SetSpeakerVolume(100); }, {"SetVolume(1,100)"}},
      {"speaker 101 gives 80", [](CAudioImpl& a) { a.SetSpeakerVolume(101); }, {"SetVolume(1,80)"}},
      {"speaker 0", [](CAudioImpl& a) { a.SetSpeakerVolume(0); }, {"SetVolume(1,0)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingEngine::Clear();
    c.set(audio_);
    EXPECT_EQ(RecordingEngine::Calls(), c.calls);
  }
}

TEST_F(AudioImpl, CapturedFramesGoToTheSenderSetLastUntilClose) {
  CountingSender first, second;
  ASSERT_TRUE(audio_.Open(200, L"", L""));
  EXPECT_FALSE(CAudioImpl::HasAudioSender());
  Deliver(10);  // nobody to send to
  CAudioImpl::SetAudioSender(&first);
  EXPECT_TRUE(CAudioImpl::HasAudioSender());
  Deliver(10);
  CAudioImpl::SetAudioSender(&second);
  Deliver(20);
  EXPECT_EQ(first.bytes.load(), 10u);
  EXPECT_EQ(second.bytes.load(), 20u);
  audio_.Close();
  EXPECT_FALSE(CAudioImpl::HasAudioSender());
  Deliver(30);
  EXPECT_EQ(second.bytes.load(), 20u);
}

TEST_F(AudioImpl, AnOpenStartsWithoutASender) {
  CountingSender sender;
  CAudioImpl::SetAudioSender(&sender);
  ASSERT_TRUE(audio_.Open(200, L"", L""));
  EXPECT_FALSE(CAudioImpl::HasAudioSender());
}

// Each delivery takes a while; whatever runs after its owner took it out is a use of a sender
// that may be gone.
class SlowSender : public CAudioSender {
 public:
  void OnAudioFrame(const unsigned char*, unsigned) override {
    ++calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (removed.load()) ++afterRemoval;
  }
  std::atomic<int> calls{0};
  std::atomic<bool> removed{false};
  std::atomic<int> afterRemoval{0};
};

TEST_F(AudioImpl, ASenderRemovedWhileTheCaptureThreadDeliversIsNeverCalledAfterwards) {
  ASSERT_TRUE(audio_.Open(200, L"", L""));
  std::atomic<bool> capturing{true};
  std::atomic<int> delivered{0};
  std::thread capture([&] {
    while (capturing.load()) {
      Deliver(8);
      ++delivered;
    }
  });
  for (int round = 0; round < 20; ++round) {
    SlowSender sender;
    CAudioImpl::SetAudioSender(&sender);
    ASSERT_TRUE(TestEnv::WaitFor([&] { return sender.calls.load() >= 2; }));
    if (round % 2) {
      CAudioImpl::SetAudioSender(nullptr);
    } else {
      audio_.Close();
      ASSERT_TRUE(audio_.Open(200, L"", L""));
    }
    sender.removed = true;
    const int now = delivered.load();
    ASSERT_TRUE(TestEnv::WaitFor([&] { return delivered.load() > now + 2; }));
    EXPECT_EQ(sender.afterRemoval.load(), 0) << "round " << round;
  }
  capturing = false;
  capture.join();
}

TEST_F(AudioImpl, ASenderMayTakeItselfOutFromItsOwnDelivery) {
  class Leaving : public CAudioSender {
   public:
    void OnAudioFrame(const unsigned char*, unsigned) override { CAudioImpl::SetAudioSender(nullptr); }
  } leaving;
  ASSERT_TRUE(audio_.Open(200, L"", L""));
  CAudioImpl::SetAudioSender(&leaving);
  std::thread capture([] { Deliver(4); });
  capture.join();
  EXPECT_FALSE(CAudioImpl::HasAudioSender());
}

TEST_F(AudioImpl, ASendersSequenceRunsFrom1To65535AndStartsAgainAt1) {
  CountingSender sender;
  std::vector<int> seen;
  for (int i = 0; i < 65536; ++i) seen.push_back(sender.NextSequence());
  for (int i = 0; i < 65535; ++i) ASSERT_EQ(seen[static_cast<size_t>(i)], i + 1);
  EXPECT_EQ(seen.back(), 1);
}

}  // namespace
