#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "../main/SettingsPageFixture.h"
#include "Common/ConfigMgr.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/media/AudioEngine.h"
#include "Platform/media/CameraSources.h"
#include "Platform/media/WaveIn.h"
#include "Platform/media/WaveInSources.h"
#include "Tessel/core/FrameKinds.h"
#include "Tessel/meeting/AudioImpl.h"
#include "Tessel/ui/framework/CfgAV.h"
#include "support/TestSupport.h"

namespace {

using htmlayout::dom::element;

class AvPage : public CCfgAV {
 public:
  static AvPage* last;
  BOOL Init(int id, int param, const wchar_t* panel) {
    last = this;
    return CCfgAV::Init(id, param, panel);
  }
};
AvPage* AvPage::last = nullptr;
typedef htmlayout::CHTMLFrameT<AvPage, CConfigFramePolicy> AvFrame;

// Stands in for a running meeting: a frame of the meeting window's kind.
class MeetingStandIn : public CCfgPage {
 public:
  static constexpr int kFrameKind = FrameKind::kMeeting;
  std::wstring GetHtmlFile() const override { return L"cfgInfo.htm"; }
};
typedef htmlayout::CHTMLFrameT<MeetingStandIn, CConfigFramePolicy> MeetingStandInFrame;

// A generated camera that counts its open streams.
class CountingCamera : public Platform::CameraSource {
 public:
  explicit CountingCamera(const std::wstring& name)
      : camera_(Platform::MakeGeneratedCamera(name, {{640, 480, 15}})) {}
  std::wstring Name() const override { return camera_->Name(); }
  std::vector<Platform::CameraFormat> Formats() const override { return camera_->Formats(); }
  std::unique_ptr<Platform::CameraStream> Open(const Platform::CameraFormat& format) override {
    auto stream = camera_->Open(format);
    if (!stream) return nullptr;
    return std::make_unique<Counted>(std::move(stream), &open_);
  }
  int OpenStreams() const { return open_.load(); }

 private:
  class Counted : public Platform::CameraStream {
   public:
    Counted(std::unique_ptr<Platform::CameraStream> stream, std::atomic<int>* open) : stream_(std::move(stream)), open_(open) {
      ++*open_;
    }
    ~Counted() override { --*open_; }
    bool Read(std::vector<uint8_t>& frame) override { return stream_->Read(frame); }
    void Stop() override { stream_->Stop(); }

   private:
    std::unique_ptr<Platform::CameraStream> stream_;
    std::atomic<int>* open_;
  };
  std::shared_ptr<Platform::CameraSource> camera_;
  std::atomic<int> open_{0};
};

const wchar_t kTone[] = L"Generated microphone (tone)";
const wchar_t kSilence[] = L"Generated microphone (silence)";

class AvSettingsPage : public SettingsPageTest::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    setenv("TESSEL_WAVEOUT", "null", 1);
    desk_ = std::make_shared<CountingCamera>(L"Desk camera");
    Platform::SetCameraSources({desk_, std::make_shared<CountingCamera>(L"Document camera")});
    Platform::SetWaveInSources({Platform::MakeGeneratedWaveInSource(Platform::GeneratedSignal::Tone),
                                Platform::MakeGeneratedWaveInSource(Platform::GeneratedSignal::Silence)});
    for (const wchar_t* key : {L"camera", L"wavein", L"waveout", L"autovideo"}) {
      GetAppConfig()->SetString(L"media", key, L"");
    }
  }
  void TearDown() override {
    if (frame_ && IsWindow(frame_)) DestroyWindow(frame_);
    Platform::SetCameraSources({});
    Platform::SetWaveInSources({});
    TestEnv::UseGeneratedDevices();
    Fixture::TearDown();
  }

  AvPage* Open() {
    frame_ = AvFrame::OpenFrame(nullptr, annId_, 0, nullptr, SW_SHOW);
    EXPECT_TRUE(frame_);
    return AvPage::last;
  }
  void Click(const char* id) const { Command(frame_, id, HTMLCMD_BUTTON_CLICK); }
  std::wstring Caption(const char* list) const { return Find(frame_, list).find_first("caption").text(); }
  std::vector<std::wstring> Options(const char* list) const {
    std::vector<std::wstring> names;
    for (const element& option : Find(frame_, list).find_all("option")) names.push_back(option.text());
    return names;
  }
  std::vector<std::wstring> Selected(const char* list) const {
    std::vector<std::wstring> names;
    for (const element& option : Find(frame_, list).find_all("option[selected]")) names.push_back(option.text());
    return names;
  }
  bool Enabled(const char* id) const { return !Find(frame_, id).get_state(STATE_DISABLED); }
  static std::wstring Stored(const wchar_t* key) { return GetAppConfig()->GetString(L"media", key); }

  std::shared_ptr<CountingCamera> desk_;
  HWND frame_ = nullptr;
};

