// The common manager: the module that stores the server entries of the user's domain and owns the
// queries of the local database (funcDB_*). Every query runs in a transaction of its own on its
// caller's thread; a database error never leaves a query: it is logged under the query's name
// and the query returns what it holds (the rows read so far, the row as filled so far, or its
// failure value). Callers include the row headers of the rows they use.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Platform/kernel/CrtTime.h"
#include "Platform/kernel/WinTypes.h"
#include "Tessel/core/Manager.h"

namespace ROOT {
class RootData;
template <class Base>
class GetSvrEntrysT;
}  // namespace ROOT

namespace DB {
class tAutoText;
class tDepartment;
class tDepartmentMember;
class tEntry;
class tFriend;
class tGroup;
class tGroupMember;
class tInfo;
class tMessage;
class tQuickText;
}  // namespace DB

class CommonMgr : public Manager {
 public:
  static CommonMgr* Instance();

  void RegisterEvents(Core::EventRegistry& registry) override;

  // Takes the directory's server-entry reply (7410) of map 0; everything else is left to the
  // other modules.
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  const wchar_t* GetName() const override { return L"CommonMgr"; }
  // Nothing to start or stop: the core opens the database before the modules start and closes it
  // after they stopped.
  void Startup() override {}
  // Asks the directory for the server entries of the user's domain and queues the reply for the
  // user-interface thread, where this module stores it; false when no directory server answered.
  bool Reload() override;
  void Shutdown() override {}

  // Replaces the stored server entries by those of the reply that have a usable address; a reply
  // that cannot be stored whole leaves the entries as they were. Always 0.
  LRESULT OnRootData_GetSvrEntrys(const ROOT::GetSvrEntrysT<ROOT::RootData>& reply);

  // Server entries. By type: exact case, ascending server id. By server: of any type when
  // `type` is null.
  std::vector<DB::tEntry> funcDB_GetEntrysByType(const wchar_t* type);
  std::vector<DB::tEntry> funcDB_FindEntryBySvr(int serverId, const wchar_t* type);

  // Contacts. FindFriend looks among the valid friends by the first key the row has set, then
  // among the department and then the group memberships of its friend id (the one of `scopeId`
  // when there is one, else the first); true and the row filled when the user is known.
  BOOL funcDB_FindFriend(DB::tFriend& row, int scopeId);
  // Stores the friend (updating a stored row of its id, valid or not) and returns its id.
  int funcDB_AppendFriend(const DB::tFriend& row);
  // The stored picture file of a contact (its tFriendPhoto path) when that file is there and not
  // empty; empty otherwise, also before a login.
  std::wstring funcDB_GetPhotoFile(int friendId);
  // Marks a valid friend as active now, for the recent contacts.
  void funcDB_ActiveFriend(int friendId);
  std::map<int, DB::tFriend> funcDB_GetFriendsMap();
  std::vector<DB::tFriend> funcDB_GetFriendsVector();
  // The valid friends active within the last kRecentSeconds (seven days) or later.
  std::map<int, DB::tFriend> funcDB_GetRecentFriends();
  static constexpr __time64_t kRecentSeconds = 7 * 24 * 3600;
  // The categories of the valid friends; the unnamed one as the language's default name.
  std::vector<std::wstring> funcDB_GetCatas();

  // Groups and departments. A group or department id of 0 or below lists every one; the maps
  // keep the first row read for a user.
  std::map<int, DB::tGroup> funcDB_GetGroups();
  std::map<int, DB::tGroupMember> funcDB_GetGroupMembers(int groupId);
  std::vector<DB::tGroupMember> funcDB_GetGroupMemberVector(int groupId);
  std::vector<DB::tGroupMember> funcDB_GetGroupMembersByUser(int userId);
  std::vector<DB::tDepartment> funcDB_GetDepartments(int parentId);
  std::vector<DB::tDepartmentMember> funcDB_GetDepartmentMembers(int departmentId);
  std::vector<DB::tDepartmentMember> funcDB_GetDepartmentMembersByUser(int userId);

  // Messages of a conversation (peer, type: 3 one-to-one, 4 group). SaveMessage stores a chat
  // body once under its message id (a second save only sets the read flag) and returns the row
  // as stored; a body without an id is stored under a new one; a body the chat reader refuses
  // stores nothing (empty msg_id). Time 0 is now.
  DB::tMessage funcDB_SaveMessage(int peerId, int msgType, int fromId, const std::wstring& fromName, int toId,
                                  const std::wstring& toName, __time64_t time, const std::wstring& text,
                                  bool read);
  // Marks the conversation read and clears its unread counter.
  void funcDB_UpdateMessage(int peerId, int msgType);
  // Oldest first.
  std::vector<DB::tMessage> funcDB_GetMessages(int peerId, int msgType);
  // The newest message of the peer, of every peer for 0 or below; empty texts when none.
  DB::tMessage funcDB_GetLastMessage(int peerId);
  void funcDB_DeleteMessages(int peerId, int msgType);

  // Notices: true when the notice is new; a notice stored before becomes unread again.
  bool funcDB_AppendInfo(const std::wstring& uuid, int id, int toId, int infoType, const std::wstring& title,
                         const std::wstring& text, const std::wstring& url, __time64_t createTime,
                         __time64_t infoTime);
  std::vector<DB::tInfo> funcDB_GetInfo(int infoType, bool read);
  // Users seen on the local network, with their address there (0 when never seen).
  void funcDB_AppendNeighbor(int userId, int innerIp);
  int funcDB_GetNeighbor(int userId);
  // Canned texts, ordered by text.
  std::vector<DB::tQuickText> funcDB_GetQuickTexts();
  std::vector<DB::tAutoText> funcDB_GetAutoTexts(bool selectedOnly);
  // Records a handled file, renewing its time when the path and type are known.
  void funcDB_AddFileHistory(const std::wstring& path, int fileType);

 private:
  CommonMgr() = default;
};
