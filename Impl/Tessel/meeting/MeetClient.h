// The meeting client: the network and media engine of one meeting. The meeting window derives
// from it and hands it the meeting's connection record before anything connects.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Platform/kernel/WinTypes.h"
#include "Tessel/meeting/AudioSender.h"
#include "Tessel/meeting/ClientInterface.h"
#include "Tessel/meeting/ConfMember.h"
#include "Tessel/meeting/ConfProcessor.h"
#include "Tessel/meeting/MeetConnectInfo.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/meeting/VideoFilter.h"
#include "Tessel/meeting/VideoSender.h"
#include "Tessel/net/codec/SmartData.h"
#include "Tessel/net/meet/MeetData.h"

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

  // The meeting commands (user-interface thread): each checks its precondition against the
  // meeting state and sends one meeting message on the meeting-server link. While that link is
  // down the checks, the side effects and the trace still run and nothing leaves.
  void Message_Joinconf();
  void SendMemberLeave();
  void ApplyChairman();
  void DoTryforMic(int userId);
  void DoGiveupMic(int userId);
  void DodoSetchairman(int userId);
  void doSetMeetmode(int mode);
  void doFeedBack(int code);
  // Only the chairman, an assistant or a master may force a member out or ban one from posting.
  void DoForceLeave(int userId, const wchar_t* name);
  void Ban2Post(int userId, int banTime, const wchar_t* name);
  void SendLayout(int layout);
  void SendCameraChanged(int target, int value);
  void SendChatSwitch(int target, bool on);
  void SendTreeSwitch(int target, bool on);
  void SendNotification(int target, const wchar_t* text);

  // The share pages' cache files: "<folder><name>.tmp", the folder ending in a separator; an
  // empty folder is the meeting's own under the user's data folder. A name that is not a plain
  // file name is refused (size 0, nothing read or written).
  std::wstring GetCacheFolder() const;
  int GetCacheFileSize(const std::wstring& folder, const wchar_t* name) const;
  // Reads only a file of exactly len bytes; the count read, else 0 and the buffer untouched.
  int ReadCacheFile(const std::wstring& folder, const wchar_t* name, void* buffer, int len) const;
  // Replaces the file; a null name becomes the tick count in hexadecimal.
  void WriteCacheFile(const std::wstring& folder, const wchar_t* name, const void* data, int len) const;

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

  // Meeting state the window keeps up to date from the server's answers.
  ConfMemberMap members_;
  std::vector<int> micHolders_;  // in holder order
  int lastFeedback_ = 0;
  int layout_ = 0;

 private:
  // Fills the header (sender, target, this meeting) and sends.
  void SendCommand(MeetData& message, int target, int sender);
  bool HoldsMicrophone(int userId) const;
  bool MayManageMembers() const;
  void SendVideoFragment(const unsigned char* data, int len, int frameLength, int index, int offset,
                         const FrameNumbers& numbers);

  std::mutex processorsLock_;
  std::set<IConfProcessor*> processors_;
  MeetConnectInfo connectInfo_;
  int videoFragmentSize_ = kVideoFragmentSize;
};

}  // namespace MEET
