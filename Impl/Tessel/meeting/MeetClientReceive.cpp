// What the links deliver: link states, meeting frames made into events for the meeting window,
// and media packets checked and offered to the pages.
#include <cstring>

#include "Common/LogHelper.h"
#include "Tessel/meeting/MediaPackets.h"
#include "Tessel/meeting/MeetClient.h"
#include "Tessel/meeting/MeetNetError.h"
#include "Tessel/net/meet/MeetMessages.h"

namespace MEET {
namespace {

const int kMcuTypeOffset = 6;

}  // namespace

void CMeetClient::PostNetError() { PostData(EventPtr(new UI::MeetNetErrorT<SmartData::IData>)); }

void CMeetClient::OnLinkState(int state, void* link) {
  if (!link) return;
  if (mcuClient2_.Is(link)) {
    if (state == kBack) {
      mcuUp_ = 1;
      Message_Joinconf();
    } else if (state == kLost) {
      mcuUp_ = 0;
    } else if (state == kGaveUp) {
      // This is the link's worker: the links are the user-interface thread's to close, which the
      // meeting window's answer to the event does (Connect, or Disconnect as it ends). The flag
      // goes first, so no leave is sent on the link that gave up, and one event is posted.
      mcuUp_ = 0;
      if (!gaveUp_.exchange(true)) PostNetError();
    }
    return;
  }
  if (state != kLost && state != kBack) return;
  if (audioRtp2_.Is(link)) {
    audioUp_ = state;
  } else if (videoRtp2_.Is(link)) {
    videoUp_ = state;
  }
}

void CMeetClient::OnLinkData(const char* data, int len, void* link) {
  if (!link) return;
  if (mcuClient2_.Is(link)) {
    if (mcuUp_) OnMcuFrame(data, len);
  } else if (audioRtp2_.Is(link)) {
    if (audioUp_) OnAudioPacket(data, len);
  } else if (videoRtp2_.Is(link)) {
    if (videoUp_) OnVideoPacket(data, len);
  }
}

void CMeetClient::OnMcuFrame(const char* frame, int len) {
  if (!frame || len <= 0) {
    PostNetError();
    return;
  }
  if (len < kMcuTypeOffset + 2) return;
  const int type = static_cast<unsigned char>(frame[kMcuTypeOffset]) |
                   static_cast<unsigned char>(frame[kMcuTypeOffset + 1]) << 8;
  MeetData* record = MeetMessageFactory(type);
  if (!record) return;
  EventPtr event(record);
  if (!LoadData(*record, frame, static_cast<size_t>(len))) return;
  PostData(event);
}

void CMeetClient::OnAudioPacket(const char* packet, int len) {
  if (!packet || len <= 0) {
    PostNetError();
    return;
  }
  // Shorter than the header: no field of it may be read.
  MediaHeader header;
  if (!ReadMediaHeader(reinterpret_cast<const unsigned char*>(packet), len, header)) return;
  if (header.meeting != connectInfo_.meetId) return;
  if (header.type == kMediaAudio) {
    int handled = 0;
    DispatchAudio(packet, len, &handled);
    return;
  }
  CLogHelper::Log(8, L"CMeetClient::OnAudioPacket()", L"Recv Audio Data - SRCID:%d TYPE: %d\r\n", header.sender,
                  header.type);
}

void CMeetClient::OnVideoPacket(const char* packet, int len) {
  if (!packet || len <= 0) {
    PostNetError();
    return;
  }
  MediaHeader header;
  if (!ReadMediaHeader(reinterpret_cast<const unsigned char*>(packet), len, header)) return;
  if (header.magic != kMediaMagic || header.totalLength != static_cast<uint32_t>(len) ||
      header.meeting != connectInfo_.meetId) {
    return;
  }
  if (header.type != kMediaVideo) {
    CLogHelper::Log(8, L"CMeetClient::OnVideoPacket()", L"Recv Video Data - SRCID:%d TYPE: %d\r\n", header.sender,
                    header.type);
    return;
  }
  if (IsKind17()) {
    int handled = 0;
    DispatchVideo(packet, len, &handled);
    return;
  }
  videoFilter_.Push(static_cast<int>(header.sender), packet, len);
}

}  // namespace MEET
