// The meeting client: the network and media engine of one meeting. The meeting window derives
// from it and hands it the meeting's connection record before anything connects.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <set>

#include "Platform/kernel/WinTypes.h"
#include "Tessel/meeting/AudioSender.h"
#include "Tessel/meeting/ClientInterface.h"
#include "Tessel/meeting/ConfProcessor.h"
#include "Tessel/meeting/MeetConnectInfo.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/meeting/VideoFilter.h"
#include "Tessel/meeting/VideoSender.h"
#include "Tessel/net/codec/SmartData.h"

namespace MEET {

class CMeetClient : public CAudioSender, public CVideoSender, public CVideoFilter::ICallback {
 public:
  static constexpr int kPrivateMeeting = 17;
  static constexpr int kVideoFragmentSize = 2097152;
  // A private meeting's video goes over the client's own datagram links.
  static constexpr int kPrivateVideoFragmentSize = 1400;
  // The largest audio frame sent.
  static constexpr unsigned kMaxAudioFrame = 2097152;

  CMeetClient() = default;
  ~CMeetClient() override;
  CMeetClient(const CMeetClient&) = delete;
  CMeetClient& operator=(const CMeetClient&) = delete;

  // The client keeps its own copy for the whole meeting.
  void SetConnectInfo(const MeetConnectInfo& info);
  const MeetConnectInfo& GetConnectInfo() const { return connectInfo_; }
  // The largest video payload of one packet.
  int GetVideoFragmentSize() const { return videoFragmentSize_; }

  // The window that receives the client's events (the meeting window returns itself).
  virtual HWND GetNotifyWindow() { return nullptr; }

  // Own media, packed and sent on the media links (capture threads).
  void OnAudioFrame(const unsigned char* data, unsigned len) override;
  void OnVideoFrame(const unsigned char* data, int len, int keyFrame) override;
  // One control packet (no payload) on `link`'s second channel.
  void SendMediaControl(IClientInterface* link, int type, const void* data, int len);
  static uint16_t MediaChecksum(const unsigned char* data, int len);
  // One meeting message, its header filled by the caller, on the meeting-server link.
  virtual void SendData(SmartData::IData* message);

  // The page registry: pages are offered packets in ascending address order, under the lock.
  void AddProcessor(IConfProcessor* page);
  void RemoveProcessor(IConfProcessor* page);
  void DispatchAudio(const char* packet, int len, int* handled);
  void DispatchVideo(const char* packet, int len, int* handled);
  void OnFilteredVideo(int sourceId, const char* packet, int len) override;
  // User-interface thread: sends the event to each live page window in turn until one handles it.
  LRESULT BroadcastEvent(SmartData::IData* event, int* handled);
  // Any thread: the event reaches the notification window on the user-interface thread.
  BOOL PostData(const EventPtr& event);

  // The meeting window copies the own member's microphone and camera bits here.
  void EnableAudioSend(bool on) { audioSend_ = on ? 1 : 0; }
  void EnableVideoSend(bool on) { videoSend_ = on ? 1 : 0; }

 protected:
  // The links: those of meeting kind 17 or those of the other kinds, never both.
  std::unique_ptr<IClientInterface> mcuClient_;
  std::unique_ptr<IClientInterface> audioRtp_;
  std::unique_ptr<IClientInterface> videoRtp_;
  std::unique_ptr<IClientInterface> mcuClient2_;
  std::unique_ptr<IClientInterface> audioRtp2_;
  std::unique_ptr<IClientInterface> videoRtp2_;
  // Link flags and send switches, read without a lock on the capture threads.
  std::atomic<int> mcuUp_{0};
  std::atomic<int> audioUp_{0};
  std::atomic<int> videoUp_{0};
  std::atomic<int> audioSend_{0};
  std::atomic<int> videoSend_{0};

 private:
  void SendVideoFragment(const unsigned char* data, int len, int frameLength, int index, int offset,
                         const FrameNumbers& numbers);

  std::mutex processorsLock_;
  std::set<IConfProcessor*> processors_;
  MeetConnectInfo connectInfo_;
  int videoFragmentSize_ = kVideoFragmentSize;
};

}  // namespace MEET
