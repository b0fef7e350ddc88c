// The messenger manager: turns messenger events and directory replies into database rows and
// window events, raises the short notices of every window, sends the add-friend notices and opens
// the messenger's web and profile pages. Built on the first call of Instance, on the
// user-interface thread.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Tessel/managers/Manager.h"
#include "Tessel/net/MsgrData.h"
#include "Tessel/net/MsgrMessages.h"
#include "Tessel/net/RefCounter.h"
#include "Tessel/net/RootMessagesItems.h"

namespace DB {
class tFriend;
}

class MsgrMgr : public Manager, public Netlib::RefCounter {
 public:
  typedef MSGR::AddFriend2T<MSGR::MsgrData> AddFriendNotice;

  typedef ROOT::MessageT<SmartData::IData> HistoryRecord;

  // Kinds of add-friend notice, also the message type under which a notice is stored.
  enum AddFriendKind { kAddFriendRequest = 5, kAddFriendAck = 6, kAddFriendMsg = 7, kAddFriendDel = 8 };

  // Who a notice comes from: the full name the directory server gave and the account logged in with.
  struct NoticeSender {
    std::wstring fullName;
    std::wstring account;
  };

  static MsgrMgr* Instance();

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  const wchar_t* GetName() const override { return L"MsgrMgr"; }
  void Startup() override {}
  bool Reload() override { return true; }
  void Shutdown() override {}

  // A pop-up with the text for that many seconds (0 or less: until closed), and the alert sound.
  void ShowNotify(const std::wstring& text, int seconds);

  // The add-friend XML text from the logged-in user: an AddFriend element with a new id, the
  // sender, the type, the accept value when given and the message as CDATA when given.
  static std::wstring MakeAddFriendXml(const wchar_t* type, const wchar_t* message, const wchar_t* accept);
  static std::wstring MakeAddFriendXml(const NoticeSender& sender, const std::wstring& id, const wchar_t* type,
                                       const wchar_t* message, const wchar_t* accept);
  // The notice as the senders hand it to the core. The request carries `requestText` and
  // `accept`; the answer carries `accept` as accepted or refused; "msg" and "del" take neither.
  static AddFriendNotice MakeAddFriendNotice(const NoticeSender& sender, int kind, bool accept,
                                             const wchar_t* requestText);

  void SendAddFriendRequest(int target, const wchar_t* unused, bool accept, const wchar_t* requestText);
  void SendAddFriendAck(int target, int unused, bool accepted);
  void SendAddFriendMsg(int target, const wchar_t* targetName);
  void SendAddFriendDel(int target, const wchar_t* targetName);

  void ShowNews(const std::wstring& url);
  void ShowSearch();
  HWND ShowUserProfile(int userId);
  void ShowMyInfo();

  // Looks the user up by friend_id when set, else by email: 0 for a stored friend (the row as
  // stored), the user id when only the directory server knows the user (the row filled from its
  // record), -1 when the row names nobody or no server answered, -2 when there is no such user.
  int FindUser(DB::tFriend& row);
  // The one-to-one chat window with the user of that account, opened or brought up with `owner`;
  // null for an unknown user.
  HWND OpenChatByEmail(const wchar_t* email, HWND owner);
  // Asks to add the user of that account as a friend: the user's id, or 0 after a notice that
  // there is no such user or that the user is a friend already.
  int AddFriendByEmail(const wchar_t* email);
  // Joins the own user to the group at the directory server; true when a server answered.
  bool funcRoot_JoinGroup(int groupId);

  // Messenger events. Presence and membership go into the stored contacts and are announced;
  // messages, offers and requests go to their window, opened when needed.
  LRESULT OnMsgrData_Online(SmartData::IData* data, BOOL& handled);
  LRESULT OnMsgrData_Online2(SmartData::IData* data, BOOL& handled);
  LRESULT OnMsgrData_Offline(SmartData::IData* data, BOOL& handled);
  LRESULT OnMsgrData_Multicast(SmartData::IData* data, BOOL& handled);
  LRESULT OnMsgrData_AddGroupMember(SmartData::IData* data, BOOL& handled);
  LRESULT OnMsgrData_RemoveGroupMember(SmartData::IData* data, BOOL& handled);
  LRESULT OnMsgrData_GroupInfoChange(SmartData::IData* data, BOOL& handled);
  LRESULT OnPeerMessage(SmartData::IData* data, BOOL& handled);
  LRESULT OnMsgrData_GroupMessage(SmartData::IData* data, BOOL& handled);
  LRESULT OnMsgrData_FileTransReq(SmartData::IData* data, BOOL& handled);
  LRESULT OnMsgrData_InviteReq2(SmartData::IData* data, BOOL& handled);
  LRESULT OnMsgrData_InfoMessage(SmartData::IData* data, BOOL& handled);
  // System and notify messages: consumed, nothing more.
  LRESULT OnMsgrData_Ignored(SmartData::IData* data, BOOL& handled);
  // Stores the one-to-one and group messages of a fetched history once each (all or none), then
  // hands every record, newest first, to the open window of its conversation.
  void OnGetMessages(const std::vector<HistoryRecord>& records);

  // Directory replies into the local database, each reply whole or not at all.
  LRESULT OnRootData_GetFriends(SmartData::IData* data, BOOL& handled);
  LRESULT OnRootData_GetFriendMessagesCount(SmartData::IData* data, BOOL& handled);
  LRESULT OnRootData_GetGroupMessagesCount(SmartData::IData* data, BOOL& handled);
  LRESULT OnRootData_GetGroupsByUser(SmartData::IData* data, BOOL& handled);
  LRESULT OnRootData_GetGroupMembersByUser(SmartData::IData* data, BOOL& handled);
  LRESULT OnRootData_GetGroup(SmartData::IData* data, BOOL& handled);
  LRESULT OnRootData_GetGroupMembers(SmartData::IData* data, BOOL& handled);
  LRESULT OnRootData_GetMessages(SmartData::IData* data, BOOL& handled);
  LRESULT OnRootData_GetMessages2(SmartData::IData* data, BOOL& handled);

 private:
  MsgrMgr() = default;
  ~MsgrMgr() override = default;

  static NoticeSender Self();
  // Sends the notice of that kind; shows the own side's text with the target's name when the
  // notice is one the user made ("msg", "del") and it was sent.
  void SendNotice(int target, const AddFriendNotice& notice, const wchar_t* sentTextKey, const wchar_t* targetName);

  std::map<int, DWORD> multicastAnswered_;  // LAN peer -> tick of the last answer
};
