// The windows that the core and the managers open without knowing their classes. The client's
// wiring registers one opener per frame type, and the notification pop-up, once at start-up;
// without an opener (a program that runs the core alone) nothing opens.
#pragma once

#include <string>

#include "Platform/user/UserTypes.h"

enum class FrameType {
  kLogin,
  kMain,
  kChat,
  kGroup,
  kFileTrans,
  kMeeting,  // with the splash shown while the meeting window is prepared
  kInviteRecv,
  kWeb,
  kProfile,
  kMyInfo,
  kHistory,  // keys: the friend or group id, and 3 (one-to-one) or 4 (group)
  kSearch,
  kFriendMgr,
  kGroupSettings,
  kCfgSys,  // the system settings, on the panel the text names
  kCfgAV,   // the audio and video settings
  kVote,      // keys: the vote id and the meeting id
  kVoteRecv,  // the same
  kInviteSend,  // keys: the meeting id, twice
  kCount
};

class FrameOpeners {
 public:
  // The open frame of the type that answers the keys, else a new one shown with `show`.
  typedef HWND (*Opener)(HWND owner, int key1, int key2, const wchar_t* text, int show);
  // A pop-up that deletes itself; the texts may be null, seconds of 0 or less keep it open.
  typedef HWND (*PopupOpener)(const wchar_t* content, const wchar_t* caption, const wchar_t* link, int seconds);

  static void Register(FrameType type, Opener opener);
  static void RegisterPopup(PopupOpener opener);

  // Null when the frame refused its keys, no window could be made or no opener is registered.
  static HWND Open(FrameType type, HWND owner, int key1, int key2, const wchar_t* text, int show);
  static HWND Popup(const wchar_t* content, const wchar_t* caption, const wchar_t* link, int seconds);
  // A notice to the user: the pop-up with only the text, and the alert sound.
  static void Notify(const std::wstring& text, int seconds);
};
