// The messenger manager: turns messenger events and directory replies into database rows and
// window events, raises the short notices of every window, sends the add-friend notices and opens
// the messenger's web and profile pages. Built on the first call of Instance, on the
// user-interface thread.
#pragma once

#include <string>
#include <vector>

#include "Tessel/managers/Manager.h"
#include "Tessel/net/MsgrData.h"
#include "Tessel/net/MsgrMessages.h"
#include "Tessel/net/RefCounter.h"

namespace DB {
class tFriend;
}

class MsgrMgr : public Manager, public Netlib::RefCounter {
 public:
  typedef MSGR::AddFriend2T<MSGR::MsgrData> AddFriendNotice;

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
  // Sends the notice of that kind; shows the own side's text with the target's name when the
  // notice is one the user made ("msg", "del") and it was sent.
  void SendNotice(int target, const AddFriendNotice& notice, const wchar_t* sentTextKey, const wchar_t* targetName);
};
