// What the meeting window does with its client, for the two-member tests: a plain window that
// gets the client's events, joins as the window's page creation does (Connect, then OpenAudio),
// connects the media links the meeting server names, keeps the members and copies the own
// member's microphone and camera bits into the client's send switches.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "Platform/user/AtlWindow.h"
#include "Tessel/meeting/MeetClient.h"

class MeetingMember : public ATL::CWindowImpl<MeetingMember, ATL::CWindow, ATL::CWinTraits<0x06CF0000, 0>>,
                      public MEET::CMeetClient {
 public:
  DECLARE_WND_CLASS_EX(L"TestMeetingMember", 0, COLOR_WINDOW + 1)

  explicit MeetingMember(const MeetConnectInfo& info);
  ~MeetingMember() override;

  HWND GetNotifyWindow() override { return m_hWnd; }

  bool Join();
  // As the window's destruction: the leave, the audio closed, then every link.
  void Leave();
  // The own member's media flags (ConfMember::kMicrophoneOn, kCameraOn), as a change notice sets them.
  void SetOwnState(int bits);

  // Members the join's answer named and those announced since, in order; user-interface thread.
  std::vector<int> MemberIds() const { return memberIds_; }
  bool Acked() const { return acked_; }
  int Changes() const { return changes_; }
  int NetErrors() const { return netErrors_; }

  BOOL ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD) override;

 private:
  void OnServerList(SmartData::IData* data);
  void AddMember(int userId);

  std::vector<int> memberIds_;
  bool acked_ = false;
  int changes_ = 0;
  int netErrors_ = 0;
};
