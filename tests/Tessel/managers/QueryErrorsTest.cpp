// No database error leaves a query: each logs it under its own name and returns its failure
// value, and a write that fails half-way keeps nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "QueriesFixture.h"
#include "Tessel/db/tAutoText.h"
#include "Tessel/db/tDepartment.h"
#include "Tessel/db/tEntry.h"
#include "Tessel/db/tGroup.h"
#include "Tessel/db/tInfo.h"
#include "Tessel/db/tMessage.h"
#include "Tessel/db/tQuickText.h"

namespace {

using CommonMgrQueryErrors = QueriesFixture;

TEST_F(CommonMgrQueryErrors, EveryQueryWithoutADatabaseLogsUnderItsNameAndFails) {
  ASSERT_TRUE(log_.Loaded());
  LocalDB::Instance().Shutdown();
  CommonMgr& m = Mgr();
  DB::tFriend probe;
  probe.friend_id = 3;
  const struct {
    const wchar_t* name;
    std::function<bool()> failed;  // true when the query returned its failure value
  } cases[] = {
      {L"CommonMgr::funcDB_GetEntrysByType()", [&] { return m.funcDB_GetEntrysByType(L"MSGR").empty(); }},
      {L"CommonMgr::funcDB_FindEntryBySvr()", [&] { return m.funcDB_FindEntryBySvr(1, nullptr).empty(); }},
      {L"CommonMgr::funcDB_FindFriend()", [&] { return !m.funcDB_FindFriend(probe, 0); }},
      {L"CommonMgr::funcDB_AppendFriend()", [&] { return m.funcDB_AppendFriend(Friend(3, L"x")) == 3; }},
      {L"CommonMgr::funcDB_ActiveFriend()", [&] { m.funcDB_ActiveFriend(3); return true; }},
      {L"CommonMgr::funcDB_GetFriendsMap()", [&] { return m.funcDB_GetFriendsMap().empty(); }},
      {L"CommonMgr::funcDB_GetFriendsVector()", [&] { return m.funcDB_GetFriendsVector().empty(); }},
      {L"CommonMgr::funcDB_GetRecentFriends()", [&] { return m.funcDB_GetRecentFriends().empty(); }},
      {L"CommonMgr::funcDB_GetCatas()", [&] { return m.funcDB_GetCatas().empty(); }},
      {L"CommonMgr::funcDB_GetGroups()", [&] { return m.funcDB_GetGroups().empty(); }},
      {L"CommonMgr::funcDB_GetGroupMembers()", [&] { return m.funcDB_GetGroupMembers(1).empty(); }},
      {L"CommonMgr::funcDB_GetGroupMemberVector()", [&] { return m.funcDB_GetGroupMemberVector(0).empty(); }},
      {L"CommonMgr::funcDB_GetGroupMembersByUser()", [&] { return m.funcDB_GetGroupMembersByUser(1).empty(); }},
      {L"CommonMgr::funcDB_GetDepartments()", [&] { return m.funcDB_GetDepartments(0).empty(); }},
      {L"CommonMgr::funcDB_GetDepartmentMembers()", [&] { return m.funcDB_GetDepartmentMembers(1).empty(); }},
      {L"CommonMgr::funcDB_GetDepartmentMembersByUser()",
       [&] { return m.funcDB_GetDepartmentMembersByUser(1).empty(); }},
      {L"CommonMgr::funcDB_SaveMessage()",
       [&] {
         return m.funcDB_SaveMessage(1, 3, 1, L"", 2, L"", 0, L"<text id=\"e\"><![CDATA[x]]></text>", true)
                    .peer_id == 0;
       }},
      {L"CommonMgr::funcDB_UpdateMessage", [&] { m.funcDB_UpdateMessage(1, 3); return true; }},
      {L"CommonMgr::funcDB_GetMessages()", [&] { return m.funcDB_GetMessages(1, 3).empty(); }},
      {L"CommonMgr::funcDB_GetLastMessage()", [&] { return m.funcDB_GetLastMessage(0).msg_id.empty(); }},
      {L"CommonMgr::funcDB_DeleteMessages()", [&] { m.funcDB_DeleteMessages(1, 3); return true; }},
      {L"CommonMgr::funcDB_AppendInfo()",
       [&] { return !m.funcDB_AppendInfo(L"u", 1, 2, 3, L"", L"", L"", 0, 0); }},
      {L"CommonMgr::funcDB_GetInfo()", [&] { return m.funcDB_GetInfo(1, false).empty(); }},
      {L"CommonMgr::funcDB_AppendNeighbor()", [&] { m.funcDB_AppendNeighbor(1, 2); return true; }},
      {L"CommonMgr::funcDB_GetNeighbor()", [&] { return m.funcDB_GetNeighbor(1) == 0; }},
      {L"CommonMgr::funcDB_GetQuickTexts()", [&] { return m.funcDB_GetQuickTexts().empty(); }},
      {L"CommonMgr::funcDB_GetAutoTexts()", [&] { return m.funcDB_GetAutoTexts(false).empty(); }},
      {L"CommonMgr::funcDB_AddFileHistory()", [&] { m.funcDB_AddFileHistory(L"/a", 1); return true; }},
  };
  for (const auto& c : cases) {
    log_.Clear();
    EXPECT_TRUE(c.failed()) << c.name;
    const auto records = log_.Find(c.name, L"Error ");
    ASSERT_EQ(1u, records.size()) << c.name;
    EXPECT_EQ(1, records[0].level) << c.name;
  }
}

TEST_F(CommonMgrQueryErrors, WriteThatFailsHalfWayKeepsNothing) {
  Mgr().funcDB_SaveMessage(7, 4, 1, L"", 2, L"", 1000, L"<text id=\"g\"><![CDATA[x]]></text>", false);
  Exec("drop table tGroup");
  Mgr().funcDB_UpdateMessage(7, 4);  // the messages are marked, then the group counter fails
  EXPECT_EQ(1u, log_.Find(L"CommonMgr::funcDB_UpdateMessage", L"Error ").size());
  EXPECT_EQ(0, Scalar("select count(*) from tMessage where is_read = 'T'"));
}

}  // namespace
