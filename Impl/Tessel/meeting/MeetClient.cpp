// Joining and leaving: the links in their fixed order, the attempt policy of Connect, the audio
// engine of the meeting and the upkeep the meeting window's timer drives.
#include "Tessel/meeting/MeetClient.h"

#include <algorithm>
#include <string>

#include <boost/bind/bind.hpp>

#include "Common/LogHelper.h"
#include "Common/Process.h"
#include "Common/TimeDump.h"
#include "Platform/kernel/Clock.h"
#include "Platform/user/WindowState.h"
#include "Tessel/meeting/McuClient.h"
#include "Tessel/meeting/McuClient2.h"
#include "Tessel/meeting/MediaPackets.h"
#include "Tessel/meeting/RTPClient.h"
#include "Tessel/meeting/RTPClient2.h"
#include "Tessel/net/meet/MeetMessages.h"

namespace MEET {
namespace {

using namespace boost::placeholders;

const int kAudioModePrivate = 200;
const int kAudioModeOther = 201;
const int kMicrophoneLevel = 204;
const int kFilterDelay = 500;
const int kFilterRate = 20;

// The check script gets the endpoint's numeric text and a tag made of integers only.
void RunCheckScript(const char* format, int meetId, const Netlib::SocketAddress& endpoint) {
  char tag[96];
  std::snprintf(tag, sizeof tag, format, SelfUserId(), meetId);
  RunCheckServerScript(tag, endpoint.ToString().c_str());
}

bool IsStreamEndpoint(const Netlib::SocketAddress& endpoint) {
  return endpoint.NetAddress() != 0 && endpoint.SecondPort() == 0;
}

}  // namespace

CMeetClient::~CMeetClient() {
  for (auto* link : {&mcuClient_, &mcuClient2_, &audioRtp_, &audioRtp2_, &videoRtp_, &videoRtp2_}) link->reset();
  videoFilter_.Stop();
  audio_.Close();
}

void CMeetClient::SetConnectInfo(const MeetConnectInfo& info) {
  connectInfo_ = info;
  if (IsKind17()) videoFragmentSize_ = kPrivateVideoFragmentSize;
}

int CMeetClient::Connect() {
  DWORD now = GetTickCount();
  if (now - lastAttempt_ >= kAttemptWindowMs) {
    attempts_ = 0;
  } else {
    ++attempts_;
  }
  if (attempts_ > kMostRepeats) return 0;
  while (now - lastAttempt_ < kAttemptGapMs) {
    Sleep(kAttemptSleepMs);
    now = GetTickCount();
  }
  lastAttempt_ = now;
  if (!Connect2MCU(connectInfo_.mcuEndpoint)) return 0;
  if (!IsKind17()) return 1;
  if (TransportKind() == 1) {
    const std::vector<Netlib::SocketAddress> relays = RelayEntries();
    if (relays.empty()) {
      CLogHelper::Log(8, L"CRTPClient::Connect()", L"Trans size 0!!!!");
      return 0;
    }
    connectInfo_.audioTcpEndpoint = relays.front();
  }
  if (!Connect2MAUD(connectInfo_.audioEndpoint, connectInfo_.audioTcpEndpoint)) return 0;
  return Connect2MVID(connectInfo_.videoEndpoint) ? 1 : 0;
}

bool CMeetClient::Connect2MCU(const Netlib::SocketAddress& mcu) {
  const std::string text = mcu.ToString();
  CTimeDump timer(L"CMeetClient::Connect2MCU()", L"Addr:%hs", text.c_str());
  // A link whose flag a loss cleared is still there: it goes before the new one comes.
  mcuUp_ = 0;
  mcuClient_.reset();
  mcuClient2_.reset();
  bool connected = false;
  if (IsKind17()) {
    auto* link = new McuClient(boost::bind(&CMeetClient::OnMcuFrame, this, _1, _2));
    mcuClient_.reset(link);
    connected = link->Connect(mcu);
  } else {
    auto* link = new McuClient2(this);
    mcuClient2_.reset(link);
    connected = link->Connect(mcu, Netlib::SocketAddress());
    if (!connected) RunCheckScript("login-room-conn-mcu-u%d-m%d", static_cast<int>(connectInfo_.meetId), mcu);
  }
  if (!connected) return false;
  mcuUp_ = 1;
  Message_Joinconf();
  return true;
}

bool CMeetClient::Connect2MAUD(const Netlib::SocketAddress& udp, const Netlib::SocketAddress& tcp) {
  const std::string text = udp.ToString();
  CTimeDump timer(L"CMeetClient::Connect2MAUD()", L"Addr:%hs", text.c_str());
  DisconnectAudio();
  audioRtp_.reset();
  audioRtp2_.reset();
  bool connected = false;
  if (IsKind17()) {
    auto* link = new RTPClient(boost::bind(&CMeetClient::OnAudioPacket, this, _1, _2));
    audioRtp_.reset(link);
    connected = link->Connect(udp, tcp);
    if (connected) {
      SendMediaControl(link, kMediaAudioHello, nullptr, 0);
      for (int i = 0; i < 3; ++i) SendMediaControl(link, kMediaAudioHeartbeat, nullptr, 0);
    }
  } else {
    unsigned char registration[kMediaHeaderSize];
    WriteControl(kMediaRegister, registration);
    auto* link = new RTPClient2(this);
    audioRtp2_.reset(link);
    connected = link->Connect(udp, tcp, reinterpret_cast<const char*>(registration), kMediaHeaderSize);
  }
  if (!connected) {
    const Netlib::SocketAddress* failed = IsStreamEndpoint(udp) ? &udp : IsStreamEndpoint(tcp) ? &tcp : nullptr;
    if (failed) RunCheckScript("conn-audio-server-u%d-m%d", static_cast<int>(connectInfo_.meetId), *failed);
    return false;
  }
  connectInfo_.audioEndpoint = udp;
  connectInfo_.audioTcpEndpoint = tcp;
  audioUp_ = 1;
  CLogHelper::Log(8, L"CMeetClient::Connect2MAUD()", L"Audio1:%hs TCP:%d", text.c_str(), udp.SecondPort());
  CLogHelper::Log(8, L"CMeetClient::Connect2MAUD()", L"Audio2:%hs TCP:%d", tcp.ToString().c_str(), tcp.SecondPort());
  return true;
}

bool CMeetClient::Connect2MVID(const Netlib::SocketAddress& video) {
  const std::string text = video.ToString();
  CTimeDump timer(L"CMeetClient::Connect2MVID()", L"Addr:%hs", text.c_str());
  DisconnectVideo();
  videoRtp_.reset();
  videoRtp2_.reset();
  videoFilter_.Stop();
  bool connected = false;
  if (IsKind17()) {
    auto* link = new RTPClient(boost::bind(&CMeetClient::OnVideoPacket, this, _1, _2));
    videoRtp_.reset(link);
    connected = link->Connect(video, Netlib::SocketAddress());
    if (connected) {
      SendMediaControl(link, kMediaVideoHello, nullptr, 0);
      for (int i = 0; i < 3; ++i) SendMediaControl(link, kMediaVideoHeartbeat, nullptr, 0);
    }
  } else {
    unsigned char registration[kMediaHeaderSize];
    WriteControl(kMediaRegister, registration);
    auto* link = new RTPClient2(this);
    videoRtp2_.reset(link);
    connected = link->Connect(video, Netlib::SocketAddress(), reinterpret_cast<const char*>(registration),
                              kMediaHeaderSize);
  }
  if (!connected) {
    if (IsStreamEndpoint(video)) RunCheckScript("conn-video-server-u%d-m%d", static_cast<int>(connectInfo_.meetId), video);
    return false;
  }
  connectInfo_.videoEndpoint = video;
  videoUp_ = 1;
  videoFilter_.Start(this, kFilterDelay, kFilterRate);
  CLogHelper::Log(8, L"CMeetClient::Connect2MVID()", L"Video1:%hs TCP:%d", text.c_str(), video.SecondPort());
  return true;
}

void CMeetClient::Disconnect() {
  SendMemberLeave();
  if (mcuUp_.exchange(0)) {
    mcuClient_.reset();
    mcuClient2_.reset();
  }
  DisconnectAudio();
  DisconnectVideo();
}

void CMeetClient::DisconnectAudio() {
  if (!audioUp_.exchange(0)) return;
  audioRtp_.reset();
  if (audioRtp2_) SendMediaControl(audioRtp2_.get(), kMediaLeave, nullptr, 0);
  audioRtp2_.reset();
}

void CMeetClient::DisconnectVideo() {
  if (!videoUp_.exchange(0)) return;
  videoRtp_.reset();
  if (videoRtp2_) SendMediaControl(videoRtp2_.get(), kMediaLeave, nullptr, 0);
  videoRtp2_.reset();
  videoFilter_.Stop();
}

int CMeetClient::GetConnectState() const {
  if (!mcuUp_) return 0;
  return 4 - (audioUp_ ? 0 : 2) - (videoUp_ ? 0 : 1);
}

int CMeetClient::OpenAudio() {
  if (!audio_.Open(IsKind17() ? kAudioModePrivate : kAudioModeOther, L"", L"")) return 0;
  audio_.SetMicVolume(kMicrophoneLevel);
  CAudioImpl::SetAudioSender(this);
  return 1;
}

void CMeetClient::CloseAudio() { audio_.Close(); }

void CMeetClient::SetAudioVolume(bool microphone, int level) {
  if (microphone) {
    audio_.SetMicVolume(level);
  } else {
    audio_.SetSpeakerVolume(static_cast<unsigned>(level));
  }
}

void CMeetClient::SendMcuHeartbeat() {
  HeartBeatT<MeetData> heartbeat;
  FillMeetHeader(SelfUserId(), 0, static_cast<int>(connectInfo_.meetId), &heartbeat);
  SendData(&heartbeat);
  CLogHelper::Log(8, L"CMeetClient::SendMcuHeartbeat()", L"User[%d] MCU Heartbeat in meet[%d]\r\n", SelfUserId(),
                  connectInfo_.meetId);
}

void CMeetClient::SendMediaHeartbeat() {
  if (audioRtp_) SendMediaControl(audioRtp_.get(), kMediaAudioHeartbeat, nullptr, 0);
  if (audioRtp2_) SendMediaControl(audioRtp2_.get(), kMediaHeartbeat, nullptr, 0);
  if (videoRtp_) SendMediaControl(videoRtp_.get(), kMediaVideoHeartbeat, nullptr, 0);
  if (videoRtp2_) SendMediaControl(videoRtp2_.get(), kMediaHeartbeat, nullptr, 0);
  CLogHelper::Log(8, L"CMeetClient::SendMediaHeartbeat()", L"User[%d] Audio and Video Heartbeat in meet[%d]\r\n",
                  SelfUserId(), connectInfo_.meetId);
}

void CMeetClient::LogTrafficStats() {
  if (!McuClient2::StatsSwitch()) return;
  if (mcuClient2_) mcuClient2_->LogStats(L"mcu");
  if (audioRtp2_) audioRtp2_->LogStats(L"audio");
  if (videoRtp2_) videoRtp2_->LogStats(L"video");
}

void CMeetClient::ShowMeetFrame(bool show) {
  if (HWND frame = QueryFrame(kMeetingFrameKind, static_cast<int>(connectInfo_.meetId))) {
    ::ShowWindow(frame, show ? SW_SHOW : SW_HIDE);
  }
}

int CMeetClient::ClassSeconds() const {
  if (joinTick_ == 0) return 0;
  return static_cast<int>((GetTickCount64() - static_cast<ULONGLONG>(joinTick_)) / 1000);
}

uint32_t CMeetClient::GetMeetClock() const { return static_cast<uint32_t>(elapsedOffset_ + ClassSeconds()); }

ConfMemberPtr CMeetClient::RemoveMember(int userId) {
  ConfMemberPtr member = members_.Take(userId);
  if (!member) return member;
  auto holder = std::find(micHolders_.begin(), micHolders_.end(), userId);
  if (holder != micHolders_.end()) micHolders_.erase(holder);
  return member;
}

}  // namespace MEET
