// The engine's speaker side: playback channels, one per source, each an Opus decoder with a short
// queue that rides out uneven arrival, mixed every 20 ms into one output stream.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct OpusDecoder;

namespace Platform {

class WaveOutStream;

class AudioMixer {
 public:
  AudioMixer(int rate, const std::string& speaker);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  int Play(int sourceId);
  void Pause(int channel);
  int Stop(int channel);
  void Feed(int channel, const char* data, int len);
  // False for a number that is no channel.
  bool SetChannelLevel(int channel, int level);
  void SetSpeakerLevel(int level);

 private:
  struct DecoderFree {
    void operator()(OpusDecoder* decoder) const;
  };
  struct Channel {
    int sourceId = 0;
    std::unique_ptr<OpusDecoder, DecoderFree> decoder;  // none while stopped
    bool playing = false;
    bool primed = false;  // enough queued to start (again) after running dry
    int level = 0;
    std::deque<int16_t> queued;
  };

  int NextNumber() const;
  void Run();
  void Mix(std::vector<int16_t>& block);

  const int rate_;
  const size_t frameSamples_;
  std::unique_ptr<WaveOutStream> out_;
  std::mutex lock_;
  std::condition_variable wake_;
  bool running_ = true;
  std::map<int, Channel> channels_;
  int speakerLevel_;
  std::vector<int16_t> decoded_;
  std::thread thread_;
};

}  // namespace Platform
