// Notices, neighbours, canned texts and file history on a real embedded database.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "QueriesFixture.h"
#include "Tessel/db/tAutoText.h"
#include "Tessel/db/tFileHistory.h"
#include "Tessel/db/tInfo.h"
#include "Tessel/db/tQuickText.h"

namespace {

using SmallQueries = QueriesFixture;

TEST_F(SmallQueries, NewNoticeIsAddedWithAnEmptySenderName) {
  EXPECT_TRUE(Mgr().funcDB_AppendInfo(L"uuid-1", 44, 2, 6, L"Title", L"Body", L"http://n", 1000, 2000));
  const std::vector<DB::tInfo> unread = Mgr().funcDB_GetInfo(6, false);
  ASSERT_EQ(1u, unread.size());
  const DB::tInfo& n = unread[0];
  EXPECT_EQ(44, n.info_id);
  EXPECT_EQ(44, n.from_id);
  EXPECT_EQ(2, n.to_id);
  EXPECT_EQ(L"", n.from_name);
  EXPECT_EQ(L"Title", n.info_title);
  EXPECT_EQ(L"Body", n.context);
  EXPECT_EQ(L"http://n", n.url);
  EXPECT_EQ(1000, n.create_time);
  EXPECT_EQ(2000, n.info_time);
  EXPECT_EQ(0, n.flag);
  EXPECT_TRUE(Mgr().funcDB_GetInfo(6, true).empty());
  EXPECT_TRUE(Mgr().funcDB_GetInfo(7, false).empty());
}

TEST_F(SmallQueries, ResentNoticeIsMarkedUnreadAgainWithItsFirstTexts) {
  ASSERT_TRUE(Mgr().funcDB_AppendInfo(L"uuid-2", 1, 2, 6, L"First", L"first body", L"", 1000, 2000));
  Exec("update tInfo set read = 'T', flag = 5");
  ASSERT_EQ(1u, Mgr().funcDB_GetInfo(6, true).size());

  EXPECT_FALSE(Mgr().funcDB_AppendInfo(L"uuid-2", 1, 2, 6, L"Second", L"second body", L"", 3000, 4000));
  EXPECT_EQ(1, Scalar("select count(*) from tInfo"));
  const std::vector<DB::tInfo> unread = Mgr().funcDB_GetInfo(6, false);
  ASSERT_EQ(1u, unread.size());
  EXPECT_EQ(L"First", unread[0].info_title);
  EXPECT_EQ(L"first body", unread[0].context);
  EXPECT_EQ(0, unread[0].flag);
}

TEST_F(SmallQueries, NeighbourAddressIsKeptPerUser) {
  EXPECT_EQ(0, Mgr().funcDB_GetNeighbor(5));
  Mgr().funcDB_AppendNeighbor(5, 0x0100007F);
  Mgr().funcDB_AppendNeighbor(6, 0x0200007F);
  EXPECT_EQ(0x0100007F, Mgr().funcDB_GetNeighbor(5));
  Mgr().funcDB_AppendNeighbor(5, 0x0300007F);
  EXPECT_EQ(0x0300007F, Mgr().funcDB_GetNeighbor(5));
  EXPECT_EQ(0x0200007F, Mgr().funcDB_GetNeighbor(6));
  EXPECT_EQ(2, Scalar("select count(*) from tNeighbor"));
}

TEST_F(SmallQueries, CannedTextsComeOrderedAndAutoRepliesBySelection) {
  for (const wchar_t* text : {L"see you", L"busy", L"on my way"}) {
    DB::tQuickText q;
    q.quick_text = text;
    Store(q);
  }
  std::vector<std::wstring> quick;
  for (const DB::tQuickText& q : Mgr().funcDB_GetQuickTexts()) quick.push_back(q.quick_text);
  EXPECT_EQ((std::vector<std::wstring>{L"busy", L"on my way", L"see you"}), quick);

  const struct {
    const wchar_t* text;
    bool selected;
  } autos[] = {{L"zzz", true}, {L"away", false}, {L"lunch", true}};
  for (const auto& a : autos) {
    DB::tAutoText t;
    t.auto_text = a.text;
    t.selected = a.selected;
    Store(t);
  }
  const auto texts = [](const std::vector<DB::tAutoText>& rows) {
    std::vector<std::wstring> list;
    for (const DB::tAutoText& t : rows) list.push_back(t.auto_text);
    return list;
  };
  EXPECT_EQ((std::vector<std::wstring>{L"away", L"lunch", L"zzz"}), texts(Mgr().funcDB_GetAutoTexts(false)));
  EXPECT_EQ((std::vector<std::wstring>{L"lunch", L"zzz"}), texts(Mgr().funcDB_GetAutoTexts(true)));
}

TEST_F(SmallQueries, FileHistoryKeepsOneRowPerPathAndTypeWithTheNewestTime) {
  Exec("insert into tFileHistory(file_path, file_name, file_time, file_type) "
       "values('/home/u/report.doc', 'old', '2001-01-01 00:00:00', 1)");
  const __time64_t before = std::time(nullptr);
  Mgr().funcDB_AddFileHistory(L"/home/u/report.doc", 1);
  Mgr().funcDB_AddFileHistory(L"C:\\Files\\photo.jpg", 2);
  Mgr().funcDB_AddFileHistory(L"plain.txt", 2);
  EXPECT_EQ(3, Scalar("select count(*) from tFileHistory"));

  const struct {
    const wchar_t* path;
    int type;
    const wchar_t* name;
  } cases[] = {{L"/home/u/report.doc", 1, L"report.doc"}, {L"C:\\Files\\photo.jpg", 2, L"photo.jpg"},
               {L"plain.txt", 2, L"plain.txt"}};
  for (const auto& c : cases) {
    DB::tFileHistory row;
    row.file_path = c.path;
    row.file_type = c.type;
    ASSERT_TRUE(LocalDB::Instance().Find(row)) << row.file_name;
    EXPECT_EQ(c.name, row.file_name);
    EXPECT_GE(row.file_time, before);
    EXPECT_LE(row.file_time, std::time(nullptr));
  }
}

}  // namespace
