#include "Platform/media/AudioCapture.h"

#include <opus.h>

#include <algorithm>
#include <vector>

#include "Platform/kernel/Clock.h"
#include "Platform/media/AudioFormat.h"
#include "Platform/media/WaveInSources.h"

namespace Platform {
namespace {

// The largest Opus packet of one frame.
const int kMaxPacket = 1276;
// After a failed read (a device that went away), try again this much later.
const DWORD kRetryMs = 20;

}  // namespace

AudioCapture::AudioCapture(int rate) : rate_(rate), frameSamples_(rate * kAudioEngineFrameMs / 1000) {
  int error = OPUS_OK;
  encoder_ = opus_encoder_create(rate, 1, OPUS_APPLICATION_VOIP, &error);
  if (error != OPUS_OK) encoder_ = nullptr;
}

AudioCapture::~AudioCapture() {
  Halt();
  if (encoder_) opus_encoder_destroy(encoder_);
}

void AudioCapture::Select(const std::string& microphone) {
  Halt();
  std::shared_ptr<WaveInSource> source = WaveInSourceNamed(microphone);
  if (!source || !encoder_) return;
  MMRESULT error = MMSYSERR_NOERROR;
  stream_ = source->Open(MonoPcm16(rate_), &error);
  if (!stream_) return;
  running_.store(true);
  stream_->Start();
  thread_ = std::thread([this] { Run(); });
}

void AudioCapture::Halt() {
  if (!thread_.joinable()) return;
  running_.store(false);
  stream_->Stop();
  thread_.join();
  stream_.reset();
}

void AudioCapture::Run() {
  std::vector<int16_t> pcm(static_cast<size_t>(frameSamples_));
  size_t have = 0;
  while (running_.load()) {
    const size_t got = stream_->Read(reinterpret_cast<BYTE*>(pcm.data() + have), (pcm.size() - have) * 2) / 2;
    if (got == 0) {
      if (running_.load()) Sleep(kRetryMs);
      continue;
    }
    have += got;
    if (have < pcm.size()) continue;
    have = 0;
    Deliver(pcm.data());
  }
}

void AudioCapture::Deliver(int16_t* pcm) {
  AudioEngineCallback callback = callback_.load();
  if (!enabled_.load() || !callback) return;
  const int level = level_.load();
  if (level != kAudioEngineFullLevel) {
    for (int i = 0; i < frameSamples_; ++i) pcm[i] = static_cast<int16_t>(pcm[i] * level / kAudioEngineFullLevel);
  }
  unsigned char packet[kMaxPacket];
  const opus_int32 size = opus_encode(encoder_, pcm, frameSamples_, packet, kMaxPacket);
  if (size > 0) callback(packet, static_cast<unsigned>(size));
}

}  // namespace Platform
