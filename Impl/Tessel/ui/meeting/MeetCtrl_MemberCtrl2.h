// One speaker's tile of the meeting ("meetmemberctl.htm"): the video of the member at a fixed
// speaker position (0 the chairman, k the k-th place of the microphone queue; a negative
// position shows whom its owner says), that member's sound, and the tile's tools (full screen,
// sound, video, layout, snapshot). It follows the meeting's changes by itself: it lets go of a
// member who left its position on MeetChanging and takes the one who holds it now on
// MeetChanged, telling the member list of both (MicHolderChanged). For the own user the tile is
// the camera's preview and the sender of its coded frames.
//
// Threads: the window thread for events, commands and the member; the meeting's receive threads
// for packets (while the page that routes them holds its tile lock), which decode and hand the
// picture to the user control; the camera's thread for the own user's frames. The codec guards
// its decoder itself.
#pragma once

#include <atomic>
#include <string>

#include "Platform/user/WindowAttention.h"
#include "Tessel/meeting/MeetClient.h"
#include "Tessel/meeting/VideoImpl.h"
#include "Tessel/meeting/VideoSender.h"
#include "Tessel/ui/framework/HTMLView.h"
#include "Tessel/ui/framework/NVUserCtrl.h"
#include "Tessel/ui/meeting/LayoutDelegate.h"

class CMeetCtrl_MemberCtrl2 : public htmlayout::CHTMLView<CMeetCtrl_MemberCtrl2>, public CVideoImpl::ICallback {
 public:
  static constexpr int kDefaultSizeCode = 320;
  static constexpr UINT kUserControlId = 3000;

  CMeetCtrl_MemberCtrl2(int position, MEET::CMeetClient& client, CVideoSender* sender, ILayoutDelegate* layout);
  ~CMeetCtrl_MemberCtrl2() override;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  BOOL PreTranslateMessage(MSG*) override { return FALSE; }
  std::wstring GetHtmlFile() const override { return L"meetmemberctl.htm"; }
  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL request) override;
  LRESULT OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) override;

  // Receive threads. A packet of the shown member: audio of exactly its stored length, at least
  // its 28-byte header, plays; a video fragment (private meetings) or frame (the others) is
  // decoded; anything shorter than a header is dropped.
  void OnAudioPacket(const char* packet, int len);
  void OnVideoPacket(const char* packet, int len);

  int GetPosition() const { return position_; }
  // Any thread: the member shown, 0 for nobody.
  int GetMember() const { return member_.load(); }
  void SetMember(int userId);
  // The shown member's flags (ConfMember::kMicrophoneOn, kCameraOn): kept in its roster entry,
  // playing and showing by them, and for the own user what the meeting client sends.
  void SetMediaFlags(int flags);
  // The shown frame as a picture file, offered to the pages (ImageFile); false when none came.
  bool Snapshot();
  void ToggleFullScreen();
  bool IsFullScreen() const { return fullScreen_; }
  void ToggleLayout();
  // open false closes the codec; true opens it at that size for the shown member.
  void OpenVideo(int sizeCode, bool open);
  // The size the codec opens at next, without opening it.
  int GetVideoSize() const { return sizeCode_; }
  void SetVideoSize(int sizeCode) { sizeCode_ = sizeCode; }
  void SetHost(int userId);
  void SetCamera(int number);
  void SetToolbar(bool shown);

  NVUserCtrl& UserControl() { return userCtrl_; }

  // CVideoImpl::ICallback, in its slot order.
  void OnCaptureFrame(const unsigned char* frame, int len) override;
  void OnVideoDevice(const wchar_t*) override {}
  void OnEncodedFrame(const unsigned char* data, int len, int* keyFrame) override;
  void OnDecodedFrame(const unsigned char* picture, int len) override;

 private:
  BOOL OnCommand(const std::wstring& id);
  void OnMeetChanging(const SmartData::IData* event);
  void OnMeetChanged(const SmartData::IData* event);
  void ShowPositionMember();
  void PostMicHolderChanged(int userId);
  void ShowMediaState(int flags);
  bool OwnMemberShown() const;
  bool UserControlShown() const;

  const int position_;
  MEET::CMeetClient& client_;
  CVideoSender* const sender_;
  ILayoutDelegate* const layout_;
  std::atomic<int> member_{0};
  int sizeCode_ = kDefaultSizeCode;
  bool fullScreen_ = false;
  WINDOWPLACEMENT saved_{};
  HWND savedParent_ = nullptr;
  // Declared in this order so that the codec, which calls into the control, goes first.
  NVUserCtrl userCtrl_;
  CVideoImpl video_;
};
