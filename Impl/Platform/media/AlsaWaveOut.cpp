#include <alsa/asoundlib.h>

#include <algorithm>

#include "Platform/media/PlaySound.h"
#include "Platform/media/WaveOutStream.h"

namespace Platform {
namespace {

const unsigned kLatencyUs = 100000;
const snd_pcm_uframes_t kFramesPerWrite = 1024;

class AlsaDevice : public WaveOutDevice {
 public:
  bool Play(const WAVEFORMATEX& format, const std::vector<BYTE>& samples, const std::atomic<bool>& stop) override {
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) return false;
    const snd_pcm_format_t sampleFormat = format.wBitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    if (snd_pcm_set_params(pcm, sampleFormat, SND_PCM_ACCESS_RW_INTERLEAVED, format.nChannels,
                           format.nSamplesPerSec, 1, kLatencyUs) < 0) {
      snd_pcm_close(pcm);
      return false;
    }
    const snd_pcm_uframes_t total = samples.size() / format.nBlockAlign;
    for (snd_pcm_uframes_t done = 0; done < total && !stop.load();) {
      const snd_pcm_uframes_t count = std::min(kFramesPerWrite, total - done);
      const snd_pcm_sframes_t written = snd_pcm_writei(pcm, samples.data() + done * format.nBlockAlign, count);
      if (written > 0) {
        done += static_cast<snd_pcm_uframes_t>(written);
      } else if (snd_pcm_recover(pcm, static_cast<int>(written), 1) < 0) {
        break;
      }
    }
    if (stop.load()) {
      snd_pcm_drop(pcm);
    } else {
      snd_pcm_drain(pcm);
    }
    snd_pcm_close(pcm);
    return true;
  }
};

// A stream that stays open while it plays: each Write blocks until the card has room.
class AlsaStream : public WaveOutStream {
 public:
  AlsaStream(snd_pcm_t* pcm, WORD channels) : pcm_(pcm), channels_(channels) {}
  ~AlsaStream() override {
    snd_pcm_drop(pcm_);
    snd_pcm_close(pcm_);
  }
  bool PacesItself() const override { return true; }
  void Write(const int16_t* samples, size_t frames) override {
    for (size_t done = 0; done < frames;) {
      const snd_pcm_sframes_t written = snd_pcm_writei(pcm_, samples + done * channels_, frames - done);
      if (written > 0) {
        done += static_cast<size_t>(written);
      } else if (snd_pcm_recover(pcm_, static_cast<int>(written), 1) < 0) {
        return;  // the block is lost; the next one tries again
      }
    }
  }

 private:
  snd_pcm_t* pcm_;
  const WORD channels_;
};

}  // namespace

std::unique_ptr<WaveOutStream> MakeAlsaWaveOutStream(const std::string& device, const WAVEFORMATEX& format) {
  int card = -1;
  // Without a card, opening a device would only print the library's complaints.
  if (snd_card_next(&card) < 0 || card < 0) return nullptr;
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, device.empty() ? "default" : device.c_str(), SND_PCM_STREAM_PLAYBACK, 0) < 0) return nullptr;
  if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, format.nChannels,
                         format.nSamplesPerSec, 1, kLatencyUs) < 0) {
    snd_pcm_close(pcm);
    return nullptr;
  }
  return std::make_unique<AlsaStream>(pcm, format.nChannels);
}

std::shared_ptr<WaveOutDevice> MakeAlsaWaveOutDevice() {
  // Only a machine whose default device opens for playback has one.
  snd_pcm_t* probe = nullptr;
  if (snd_pcm_open(&probe, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
  snd_pcm_close(probe);
  return std::make_shared<AlsaDevice>();
}

}  // namespace Platform