TEST_F(AvSettingsPage, TheStoredDevicesAreSelectedAndAnUnknownOneLeavesTheCaption) {
  const struct {
    const wchar_t* stored;
    std::vector<std::wstring> selected;
    std::wstring caption;
  } cases[] = {{L"", {kTone}, kTone}, {kSilence, {kSilence}, kSilence}, {L"Gone microphone", {}, L"No microphone"}};
  for (const auto& c : cases) {
    GetAppConfig()->SetString(L"media", L"wavein", c.stored);
    Open();
    EXPECT_EQ(Options("CTRL_WAVEIN"), (std::vector<std::wstring>{kTone, kSilence}));
    EXPECT_EQ(Selected("CTRL_WAVEIN"), c.selected) << c.stored;
    EXPECT_EQ(Caption("CTRL_WAVEIN"), c.caption) << c.stored;
    DestroyWindow(frame_);
  }
  GetAppConfig()->SetString(L"media", L"camera", L"Document camera");
  Open();
  EXPECT_EQ(Options("CTRL_CAMERA"), (std::vector<std::wstring>{L"Desk camera", L"Document camera"}));
  EXPECT_EQ(Caption("CTRL_CAMERA"), L"Document camera");
  EXPECT_EQ(Options("CTRL_WAVEOUT"), std::vector<std::wstring>{L"Generated speaker"});
  EXPECT_TRUE(Enabled("BTN_STARTCAMERA"));
  EXPECT_FALSE(Enabled("BTN_STOPCAMERA"));
  EXPECT_TRUE(Enabled("BTN_STARTMIC"));
  EXPECT_FALSE(Enabled("BTN_STOPMIC"));
}

TEST_F(AvSettingsPage, RefreshRebuildsTheListsWithoutDuplicates) {
  Open();
  for (int i = 0; i < 2; ++i) Click("BTN_REFRESH");
  EXPECT_EQ(Options("CTRL_CAMERA").size(), 2u);
  EXPECT_EQ(Options("CTRL_WAVEIN").size(), 2u);
  EXPECT_EQ(Options("CTRL_WAVEOUT").size(), 1u);
  EXPECT_EQ(Selected("CTRL_CAMERA"), std::vector<std::wstring>{L"Desk camera"});
}

TEST_F(AvSettingsPage, TheCameraTestStoresTheCameraAtOnceAndShowsItsFramesInTheTile) {
  AvPage* page = Open();
  Click("BTN_STARTCAMERA");
  EXPECT_EQ(Stored(L"camera"), L"Desk camera");
  EXPECT_TRUE(page->CameraTestRunning());
  EXPECT_FALSE(Enabled("BTN_STARTCAMERA"));
  EXPECT_TRUE(Enabled("BTN_STOPCAMERA"));
  ASSERT_TRUE(TestEnv::WaitFor([&] { return page->Tile()->FrameBufferSize() == 640u * 480 * 3; }));
  EXPECT_EQ(desk_->OpenStreams(), 1);

  Click("BTN_STOPCAMERA");
  EXPECT_EQ(desk_->OpenStreams(), 0);
  EXPECT_EQ(page->Tile()->FrameBufferSize(), 0u);  // the placeholder again
  EXPECT_TRUE(Enabled("BTN_STARTCAMERA"));
  EXPECT_FALSE(Enabled("BTN_STOPCAMERA"));
  Click("BTN_CANCEL");
  EXPECT_EQ(Stored(L"camera"), L"Desk camera");
}

