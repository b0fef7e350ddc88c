// The own media and messages on their way out: each packet is built in one shared buffer that
// the links keep until their send is done.
#include <algorithm>
#include <cstring>

#include "Common/LogHelper.h"
#include "Tessel/meeting/MediaPackets.h"
#include "Tessel/meeting/MeetClient.h"
#include "Tessel/net/meet/MeetData.h"

namespace MEET {
namespace {

const int kMcuHeaderSize = 20;

unsigned char* Bytes(const LinkBuffer& buffer) { return reinterpret_cast<unsigned char*>(buffer.get()); }

}  // namespace

uint16_t CMeetClient::MediaChecksum(const unsigned char* data, int len) { return MEET::MediaChecksum(data, len); }

void CMeetClient::OnAudioFrame(const unsigned char* data, unsigned len) {
  if (!audioUp_ || !audioSend_ || !data || len > kMaxAudioFrame) return;
  const int total = static_cast<int>(len) + kMediaHeaderSize;
  LinkBuffer packet(new char[total]);
  std::memcpy(Bytes(packet) + kMediaHeaderSize, data, len);
  MediaHeader header;
  header.totalLength = static_cast<uint32_t>(total);
  header.type = kMediaAudio;
  header.sequence = static_cast<uint16_t>(NextSequence());
  header.payloadLength = len;
  header.sender = static_cast<uint32_t>(SelfUserId());
  header.meeting = connectInfo_.meetId;
  header.checksum = MediaChecksum(data, static_cast<int>(len));
  WriteMediaHeader(header, Bytes(packet));
  if (IClientInterface* link = audioRtp2_ ? audioRtp2_.get() : audioRtp_.get()) link->Send(packet, total);
}

void CMeetClient::OnVideoFrame(const unsigned char* data, int len, int keyFrame) {
  if (!videoUp_ || !videoSend_) return;
  const FrameNumbers numbers = NextFrame(keyFrame != 0);
  if (!data || len <= 0) return;
  const int size = videoFragmentSize_;
  for (int index = 0, offset = 0; offset < len; ++index, offset += size) {
    SendVideoFragment(data + offset, std::min(size, len - offset), len, index, offset, numbers);
  }
}

void CMeetClient::SendVideoFragment(const unsigned char* data, int len, int frameLength, int index, int offset,
                                    const FrameNumbers& numbers) {
  const int total = len + kVideoHeaderSize;
  LinkBuffer packet(new char[total]);
  std::memcpy(Bytes(packet) + kVideoHeaderSize, data, len);
  VideoHeader header;
  header.totalLength = static_cast<uint32_t>(total);
  header.type = kMediaVideo;
  header.fragment = static_cast<uint16_t>(index);
  header.sequence = static_cast<uint16_t>(numbers.sequence);
  header.payloadLength = static_cast<uint32_t>(frameLength);
  header.sender = static_cast<uint32_t>(SelfUserId());
  header.meeting = connectInfo_.meetId;
  header.checksum = MediaChecksum(data, len);
  header.keyFrames = numbers.keyFrames;
  header.sinceKey = numbers.sinceKey;
  header.offset = static_cast<uint32_t>(offset);
  WriteVideoHeader(header, Bytes(packet));
  DebugPrintf(L"SendVideoPacket:key:%d frame:%d len:%d--\r\n", numbers.keyFrames, numbers.sinceKey, total);
  if (videoRtp2_) videoRtp2_->Send(packet, total);
  if (videoRtp_) videoRtp_->Send(packet, total);
}

void CMeetClient::WriteControl(int type, unsigned char* to) const {
  MediaHeader header;
  header.totalLength = kMediaHeaderSize;
  header.type = static_cast<uint16_t>(type);
  header.sender = static_cast<uint32_t>(SelfUserId());
  header.meeting = connectInfo_.meetId;
  WriteMediaHeader(header, to);
}

void CMeetClient::SendMediaControl(IClientInterface* link, int type, const void* /*data*/, int /*len*/) {
  if (!link) return;
  LinkBuffer packet(new char[kMediaHeaderSize]);
  WriteControl(type, Bytes(packet));
  link->Send2(packet, kMediaHeaderSize);
}

void CMeetClient::SendData(SmartData::IData* message) {
  auto* record = dynamic_cast<MeetData*>(message);
  if (!mcuUp_ || !record) return;
  const int total = record->GetSize() + kMcuHeaderSize;
  LinkBuffer frame(new char[total]());
  SaveData(*record, frame.get(), static_cast<size_t>(total));
  if (mcuClient_) mcuClient_->Send2(frame, total);
  if (mcuClient2_) mcuClient2_->Send2(frame, total);
}

}  // namespace MEET
