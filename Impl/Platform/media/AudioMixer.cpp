#include "Platform/media/AudioMixer.h"

#include <opus.h>

#include <algorithm>

#include "Platform/kernel/Clock.h"
#include "Platform/media/AudioFormat.h"
#include "Platform/media/AudioEngine.h"
#include "Platform/media/WaveOutStream.h"

namespace Platform {
namespace {

// Room for a whole Opus packet's sound (120 ms at 48 kHz).
const size_t kLongestPacketSamples = 5760;
// A channel starts to sound once this much has come in, and holds at most the longer span: more
// means the sender runs ahead, and the oldest sound goes.
const int kPrimeMs = 40;
const int kQueueMs = 200;
// Beyond this much lateness (a stalled machine) the mixer starts its pace anew rather than catch up.
const uint64_t kMostBehindMs = 200;
// Channels a process can have: far beyond the members that speak in one meeting.
const size_t kMaxChannels = 64;

}  // namespace

void AudioMixer::DecoderFree::operator()(OpusDecoder* decoder) const { opus_decoder_destroy(decoder); }

AudioMixer::AudioMixer(int rate, const std::string& speaker)
    : rate_(rate),
      frameSamples_(static_cast<size_t>(rate * kAudioEngineFrameMs / 1000)),
      out_(OpenWaveOutStream(speaker, MonoPcm16(rate))),
      speakerLevel_(kAudioEngineFullSpeaker),
      decoded_(kLongestPacketSamples) {
  thread_ = std::thread([this] { Run(); });
}

AudioMixer::~AudioMixer() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    running_ = false;
  }
  wake_.notify_all();
  thread_.join();
}

int AudioMixer::NextNumber() const {
  int number = 0;
  for (const auto& entry : channels_) {
    if (entry.first != number) break;
    number = number + 1 == kAudioEngineSpeaker ? number + 2 : number + 1;
  }
  return number;
}

int AudioMixer::Play(int sourceId) {
  std::lock_guard<std::mutex> guard(lock_);
  auto found = std::find_if(channels_.begin(), channels_.end(),
                            [&](const auto& entry) { return entry.second.sourceId == sourceId; });
  if (found == channels_.end()) {
    if (channels_.size() >= kMaxChannels) return -1;
    const int number = NextNumber();
    Channel& channel = channels_[number];
    channel.sourceId = sourceId;
    channel.level = kAudioEngineFullLevel;
    found = channels_.find(number);
  }
  Channel& channel = found->second;
  if (!channel.decoder) {
    int error = OPUS_OK;
    channel.decoder.reset(opus_decoder_create(rate_, 1, &error));
    if (error != OPUS_OK) channel.decoder.reset();
    if (!channel.decoder) return -1;
  }
  channel.playing = true;
  return found->first;
}

void AudioMixer::Pause(int channel) {
  std::lock_guard<std::mutex> guard(lock_);
  auto found = channels_.find(channel);
  if (found == channels_.end()) return;
  found->second.playing = false;
  found->second.primed = false;
  found->second.queued.clear();
}

int AudioMixer::Stop(int channel) {
  std::lock_guard<std::mutex> guard(lock_);
  auto found = channels_.find(channel);
  if (found == channels_.end()) return -1;
  found->second.playing = false;
  found->second.primed = false;
  found->second.queued.clear();
  found->second.decoder.reset();
  return 0;
}

void AudioMixer::Feed(int number, const char* data, int len) {
  std::lock_guard<std::mutex> guard(lock_);
  auto found = channels_.find(number);
  if (found == channels_.end() || !found->second.playing || !found->second.decoder) return;
  Channel& channel = found->second;
  const int samples = opus_decode(channel.decoder.get(), reinterpret_cast<const unsigned char*>(data), len,
                                  decoded_.data(), static_cast<int>(decoded_.size()), 0);
  if (samples <= 0) return;  // not an Opus frame: nothing to play
  channel.queued.insert(channel.queued.end(), decoded_.begin(), decoded_.begin() + samples);
  const size_t most = static_cast<size_t>(rate_ * kQueueMs / 1000);
  if (channel.queued.size() > most) channel.queued.erase(channel.queued.begin(), channel.queued.end() - most);
  if (channel.queued.size() >= static_cast<size_t>(rate_ * kPrimeMs / 1000)) channel.primed = true;
}

bool AudioMixer::SetChannelLevel(int channel, int level) {
  std::lock_guard<std::mutex> guard(lock_);
  auto found = channels_.find(channel);
  if (found == channels_.end()) return false;
  found->second.level = std::clamp(level, 0, kAudioEngineFullLevel);
  return true;
}

void AudioMixer::SetSpeakerLevel(int level) {
  std::lock_guard<std::mutex> guard(lock_);
  speakerLevel_ = std::clamp(level, 0, kAudioEngineFullSpeaker);
}

void AudioMixer::Mix(std::vector<int16_t>& block) {
  std::vector<int32_t> sum(frameSamples_, 0);
  for (auto& entry : channels_) {
    Channel& channel = entry.second;
    if (!channel.playing || !channel.primed) continue;
    const size_t take = std::min(frameSamples_, channel.queued.size());
    for (size_t i = 0; i < take; ++i) sum[i] += channel.queued[i] * channel.level / kAudioEngineFullLevel;
    channel.queued.erase(channel.queued.begin(), channel.queued.begin() + static_cast<std::ptrdiff_t>(take));
    if (channel.queued.empty()) channel.primed = false;
  }
  for (size_t i = 0; i < frameSamples_; ++i) {
    block[i] = static_cast<int16_t>(std::clamp(sum[i] * speakerLevel_ / kAudioEngineFullSpeaker, -32768, 32767));
  }
}

void AudioMixer::Run() {
  std::vector<int16_t> block(frameSamples_);
  uint64_t due = GetClock().NowMs();
  std::unique_lock<std::mutex> lock(lock_);
  while (running_) {
    if (!out_->PacesItself()) {
      const uint64_t now = GetClock().NowMs();
      if (now > due + kMostBehindMs) due = now;
      if (due > now) TimedWait(wake_, lock, static_cast<DWORD>(due - now), [&] { return !running_ || GetClock().NowMs() >= due; });
      if (!running_) break;
    }
    Mix(block);
    lock.unlock();
    out_->Write(block.data(), block.size());
    lock.lock();
    due += kAudioEngineFrameMs;
  }
}

}  // namespace Platform