TEST_F(AvSettingsPage, ClosingTheFrameDuringBothTestsReleasesCameraAndAudio) {
  AvPage* page = Open();
  Click("BTN_STARTCAMERA");
  Click("BTN_STARTMIC");
  ASSERT_TRUE(page->MicTestRunning());
  EXPECT_TRUE(CAudioImpl::HasAudioSender());
  EXPECT_FALSE(Enabled("BTN_STARTMIC"));
  EXPECT_TRUE(Enabled("BTN_STOPMIC"));
  EXPECT_EQ(desk_->OpenStreams(), 1);

  DestroyWindow(frame_);
  EXPECT_EQ(desk_->OpenStreams(), 0);
  EXPECT_FALSE(CAudioImpl::HasAudioSender());
  EXPECT_LT(AudioEngine_Play(5), 0) << "the audio engine is released";
}

class DeviceChoice : public AvSettingsPage {};

// Nobody asked for the generated devices: a machine without a sound card or a camera lists none,
// the page says so and the speaker can still be chosen.
TEST_F(DeviceChoice, AMachineWithoutDevicesListsNoneAndDisablesTheirTests) {
  unsetenv("TESSEL_CAMERA");
  unsetenv("TESSEL_WAVEIN");
  Platform::SetCameraSources({});
  Platform::SetWaveInSources({});
  if (waveInGetNumDevs() > 0 || !Platform::CameraSources().empty()) GTEST_SKIP() << "this machine has devices";
  Open();
  EXPECT_FALSE(Enabled("BTN_STARTCAMERA"));
  EXPECT_TRUE(Options("CTRL_CAMERA").empty());
  EXPECT_EQ(Caption("CTRL_CAMERA"), L"No camera");
  EXPECT_TRUE(Options("CTRL_WAVEIN").empty());
  EXPECT_EQ(Caption("CTRL_WAVEIN"), L"No microphone");
  EXPECT_FALSE(Enabled("BTN_STARTMIC"));
  EXPECT_EQ(log_.Find(L"CCfgAV::ReloadWaveIn", L"None Wave In device found").size(), 1u);
  Click("BTN_STARTMIC");
  Click("BTN_STARTCAMERA");
  EXPECT_FALSE(AvPage::last->MicTestRunning());
  EXPECT_FALSE(AvPage::last->CameraTestRunning());
  // The speaker is still listed, so applying keeps the one chosen instead of storing none.
  ASSERT_FALSE(Options("CTRL_WAVEOUT").empty()) << "the speaker can be chosen without a microphone";
  Click("BTN_APPLY");
  EXPECT_EQ(Stored(L"waveout"), Options("CTRL_WAVEOUT").front());
}

TEST_F(AvSettingsPage, ApplyingStoresTheAutomaticVideoSwitchAndTheDevices) {
  Open();
  for (bool on : {true, false}) {
    Root(frame_).find_first("[name='CTRL_AUTOVIDEO']").set_value(json::value(on));
    Click("BTN_APPLY");
    EXPECT_EQ(Stored(L"autovideo"), on ? L"true" : L"false");
  }
  EXPECT_EQ(Stored(L"wavein"), kTone);
  EXPECT_EQ(Stored(L"waveout"), L"Generated speaker");
  EXPECT_EQ(Stored(L"camera"), L"Desk camera");
  GetAppConfig()->SetString(L"media", L"autovideo", L"true");
  DestroyWindow(frame_);
  Open();
  EXPECT_TRUE(Root(frame_).find_first("[name='CTRL_AUTOVIDEO']").get_value().get(false));
}

TEST_F(AvSettingsPage, TheOpenerRefusesWhileAMeetingRuns) {
  HWND meeting = MeetingStandInFrame::OpenFrame(nullptr, 1, 0, nullptr, SW_SHOW);
  ASSERT_TRUE(meeting);
  EXPECT_EQ(CCfgAV::OpenForUser(), nullptr);
  EXPECT_EQ(core_->QueryFrame(FrameKind::kCfgAV, annId_, 0, nullptr), nullptr);
  EXPECT_EQ(Notices(), std::vector<std::wstring>{Text(L"ERROR_SERVICEEXIST")});
  DestroyWindow(meeting);
  frame_ = CCfgAV::OpenForUser();
  EXPECT_TRUE(frame_);
}

}  // namespace
