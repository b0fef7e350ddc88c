#include "RemoteMemberPage.h"

#include <cmath>

#include "Platform/media/CameraSources.h"
#include "Tessel/meeting/MediaPackets.h"

namespace {

uint32_t U32(const unsigned char* at) { return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24; }

double Magnitude(const std::vector<int16_t>& samples, size_t from, size_t count, double hz, int rate) {
  double re = 0, im = 0;
  for (size_t i = 0; i < count; ++i) {
    const double angle = 2 * M_PI * hz * static_cast<double>(i) / rate;
    re += samples[from + i] * std::cos(angle);
    im += samples[from + i] * std::sin(angle);
  }
  return std::hypot(re, im) / static_cast<double>(count);
}

}  // namespace

void PlayedSound::Write(const WAVEFORMATEX& format, const int16_t* samples, size_t frames) {
  std::lock_guard<std::mutex> guard(lock_);
  rate_ = static_cast<int>(format.nSamplesPerSec);
  // One channel is enough to tell the tone.
  const size_t channels = format.nChannels > 0 ? format.nChannels : 1;
  for (size_t i = 0; i < frames; ++i) samples_.push_back(samples[i * channels]);
}

size_t PlayedSound::Samples() {
  std::lock_guard<std::mutex> guard(lock_);
  return samples_.size();
}

int PlayedSound::DominantFrequency() {
  std::lock_guard<std::mutex> guard(lock_);
  const size_t window = static_cast<size_t>(rate_ / 5);
  if (rate_ <= 0 || samples_.size() < window) return 0;
  const size_t from = samples_.size() - window;
  int best = 0;
  double strongest = 0;
  for (int hz = 100; hz <= 2000; hz += 10) {
    const double magnitude = Magnitude(samples_, from, window, hz, rate_);
    if (magnitude > strongest) {
      strongest = magnitude;
      best = hz;
    }
  }
  return strongest > 100 ? best : 0;
}

RemoteMemberPage::RemoteMemberPage(int member, bool fragmented)
    : member_(member), fragmented_(fragmented), receiver_(member), video_(this) {
  video_.Open(member, 320);
  receiver_.EnableAudio(true);
}

RemoteMemberPage::~RemoteMemberPage() {
  receiver_.Stop();
  video_.Close();
}

bool RemoteMemberPage::FromMember(const char* packet, int len) const {
  MEET::MediaHeader header;
  return MEET::ReadMediaHeader(reinterpret_cast<const unsigned char*>(packet), len, header) &&
         header.sender == static_cast<uint32_t>(member_);
}

void RemoteMemberPage::OnAudioPacket(const char* packet, int len, int* handled) {
  if (!FromMember(packet, len)) return;
  *handled = 1;
  {
    std::lock_guard<std::mutex> guard(lock_);
    ++audioPackets_;
  }
  receiver_.OnAudioDataRecved(packet + MEET::kMediaHeaderSize, len - MEET::kMediaHeaderSize);
}

void RemoteMemberPage::OnVideoPacket(const char* packet, int len, int* handled) {
  if (!FromMember(packet, len)) return;
  *handled = 1;
  if (fragmented_) {
    video_.OnDataReceived(packet, len);
  } else if (len > MEET::kVideoHeaderSize) {
    video_.Decode(packet + MEET::kVideoHeaderSize, len - MEET::kVideoHeaderSize);
  }
}

void RemoteMemberPage::OnDecodedFrame(const unsigned char* picture, int len) {
  const int width = static_cast<int>(U32(picture)), height = static_cast<int>(U32(picture + 4));
  if (len < 8 + width * height * 3) return;
  const int64_t number = Platform::ReadGeneratedFrameNumber(picture + 8, width, height);
  std::lock_guard<std::mutex> guard(lock_);
  if (seen_.frames > 0 && number <= seen_.last) seen_.rising = false;
  if (seen_.frames == 0) seen_.first = number;
  ++seen_.frames;
  seen_.width = width;
  seen_.height = height;
  seen_.last = number;
}

RemoteMemberPage::Seen RemoteMemberPage::Pictures() {
  std::lock_guard<std::mutex> guard(lock_);
  return seen_;
}

int RemoteMemberPage::AudioPackets() {
  std::lock_guard<std::mutex> guard(lock_);
  return audioPackets_;
}
