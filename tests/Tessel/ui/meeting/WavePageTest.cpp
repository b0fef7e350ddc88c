// The microphone level page in the meeting window: what it records, the levels the latest block
// gives on its timer, and the capture ending before the graph as the window closes. A scripted
// microphone stands in for the device where a test must know when it was opened and stopped.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

#include "MeetWindowFixture.h"
#include "Platform/media/WaveInSources.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"

namespace MeetWindowTest {
namespace {

using CoreTest::PumpUntil;

// A microphone that records nothing until it is stopped; it tells what it was opened with and
// runs `onStop` with the stream's format as a capture stops it. The meeting's own sound opens it
// too, in a format of its own.
class ScriptedMicrophone : public Platform::WaveInSource {
 public:
  MMRESULT Supports(const WAVEFORMATEX&) override { return MMSYSERR_NOERROR; }
  std::unique_ptr<Platform::WaveInStream> Open(const WAVEFORMATEX& format, MMRESULT* error) override {
    *error = MMSYSERR_NOERROR;
    std::lock_guard<std::mutex> guard(lock_);
    formats_.push_back(format);
    return std::make_unique<Stream>(*this, format);
  }
  std::vector<WAVEFORMATEX> Formats() {
    std::lock_guard<std::mutex> guard(lock_);
    return formats_;
  }
  // True when one stream was opened for the level page's format.
  bool OpenedForLevels() {
    for (const WAVEFORMATEX& format : Formats()) {
      if (IsLevelFormat(format)) return true;
    }
    return false;
  }
  static bool IsLevelFormat(const WAVEFORMATEX& format) {
    return format.wFormatTag == WAVE_FORMAT_PCM && format.nSamplesPerSec == 11025 && format.wBitsPerSample == 16 &&
           format.nChannels == 1;
  }
  std::function<void(const WAVEFORMATEX&)> onStop;

 private:
  class Stream : public Platform::WaveInStream {
   public:
    Stream(ScriptedMicrophone& owner, const WAVEFORMATEX& format) : owner_(owner), format_(format) {}
    void Start() override {
      std::lock_guard<std::mutex> guard(lock_);
      stopped_ = false;
    }
    void Stop() override {
      if (owner_.onStop) owner_.onStop(format_);
      std::lock_guard<std::mutex> guard(lock_);
      stopped_ = true;
      wake_.notify_all();
    }
    size_t Read(BYTE*, size_t) override {
      std::unique_lock<std::mutex> guard(lock_);
      wake_.wait(guard, [&] { return stopped_; });
      return 0;
    }

   private:
    ScriptedMicrophone& owner_;
    const WAVEFORMATEX format_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool stopped_ = false;
  };

  std::mutex lock_;
  std::vector<WAVEFORMATEX> formats_;
};

std::vector<BYTE> Block(std::initializer_list<int16_t> samples) {
  std::vector<BYTE> bytes(samples.size() * 2);
  std::memcpy(bytes.data(), samples.begin(), bytes.size());
  return bytes;
}

class WavePage : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    microphone_ = std::make_shared<ScriptedMicrophone>();
    Platform::SetWaveInSources({microphone_});
  }
  void TearDown() override {
    if (Frame() && IsWindow(Frame())) CloseWindow();
    Platform::SetWaveInSources({});
    Fixture::TearDown();
  }
  CMeetPage_Wave& Page() const { return View().Wave(); }
  NVWaveGraphCtrl& Graph() const { return Page().Graph(); }
  // The values the graph keeps after it was given these levels on the page's line and range.
  static std::vector<int> Drawn(std::initializer_list<int> levels) {
    NVWaveGraphCtrl graph;
    graph.AddLine(CMeetPage_Wave::kLineId, CMeetPage_Wave::kLineColor);
    graph.SetRange(CMeetPage_Wave::kLowestLevel, CMeetPage_Wave::kHighestLevel);
    for (int level : levels) graph.AddValue(level, CMeetPage_Wave::kLineId);
    return graph.GetValues(CMeetPage_Wave::kLineId);
  }

  std::shared_ptr<ScriptedMicrophone> microphone_;
};

