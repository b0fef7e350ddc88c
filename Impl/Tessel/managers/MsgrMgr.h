// The messenger manager: turns messenger events and directory replies into database rows and
// window events, raises the short notices of every window, sends the add-friend notices and opens
// the messenger's web and profile pages. Built on the first call of Instance, on the
// user-interface thread.
#pragma once

#include <boost/shared_ptr.hpp>

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Common/SysSection.h"
#include "Platform/kernel/CrtTime.h"
#include "Tessel/core/Manager.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/managers/HeardPresence.h"
#include "Tessel/net/msgr/MsgrData.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/net/engine/RefCounter.h"
#include "Tessel/net/root/RootMessagesItems.h"

namespace Netlib {
class TaskBase;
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
  // Every record of the table: presence as a store before the frames, the rest as a manager.
  void RegisterEvents(Core::EventRegistry& registry) override;
  // Start-up and shut-down empty the neighbour table; the reload fetches the own avatar. The
  // shut-down cancels the tasks still waiting and waits, at most kShutdownWaitMs and handling
  // what other threads send meanwhile, until no task holds the manager.
  void Startup() override;
  bool Reload() override;
  void Shutdown() override;
  static constexpr DWORD kShutdownWaitMs = 60000;

  // The background tasks; each returns the id the task's completion event carries. LoadAvatar
  // returns 0 and starts nothing without an avatar address template ([im] user_head).
  LONG LoadAvatar(int userId, int delaySeconds);
  LONG StartGetMessages2(int msgType, int firstId, int secondId, __time64_t time, int limit, HWND owner);
  LONG StartGetMessages(int msgType, int firstId, int secondId, __time64_t time, HWND owner);
  LONG StartReloadFriends(int delaySeconds);
  LONG StartReloadGroups(int delaySeconds);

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
  // The one-to-one chat window with the user of that account, opened or brought up with `owner`,
  // a user only the directory knows stored as a stranger first; null for an unknown user.
  HWND OpenChatByEmail(const wchar_t* email, HWND owner);
  // Asks to add the user of that account as a friend (RequestAddFriend), after a notice when there
  // is no such user or the user is a friend already. Always 0.
  int AddFriendByEmail(const wchar_t* email);
  // Asks the user of the row (as FindUser filled it) to become a friend, by the user's flags:
  // refused for oneself and for users nobody may add, through the request dialog when a request
  // must be accepted, at once otherwise. Always 0.
  int RequestAddFriend(const DB::tFriend& row);
  // Adds the user as a friend at the directory server, stores the row and opens the chat; the
  // user's id, 0 when no server answered or it refused.
  int funcMsgr_AddFriend(DB::tFriend& row);
  // The one-to-one chat window with that user, a user only the directory knows stored as a
  // stranger first; null for an unknown user.
  HWND OpenChatById(int userId, HWND owner);

  // Contact commands: the local rows change only when a server answered and accepted.
  int funcRoot_UpdateFriend(int friendId, const wchar_t* nickname, const wchar_t* category);
  void funcRoot_RemoveFriend(int friendId, bool flag);
  bool funcRoot_RenameFriendsCat(const wchar_t* oldName, const wchar_t* newName);
  bool funcRoot_UpdateFriendsCat(const wchar_t* category, const std::vector<int>& friendIds);
  int funcRoot_Sequence(const wchar_t* name, const wchar_t* secondName);
  // The registration dialog, then the new account at the directory server and a login with it.
  bool funcMsgr_NewUser();

  // Group commands: true when the directory server answered and did what was asked.
  bool funcRoot_AddGroupMember(int groupId, int userId);
  bool funcRoot_AddGroupMember(int groupId, const wchar_t* email);
  bool funcRoot_RemoveGroupMember(int groupId, int userId);
  // Joins the own user to the group at the directory server; true when a server answered.
  bool funcRoot_JoinGroup(int groupId);
  // Brings a group that is not stored yet, with its members, into the local database.
  void LoadGroup(int groupId);
  bool funcRoot_ModifyGroup(int groupId, const wchar_t* name, const wchar_t* description);
  bool funcRoot_ModifyGroupMember(int groupId, int userId, const wchar_t* showName, int groupRole, int settings);
  int funcRoot_NewGroup(short kind, int number2, const wchar_t* name, const wchar_t* description, int number1);
  // Leaves the group at the directory server, and only on its yes drops the group's local rows and
  // announces it; true then.
  bool funcRoot_QuitGroup(int groupId);

  // Messages kept for an offline user at the directory server: the reply's result byte, 0 when no
  // server answered.
  int StoreAddFriendMsg(int receiver);
  int StoreAddFriendAck(int receiver, bool accepted);
  int StoreAddFriendRequest(int receiver, const wchar_t* text, bool accept);
  int StoreChatMessage(int receiver, const wchar_t* text);
  int StoreGroupMessage(int groupId, const wchar_t* text);

