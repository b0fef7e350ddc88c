// The messenger manager: turns messenger events and directory replies into database rows and
// window events. Built on the first call of Instance.
#pragma once

#include "Tessel/managers/Manager.h"

namespace DB {
class tFriend;
}

class MsgrMgr : public Manager {
 public:
  static MsgrMgr* Instance();

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  const wchar_t* GetName() const override { return L"MsgrMgr"; }
  void Startup() override {}
  bool Reload() override { return true; }
  void Shutdown() override {}

  // Looks the user up by friend_id when set, else by email: 0 for a stored friend (the row as
  // stored), the user id when only the directory server knows the user (the row filled from its
  // record), -1 when the row names nobody or no server answered, -2 when there is no such user.
  int FindUser(DB::tFriend& row);
  // The one-to-one chat window with the user of that account, opened or brought up with `owner`;
  // null for an unknown user.
  HWND OpenChatByEmail(const wchar_t* email, HWND owner);
  // Asks to add the user of that account as a friend: FindUser's result.
  int AddFriendByEmail(const wchar_t* email);
  // Joins the own user to the group at the directory server; true when a server answered.
  bool funcRoot_JoinGroup(int groupId);

 private:
  MsgrMgr() = default;
};
