// The peer-to-peer call window (frame kind 2003) of one peer, found again by that peer: a voice
// or video call over the call's own traversal link, opened by the invitation page on both sides.
// It shows the peer's and the own picture, the connection state and the call's length, and lets
// the user set the microphone and speaker. Every end of the call tells the peer ("P2PCancel") and
// the chat window (4136, the call's length).
//
// The link's callbacks only queue their news for the window: status, caption, timers, media and
// closing all run on the user-interface thread, so ending the call, which waits for the link's
// callbacks to finish, never waits on a callback that waits on the window.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Tessel/core/FrameKinds.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/meeting/AudioImpl.h"
#include "Tessel/meeting/VideoImpl.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/ui/chat/P2PClient.h"
#include "Tessel/ui/chat/P2PMedia.h"
#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/HTMLView.h"
#include "Tessel/ui/framework/NVUserCtrl.h"

class CChat_P2PView : public htmlayout::CHTMLView<CChat_P2PView>, public CVideoImpl::ICallback {
 public:
  static constexpr int kFrameKind = FrameKind::kCall;
  static constexpr UINT_PTR kTimerId = 3001;
  // A connected call with no media for longer than this many seconds is over.
  static constexpr DWORD kSilence = 120;
  // The link's level changes, queued for the window: wParam the new level, lParam old | reason << 8.
  static constexpr UINT kMsgLevel = WM_APP + 0x311;
  enum { kLocalTileId = 1901, kRemoteTileId = 1902 };

  CChat_P2PView();
  ~CChat_P2PView() override;

  BOOL Init(int peerId, int scopeId, const wchar_t* panel);
  int GetFrameKey1() const override { return peer_.friend_id; }
  std::wstring GetHtmlFile() const override { return L"chatp2p.htm"; }
  std::wstring GetCaption() const override;
  BOOL PreTranslateMessage(MSG*) override { return FALSE; }
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  int OnButtonStateChanged(HELEMENT target) override;
  LRESULT OnDestoryPage() override;
  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL request) override;
  LRESULT OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) override;
  LRESULT OnDocumentComplete() override;

  // The camera's and the decoder's sink.
  void OnCaptureFrame(const unsigned char* frame, int len) override;
  void OnVideoDevice(const wchar_t*) override {}
  void OnEncodedFrame(const unsigned char* data, int len, int* keyFrame) override;
  void OnDecodedFrame(const unsigned char* picture, int len) override;

  // The link's callbacks, on the network engine's threads.
  void OnStunState(int oldLevel, int newLevel, int reason);
  void OnDataRecved(const void* data, int length);

  int Type() const { return type_; }
  int Direction() const { return direction_; }
  size_t Clients();
  NVUserCtrl& LocalTile() { return local_; }
  NVUserCtrl& RemoteTile() { return remote_; }
  int MicLevel() const { return micLevel_; }
  int SpeakerLevel() const { return speakerLevel_; }
  bool MediaOpen() const { return mediaOpen_; }
  bool CameraOpen() const { return cameraOpen_; }
  // The volumes last applied to the devices.
  int MicVolume() const { return micVolume_; }
  int SpeakerVolume() const { return speakerVolume_; }

 private:
  typedef MSGR::P2PCancelT<MSGR::MsgrData> P2PCancel;

  bool OnEvent(UINT message, SmartData::IData* data, int* answer);
  void OnUiData_CmdP2PConnect(int id, int type, int direction, int server);
  void OnUiData_FriendInfoChanged(int friendId);
  bool OnUiData_CloseQuery();
  bool OnCommand(const std::wstring& id);
  void OnLevel(int oldLevel, int newLevel, int reason);
  void OnTimer();
  void StartMedia();
  void StopCall();
  void SetStatus(const std::wstring& text);
  void CloseFrame();
  // The volume commands: a switch flips its device off or back to the stored level, a level
  // command steps it.
  void OnSwitch(bool microphone);
  void OnLevelCommand(bool microphone);
  void SetVolume(bool microphone, int level);
  // A volume (0 ... 100) to the device, as the sliders give it.
  void ApplyVolume(bool microphone, int volume);
  // The level the page shows for the device (0 when switched off), applied to it.
  void ApplyShownVolume(bool microphone);
  std::shared_ptr<MSGR::P2PClient> FindConnectedClient();
  void SendPacket(const unsigned char* packet, int length);

  DB::tFriend peer_;
  NVUserCtrl local_;
  NVUserCtrl remote_;
  std::mutex clientsLock_;
  std::vector<std::shared_ptr<MSGR::P2PClient>> clients_;
  std::unique_ptr<MSGR::P2PMediaSender> sender_;
  int type_ = 0;
  int direction_ = 0;
  DWORD start_ = 0;
  std::atomic<DWORD> lastActivity_{0};
  int micLevel_ = 3;
  int speakerLevel_ = 3;
  bool mediaOpen_ = false;
  bool cameraOpen_ = false;
  int micVolume_ = -1;
  int speakerVolume_ = -1;
  // The own camera and encoder, and apart from them the peer's decoder: the two run on different
  // threads and a CVideoImpl's work buffer is not shared between coding directions.
  CVideoImpl camera_;
  CVideoImpl video_;
  CAudioImpl audio_;
};

typedef htmlayout::CHTMLFrameT<CChat_P2PView, CP2PFramePolicy> CP2PFrame;
