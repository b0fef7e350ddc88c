#include "RemoteMemberPage.h"

#include "Platform/media/CameraSources.h"
#include "Tessel/meeting/MediaPackets.h"

namespace {

uint32_t U32(const unsigned char* at) { return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24; }

}  // namespace

int PlayedSound::DominantFrequency() {
  int rate = 0;
  const std::vector<int16_t> played = Played(rate);
  const size_t window = static_cast<size_t>(rate / 5);
  if (rate <= 0 || played.size() < window) return 0;
  const MediaTest::Peak peak = MediaTest::Strongest(played, played.size() - window, window, rate, 100, 2000, 10);
  return peak.magnitude > 100 ? static_cast<int>(peak.hz) : 0;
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

// The sound is played here alone, so that what the speakers play is one copy of it.
void RemoteMemberPage::OnAudioPacket(const char* packet, int len, int* handled) {
  if (!FromMember(packet, len)) return;
  *handled = 1;
  {
    std::lock_guard<std::mutex> guard(lock_);
    ++audioPackets_;
  }
  receiver_.OnAudioDataRecved(packet + MEET::kMediaHeaderSize, len - MEET::kMediaHeaderSize);
}

// The pictures are only looked at: the window's own pages, offered the packet after this one when
// their address is higher, show them too.
void RemoteMemberPage::OnVideoPacket(const char* packet, int len, int* /*handled*/) {
  if (!FromMember(packet, len)) return;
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
