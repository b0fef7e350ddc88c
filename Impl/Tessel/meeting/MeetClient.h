// The meeting client: the network and media engine of one meeting. The meeting window derives
// from it, hands it the meeting's connection record before anything connects, drives it from its
// one-second timer and its commands, and gets every event it makes through the core's queue.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Platform/kernel/WinTypes.h"
#include "Tessel/meeting/AudioImpl.h"
#include "Tessel/meeting/AudioSender.h"
#include "Tessel/meeting/ClientCallback.h"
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

class CMeetClient : public CAudioSender,
                    public CVideoSender,
                    public IClientCallback,
                    public CVideoFilter::ICallback {
 public:
  static constexpr int kPrivateMeeting = 17;
  static constexpr int kVideoFragmentSize = 2097152;
  // A private meeting's video goes over the client's own datagram links.
  static constexpr int kPrivateVideoFragmentSize = 1400;
  // The largest audio frame sent.
  static constexpr unsigned kMaxAudioFrame = 2097152;
  // The meeting window's frame kind, keyed by the meeting id.
  static constexpr int kMeetingFrameKind = 1004;
  // Connect: attempts within this window of one another are counted, more repeats refused.
  static constexpr DWORD kAttemptWindowMs = 180000;
  static constexpr int kMostRepeats = 3;
  static constexpr DWORD kAttemptGapMs = 5000;
  static constexpr DWORD kAttemptSleepMs = 1000;

  CMeetClient() = default;
  // Stops every link and the video filter before anything else goes, so nothing calls back.
  ~CMeetClient() override;
  CMeetClient(const CMeetClient&) = delete;
  CMeetClient& operator=(const CMeetClient&) = delete;

  // Own microphone frames, packed and sent on the audio link (capture thread).
  void OnAudioFrame(const unsigned char* data, unsigned len) override;
  // The window that receives the client's events (the meeting window returns itself).
  virtual HWND GetNotifyWindow() { return nullptr; }
  // One meeting message, its header filled by the caller, on the meeting-server link.
  virtual void SendData(SmartData::IData* message);
  // Share commands the meeting window receives; it records or shows them.
  virtual void OnShareLocal(const wchar_t* /*file*/) {}
  virtual void OnShareFile(const wchar_t* /*url*/) {}
  virtual void OnShareUrl(const wchar_t* /*url*/) {}
  virtual void OnSharePageXml(const wchar_t* /*xml*/) {}
  // The link state changed (0 the meeting server down, else 4 less 2 without audio, less 1
  // without video).
  virtual void OnNetState(int /*state*/) {}

  // The client keeps its own copy for the whole meeting.
  void SetConnectInfo(const MeetConnectInfo& info);
  const MeetConnectInfo& GetConnectInfo() const { return connectInfo_; }
  // The largest video payload of one packet.
  int GetVideoFragmentSize() const { return videoFragmentSize_; }

  // The join: the meeting-server link, then for meeting kind 17 the media links. 0 when refused
  // (more than three repeats within 180 s of one another) or a link failed. May wait up to 5 s
  // on the caller's thread so that attempts stay 5 s apart.
  int Connect();
  bool Connect2MCU(const Netlib::SocketAddress& mcu);
  // Also called whenever the meeting server names its media servers; closes the old link first.
  bool Connect2MAUD(const Netlib::SocketAddress& udp, const Netlib::SocketAddress& tcp);
  bool Connect2MVID(const Netlib::SocketAddress& video);
  // Leaves the meeting and closes every link that is up.
  void Disconnect();
  void DisconnectAudio();
  void DisconnectVideo();
  // 0 meeting server down; else 4, less 2 with audio down, less 1 with video down.
  int GetConnectState() const;

  // The audio engine for this meeting's kind, the microphone at 204, this client its sender.
  int OpenAudio();
  void CloseAudio();
  void SetAudioVolume(bool microphone, int level);

  // Driven by the meeting window's timer.
  void SendMcuHeartbeat();
  void SendMediaHeartbeat();
  void LogTrafficStats();

  // Shows or hides the open meeting window of this meeting.
  void ShowMeetFrame(bool show);

  // The member's entry taken out of the member map (empty for a stranger), its microphone given up.
  ConfMemberPtr RemoveMember(int userId);
  ConfMemberMap& Members() { return members_; }
  const std::vector<int>& MicHolders() const { return micHolders_; }

  // The own member record to the meeting server; the leave.
  void Message_Joinconf();
  void SendMemberLeave();

  // Own camera frames, fragmented and sent on the video link (camera thread).
  void OnVideoFrame(const unsigned char* data, int len, int keyFrame) override;
  // One control packet (no payload) on `link`'s second channel.
  void SendMediaControl(IClientInterface* link, int type, const void* data, int len);
  static uint16_t MediaChecksum(const unsigned char* data, int len);

  // What the links deliver, on their threads. An empty call means the link failed.
  void OnLinkData(const char* data, int len, void* link) override;
  void OnLinkState(int state, void* link) override;
  void OnMcuFrame(const char* frame, int len);
  void OnAudioPacket(const char* packet, int len);
  void OnVideoPacket(const char* packet, int len);

  // The page registry: pages are offered packets in ascending address order, under the lock.
  void AddProcessor(IConfProcessor* page);
  void RemoveProcessor(IConfProcessor* page);
  // The registered pages, in the order they are offered events and packets.
  std::vector<IConfProcessor*> Processors() const;
  void DispatchAudio(const char* packet, int len, int* handled);
  void DispatchVideo(const char* packet, int len, int* handled);
  void OnFilteredVideo(int sourceId, const char* packet, int len) override;
  // User-interface thread: sends the event to each live page window in turn until one handles it.
  LRESULT BroadcastEvent(SmartData::IData* event, int* handled);
  // Any thread: the event reaches the notification window on the user-interface thread.
  BOOL PostData(const EventPtr& event);

  // The chat switch a late joiner received from the chairman.
  void SetChatSwitch(bool on) { connectInfo_.chatOn = on ? 1 : 0; }
  // The meeting window copies the own member's microphone and camera bits here.
  void EnableAudioSend(bool on) { audioSend_ = on ? 1 : 0; }
  void EnableVideoSend(bool on) { videoSend_ = on ? 1 : 0; }

  // The meeting commands (user-interface thread): each checks its precondition against the
  // meeting state and sends one meeting message on the meeting-server link. While that link is
  // down the checks, the side effects and the trace still run and nothing leaves.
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

  // The meeting's clock: its start time in seconds plus the whole seconds since the class
  // clock started, cut to 32 bits. The share pages number their pages with it.
  uint32_t GetMeetClock() const;
  // Seconds since the class clock started; 0 before it did.
  int ClassSeconds() const;

  // The share pages' cache files: "<folder><name>.tmp", the folder ending in a separator; an
  // empty folder is the meeting's own under the user's data folder. A name that is not a plain
  // file name is refused (size 0, nothing read or written).
  std::wstring GetCacheFolder() const;
  // The same folder of any meeting, for the logged-in user; empty without a documents folder.
  static std::wstring CacheFolderOf(int meetingId);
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
  // Link flags and send switches, read without a lock on the link and capture threads.
  std::atomic<int> mcuUp_{0};
  std::atomic<int> audioUp_{0};
  std::atomic<int> videoUp_{0};
  std::atomic<int> audioSend_{0};
  std::atomic<int> videoSend_{0};

  MeetConnectInfo connectInfo_;
  ConfMemberMap members_;
  // User-interface thread only.
  std::vector<int> micHolders_;
  // The meeting window's meeting clock.
  int64_t elapsedOffset_ = 0;
  int64_t joinTick_ = 0;
  // What the commands last sent.
  int lastFeedback_ = 0;
  int layout_ = 0;

 private:
  // Fills the header (sender, target, this meeting) and sends.
  void SendCommand(MeetData& message, int target, int sender);
  bool HoldsMicrophone(int userId) const;
  bool MayManageMembers() const;
  void SendVideoFragment(const unsigned char* data, int len, int frameLength, int index, int offset,
                         const FrameNumbers& numbers);
  // The 28 bytes of a control packet (and of the registration of the socket-library links).
  void WriteControl(int type, unsigned char* to) const;
  bool IsKind17() const { return connectInfo_.meetKind == static_cast<uint32_t>(kPrivateMeeting); }
  void PostNetError();

  mutable std::mutex processorsLock_;
  std::set<IConfProcessor*> processors_;
  DWORD lastAttempt_ = 0;
  int attempts_ = 0;
  CAudioImpl audio_;
  int videoFragmentSize_ = kVideoFragmentSize;
  CVideoFilter videoFilter_;
};

}  // namespace MEET
