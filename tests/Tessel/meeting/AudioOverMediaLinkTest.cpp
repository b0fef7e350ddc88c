// The own audio from the microphone through CAudioImpl and a media link to the meeting test
// server, relayed to another member's link and played there by its CAudioReceiver.
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <vector>

#include "MeetLinkFixture.h"
#include "Platform/media/AudioEngine.h"
#include "Platform/media/ToneSpectrum.h"
#include "Platform/media/WaveInSources.h"
#include "Platform/media/WaveOutStream.h"
#include "Tessel/meeting/AudioImpl.h"
#include "Tessel/meeting/AudioReceiver.h"
#include "Tessel/meeting/AudioSender.h"
#include "Tessel/meeting/RTPClient.h"
#include "servers/meeting/MeetingServer.h"

namespace {

using MeetLinkTest::Bytes;
using MeetLinkTest::MediaPacket;
using TestEnv::WaitFor;

constexpr int kMeeting = 601;
constexpr int kSpeaker = 71, kListener = 72;
constexpr size_t kMediaHeader = 28;

class RecordingSink : public Platform::WaveOutSink {
 public:
  void Write(const WAVEFORMATEX&, const int16_t* samples, size_t frames) override {
    std::lock_guard<std::mutex> guard(lock_);
    samples_.insert(samples_.end(), samples, samples + frames);
  }
  std::vector<int16_t> Samples() {
    std::lock_guard<std::mutex> guard(lock_);
    return samples_;
  }

 private:
  std::mutex lock_;
  std::vector<int16_t> samples_;
};

// How strong `hz` is in the played narrow-band sound.
double Magnitude(const std::vector<int16_t>& samples, size_t from, size_t count, double hz) {
  return MediaTest::Magnitude(samples, from, count, kAudioEngineNarrowRate, hz);
}

// The speaking member's sender: each frame becomes an audio packet on its link.
class LinkSender : public CAudioSender {
 public:
  explicit LinkSender(MEET::RTPClient& link) : link_(link) {}
  void OnAudioFrame(const unsigned char* data, unsigned len) override {
    NextSequence();
    const std::string packet =
        MediaPacket(1, kSpeaker, kMeeting, std::string(reinterpret_cast<const char*>(data), len));
    if (link_.Send(Bytes(packet), static_cast<int>(packet.size()))) ++sent;
  }
  std::atomic<int> sent{0};

 private:
  MEET::RTPClient& link_;
};

class AudioImplOverMediaLink : public SocketTest::SocketsFixture {
 protected:
  void SetUp() override {
    SocketsFixture::SetUp();
    Platform::SetWaveInSources({Platform::MakeGeneratedWaveInSource(Platform::GeneratedSignal::Tone)});
    Platform::SetWaveOutSink(sink_);
  }
  void TearDown() override {
    audio_.Close();
    Platform::SetWaveOutSink(nullptr);
    Platform::SetWaveInSources({});
    SocketsFixture::TearDown();
  }

  TestServers::MeetingServer server_;
  std::shared_ptr<RecordingSink> sink_ = std::make_shared<RecordingSink>();
  CAudioImpl audio_;
};

TEST_F(AudioImplOverMediaLink, TheSpeakersToneIsHeardByTheOtherMember) {
  CAudioReceiver receiver(kSpeaker);
  std::atomic<int> heard{0};
  MEET::RTPClient speakerLink([](const char*, int) {});
  MEET::RTPClient listenerLink([&](const char* data, int length) {
    if (length <= static_cast<int>(kMediaHeader)) return;
    ++heard;
    receiver.OnAudioDataRecved(data + kMediaHeader, length - static_cast<int>(kMediaHeader));
  });
  ASSERT_TRUE(speakerLink.Connect(server_.AudioAddress(), Netlib::SocketAddress()));
  ASSERT_TRUE(listenerLink.Connect(server_.AudioAddress(), Netlib::SocketAddress()));
  for (MEET::RTPClient* link : {&speakerLink, &listenerLink}) {
    const std::string hello = MediaPacket(4, link == &speakerLink ? kSpeaker : kListener, kMeeting);
    ASSERT_TRUE(link->Send(Bytes(hello), static_cast<int>(hello.size())));
  }

  LinkSender sender(speakerLink);
  ASSERT_TRUE(audio_.Open(kAudioEngineModeNarrow, L"", L""));
  receiver.EnableAudio(true);
  CAudioImpl::SetAudioSender(&sender);
  audio_.SetMicVolume(kAudioEngineFullLevel);
  audio_.SetSpeakerVolume(100);
  ASSERT_TRUE(WaitFor([&] { return heard.load() >= 30; }));
  // A loaded machine may deliver the first frames in a burst: what plays a little later, while the
  // member still speaks, is the steady sound.
  const size_t heardAt = sink_->Samples().size();
  ASSERT_TRUE(WaitFor([&] { return sink_->Samples().size() >= heardAt + kAudioEngineNarrowRate * 3 / 10; }));
  const std::vector<int16_t> played = sink_->Samples();
  CAudioImpl::SetAudioSender(nullptr);
  audio_.Close();

  EXPECT_GE(sender.sent.load(), heard.load());
  const size_t window = kAudioEngineNarrowRate / 5;
  ASSERT_GT(played.size(), window);
  const size_t from = played.size() - window;
  const double tone = Magnitude(played, from, window, 440);
  EXPECT_GT(tone, 1000);
  for (const double other : {300.0, 700.0, 1000.0}) EXPECT_LT(Magnitude(played, from, window, other), tone / 10) << other;
}

}  // namespace
