#include <alsa/asoundlib.h>

#include <atomic>

#include "Platform/media/AlsaNames.h"
#include "Platform/media/WaveInSources.h"

namespace Platform {
namespace {

const unsigned kLatencyUs = 200000;
const int kPollMs = 50;

MMRESULT OpenPcm(const std::string& device, const WAVEFORMATEX& format, snd_pcm_t** pcm) {
  if (snd_pcm_open(pcm, device.c_str(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK) < 0) return MMSYSERR_ALLOCATED;
  const snd_pcm_format_t sampleFormat = format.wBitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
  if (snd_pcm_set_params(*pcm, sampleFormat, SND_PCM_ACCESS_RW_INTERLEAVED, format.nChannels,
                         format.nSamplesPerSec, 1, kLatencyUs) < 0) {
    snd_pcm_close(*pcm);
    *pcm = nullptr;
    return WAVERR_BADFORMAT;
  }
  return MMSYSERR_NOERROR;
}

class AlsaStream : public WaveInStream {
 public:
  AlsaStream(snd_pcm_t* pcm, const WAVEFORMATEX& format) : pcm_(pcm), blockAlign_(format.nBlockAlign) {}
  ~AlsaStream() override { snd_pcm_close(pcm_); }

  void Start() override {
    snd_pcm_drop(pcm_);  // whatever came in while stopped is not part of this recording
    snd_pcm_prepare(pcm_);
    snd_pcm_start(pcm_);
    running_ = true;
  }

  void Stop() override { running_ = false; }

  size_t Read(BYTE* data, size_t size) override {
    const snd_pcm_uframes_t wanted = size / blockAlign_;
    while (running_ && wanted > 0) {
      snd_pcm_sframes_t got = snd_pcm_readi(pcm_, data, wanted);
      if (got > 0) return static_cast<size_t>(got) * blockAlign_;
      if (got == -EAGAIN || got == 0) {
        snd_pcm_wait(pcm_, kPollMs);
      } else if (snd_pcm_recover(pcm_, static_cast<int>(got), 1) < 0) {
        return 0;
      }
    }
    return 0;
  }

 private:
  snd_pcm_t* pcm_;
  const WORD blockAlign_;
  std::atomic<bool> running_{false};
};

class AlsaSource : public WaveInSource {
 public:
  explicit AlsaSource(std::string device) : device_(std::move(device)) {}
  MMRESULT Supports(const WAVEFORMATEX& format) override {
    snd_pcm_t* pcm = nullptr;
    MMRESULT result = OpenPcm(device_, format, &pcm);
    if (pcm) snd_pcm_close(pcm);
    return result;
  }
  std::unique_ptr<WaveInStream> Open(const WAVEFORMATEX& format, MMRESULT* error) override {
    snd_pcm_t* pcm = nullptr;
    *error = OpenPcm(device_, format, &pcm);
    if (*error != MMSYSERR_NOERROR) return nullptr;
    return std::make_unique<AlsaStream>(pcm, format);
  }
  std::wstring Name() const override { return AlsaDeviceName(device_); }

 private:
  const std::string device_;
};

}  // namespace

std::shared_ptr<WaveInSource> MakeAlsaWaveInSource(const std::string& device) {
  int card = -1;
  // Without a card, opening "default" would only print the library's complaints.
  if (snd_card_next(&card) < 0 || card < 0) return nullptr;
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK) < 0) return nullptr;
  snd_pcm_close(pcm);
  return std::make_shared<AlsaSource>(device);
}

}  // namespace Platform
