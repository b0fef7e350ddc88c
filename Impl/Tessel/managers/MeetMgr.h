// The meeting manager: opens and creates meetings and runs the meeting tasks. Built on the first
// call of Instance.
#pragma once

#include "Tessel/managers/Manager.h"

class MeetMgr : public Manager {
 public:
  static MeetMgr* Instance();

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  const wchar_t* GetName() const override { return L"MeetMgr"; }
  void Startup() override {}
  bool Reload() override { return true; }
  void Shutdown() override {}

  // Opens the meeting window for that meeting; one meeting window at a time, so a join while one
  // is open only tells the user so.
  void JoinMeeting(int meetingId);

 private:
  MeetMgr() = default;
};