  // The add-friend notices received.
  LRESULT OnMsgrData_AddFriend2(SmartData::IData* data, BOOL& handled);
  LRESULT OnAddFriendMessage(SmartData::IData* data, BOOL& handled);
  LRESULT OnAddFriendReqMessage(SmartData::IData* data, BOOL& handled);
  LRESULT OnAddFriendAckMessage(SmartData::IData* data, BOOL& handled);
  void OnMsgrData_AddFriendReq(int requester, const std::wstring& name, bool acceptsBack, const std::wstring& message);
  void OnMsgrData_AddFriendAck(int userId, const std::wstring& name, bool accepted);
  void OnMsgrData_AddFriend(int userId, const std::wstring& name);
  void OnMsgrData_RemoveFriend(int userId, const std::wstring& name);

  // Messenger events. Presence and membership go into the stored contacts and are announced;
  // messages, offers and requests go to their window, opened when needed.
  LRESULT OnMsgrData_Online(SmartData::IData* data, BOOL& handled);
  LRESULT OnMsgrData_Online2(SmartData::IData* data, BOOL& handled);
  LRESULT OnMsgrData_Offline(SmartData::IData* data, BOOL& handled);
  // The presence of that user heard this login and not ended by an offline notice; null for none.
  const HeardPresence* HeardPresenceOf(int user) const;
  LRESULT OnMsgrData_Multicast(SmartData::IData* data, BOOL& handled);
  LRESULT OnMsgrData_AddGroupMember(SmartData::IData* data, BOOL& handled);
  LRESULT OnMsgrData_RemoveGroupMember(SmartData::IData* data, BOOL& handled);
  LRESULT OnMsgrData_GroupInfoChange(SmartData::IData* data, BOOL& handled);
  // A message of a stored friend goes to its chat window; one of a sender the contacts do not
  // hold waits for the directory's look-up, which runs off this thread (MsgrMgrStrangers.cpp).
  LRESULT OnPeerMessage(SmartData::IData* data, BOOL& handled);
  // A stranger's look-up ended: the sender is stored as a stranger and its messages handed on.
  LRESULT OnUiData_StrangerFound(SmartData::IData* data, BOOL& handled);
  // Within this time of a stranger's window, another stranger gets no window of its own: its
  // messages are stored and it is listed among the recent contacts.
  static constexpr DWORD kStrangerWindowMs = 60000;
  // Bounds of what waits for look-ups: messages a stranger, and strangers at once.
  static constexpr size_t kStrangerMessages = 50;
  static constexpr size_t kStrangersWaiting = 200;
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
  LRESULT OnRootData_GetDepartmentsByUser(SmartData::IData* data, BOOL& handled);
  LRESULT OnRootData_GetDepartmentMembersByUser(SmartData::IData* data, BOOL& handled);
  LRESULT OnRootData_GetInfos(SmartData::IData* data, BOOL& handled);

  // Offers a file of at most 512 MiB to the user over a relay link: the file-transfer window is
  // opened and given the order. False, after a notice where the user can act on it, when the
  // peer is offline, the file empty or too large, or no relay or link id could be had.
  bool funcMsgr_SendFile(int peerId, const wchar_t* path);
  // Lets the user compose an information message ("dlgpostmsg.htm") and sends it to the listed
  // friends that are online, or, without a list, to every online user of the organisation
  // through the messenger server.
  void PostInfoMessageTo(HWND owner, const std::vector<int>& friendIds);
  void PostInfoMessage(HWND owner);

 private:
  MsgrMgr() = default;
  ~MsgrMgr() override = default;

  static NoticeSender Self();
  // Whether a friend notice from that user may add the user: the own request to the user is
  // pending (it is taken), or the own settings let anyone add the own user at once.
  bool MayAddBack(int userId);
  HWND OpenChat(DB::tFriend& row, HWND owner);
  // The user as the directory knows it: the id (above 0), -2 when it answered no or not at all.
  static int FetchDirectoryUser(DB::tFriend& row);
  void WaitForStranger(int sender, const MSGR::MsgrData& message);
  // Stored, counted unread and announced as a new message, for a stranger shown no window.
  void KeepStrangerMessage(const DB::tFriend& stranger, const MSGR::MsgrData& message);
  int StoreMessage(int kind, int receiver, const std::wstring& body);
  // Sends the notice of that kind; shows the own side's text with the target's name when the
  // notice is one the user made ("msg", "del") and it was sent.
  void SendNotice(int target, const AddFriendNotice& notice, const wchar_t* sentTextKey, const wchar_t* targetName);

  // Remembers a started task so that the shut-down can cancel it while it waits.
  LONG Track(Netlib::TaskBase* task, int delaySeconds);
  void CancelTasks();
  void ClearNeighbors(const wchar_t* method);

  CSysSection tasksLock_;
  std::vector<LONG> tasks_;

  std::map<int, DWORD> multicastAnswered_;  // LAN peer -> tick of the last answer
  std::map<int, HeardPresence> heard_;
  // Users the own user asked to become friends, whose answer has not come yet.
  std::set<int> pendingRequests_;

  // Senders being looked up, with their messages, and what the look-up found; shared with the
  // look-up tasks under the lock.
  struct Stranger {
    std::vector<boost::shared_ptr<MSGR::MsgrData>> messages;
    DB::tFriend row;
    int found = 0;
  };
  std::mutex strangersLock_;
  std::map<int, Stranger> strangers_;
  DWORD lastStrangerWindow_ = 0;
  bool strangerWindowShown_ = false;
};