TEST_F(WavePage, ThePageRecordsElevenKilohertzMonoAndDrawsAGreenLineOnItsScale) {
  UseManualClock();
  ASSERT_TRUE(Open(5));
  ASSERT_TRUE(IsWindow(Page().m_hWnd));
  EXPECT_EQ(GetDlgCtrlID(Page().m_hWnd), 1518);
  EXPECT_EQ(Page().GetPageType(), 9);
  ASSERT_TRUE(Graph().IsWindow());
  EXPECT_EQ(GetDlgCtrlID(Graph().m_hWnd), 1502);
  EXPECT_EQ(::GetParent(Graph().m_hWnd), Page().m_hWnd);
  EXPECT_EQ(Graph().GetLineColor(CMeetPage_Wave::kLineId), RGB(0, 255, 0));
  EXPECT_EQ(Graph().GetMin(), 0);
  EXPECT_EQ(Graph().GetMax(), 255);
  EXPECT_EQ(Graph().GetGridSize(), 5);
  EXPECT_EQ(Graph().GetStep(), 5);

  EXPECT_TRUE(PumpUntil([&] { return microphone_->OpenedForLevels(); })) << "11025 Hz, 16-bit, mono";
}

TEST_F(WavePage, EveryHalfSecondTheLatestBlockGivesTwentyTimesTheLogarithmOfEachSample) {
  UseManualClock();
  ASSERT_TRUE(Open(5));
  Advance(CMeetPage_Wave::kLevelMs);
  EXPECT_TRUE(Graph().GetValues(CMeetPage_Wave::kLineId).empty()) << "nothing recorded yet, nothing drawn";

  const std::vector<BYTE> older = Block({9000, 9000});
  Page().OnWaveData(older.data(), static_cast<int>(older.size()));
  std::vector<BYTE> latest = Block({1, 3, 32767, 0, -5});
  latest.push_back(0x7F);  // half a sample counts for none
  Page().OnWaveData(latest.data(), static_cast<int>(latest.size()));
  Advance(CMeetPage_Wave::kLevelMs);
  EXPECT_EQ(Graph().GetValues(CMeetPage_Wave::kLineId), Drawn({0, 21, 207, 0, 0}));

  const std::vector<BYTE> silence = Block({0, 0, 0});
  Page().OnWaveData(silence.data(), static_cast<int>(silence.size()));
  Advance(CMeetPage_Wave::kLevelMs);
  EXPECT_EQ(Graph().GetValues(CMeetPage_Wave::kLineId), Drawn({0, 21, 207, 0, 0, 0, 0, 0}))
      << "silence draws a flat line at the bottom";
}

TEST_F(WavePage, ClosingTheWindowStopsTheCaptureWhileTheGraphStillHasItsLine) {
  ASSERT_TRUE(Open(5));
  ASSERT_TRUE(PumpUntil([&] { return microphone_->OpenedForLevels(); }));
  NVWaveGraphCtrl& levels = Graph();
  HWND graph = levels.m_hWnd;
  int stops = 0;
  bool lineAtStop = false, graphAtStop = false;
  microphone_->onStop = [&](const WAVEFORMATEX& format) {
    if (!ScriptedMicrophone::IsLevelFormat(format) || stops++ > 0) return;
    lineAtStop = levels.GetLineColor(CMeetPage_Wave::kLineId) != CLR_INVALID;
    graphAtStop = IsWindow(graph) != FALSE;
  };
  CloseWindow();
  microphone_->onStop = nullptr;
  EXPECT_EQ(stops, 1);
  EXPECT_TRUE(graphAtStop);
  EXPECT_TRUE(lineAtStop) << "the line goes only after the capture stopped";
  EXPECT_FALSE(IsWindow(graph));
}

// The generated tone at a tenth of full scale: its peaks near 20 x ln(3277), about 161.
TEST_F(WavePage, ATestToneRecordedThroughTheDeviceIsDrawnAtItsLevel) {
  Platform::SetWaveInSources({Platform::MakeGeneratedWaveInSource(Platform::GeneratedSignal::Tone)});
  UseManualClock();
  ASSERT_TRUE(Open(5));
  std::vector<int> values;
  ASSERT_TRUE(PumpUntil([&] {
    Advance(CMeetPage_Wave::kLevelMs);
    values = Graph().GetValues(CMeetPage_Wave::kLineId);
    return !values.empty();
  }));
  const std::vector<int> peak = Drawn({161});
  EXPECT_NEAR(*std::max_element(values.begin(), values.end()), peak[0], 1);
  EXPECT_EQ(values.size() % 11025u, 0u) << "a block is a second of sound";
}

}  // namespace
}  // namespace MeetWindowTest
