// The rows of what happened (messages, meetings, notices, file history) on a real embedded
// database: where each member is stored and which rows each operation reaches.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "RowsFixture.h"
#include "Tessel/db/tFileHistory.h"
#include "Tessel/db/tInfo.h"
#include "Tessel/db/tMeeting.h"
#include "Tessel/db/tMessage.h"

namespace {

using HistoryRows = RowsFixture;

const __time64_t kTime = 1717236000;  // 2024-06-01 10:00:00 UTC

DB::tMessage MakeMessage(const std::wstring& id, int32_t peer, int32_t kind) {
  DB::tMessage m;
  m.msg_id = id;
  m.msg_tp = kind;
  m.peer_id = peer;
  m.from_id = 11;
  m.to_id = 12;
  m.from_name = L"from";
  m.to_name = L"to";
  m.msg_time = kTime;
  m.context = L"<msg>\u4F60\u597D</msg>";
  m.is_read = false;
  return m;
}

auto Tie(const DB::tMessage& m) {
  return std::tie(m.msg_id, m.msg_tp, m.peer_id, m.from_id, m.to_id, m.from_name, m.to_name, m.msg_time, m.context,
                  m.is_read);
}

TEST_F(HistoryRows, MessageColumnsAreStoredByNameAndUpdatedAroundTheKey) {
  DB::tMessage m = MakeMessage(L"id-1", 7, 2);
  LocalDB::Instance().Insert(m);
  ExpectColumns("tMessage", {{"msg_id", "id-1"}, {"msg_tp", "2"}, {"peer_id", "7"}, {"from_id", "11"},
                             {"to_id", "12"}, {"from_name", "from"}, {"to_name", "to"},
                             {"msg_time", WallClock(kTime)}, {"context", "<msg>\xE4\xBD\xA0\xE5\xA5\xBD</msg>"},
                             {"is_read", "F"}});
  DB::tMessage changed = MakeMessage(L"id-1", 8, 3);
  changed.from_name = L"other";
  changed.msg_time = kTime + 60;
  changed.is_read = true;
  LocalDB::Instance().Update(changed);
  DB::tMessage back;
  back.msg_id = L"id-1";
  ASSERT_TRUE(LocalDB::Instance().Find(back));
  EXPECT_EQ(Tie(changed), Tie(back));
}

TEST_F(HistoryRows, AMessageInsertedTwiceIsStoredOnceAndTheRowTakesTheStoredValues) {
  DB::tMessage m = MakeMessage(L"dup", 7, 1);
  m.is_read = true;
  LocalDB::Instance().Insert(m);
  DB::tMessage again = MakeMessage(L"dup", 7, 1);
  again.context = L"resent body";
  LocalDB::Instance().Insert(again);  // no error
  EXPECT_EQ(1, Scalar("select count(*) from tMessage"));
  EXPECT_TRUE(again.is_read);
  EXPECT_EQ(m.context, again.context);

  // The same on one statement of a caller's own transaction, which goes on to store the rows
  // after it, as a history does.
  InTransaction([&](IBPP::Statement& st) {
    DB::tMessage third = MakeMessage(L"dup", 9, 9);
    third.Insert(st);
    EXPECT_EQ(7, third.peer_id);
    DB::tMessage next = MakeMessage(L"after-dup", 9, 9);
    next.Insert(st);
  });
  EXPECT_EQ(2, Scalar("select count(*) from tMessage"));
  EXPECT_EQ(9, Scalar("select peer_id from tMessage where msg_id = 'after-dup'"));
}

TEST_F(HistoryRows, DeletingAMessageDeletesItsConversationAndNoOther) {
  const struct {
    const wchar_t* id;
    int32_t peer, kind;
  } stored[] = {{L"a1", 7, 1}, {L"a2", 7, 1}, {L"a3", 7, 1}, {L"b1", 7, 2}, {L"c1", 8, 1}};
  for (const auto& s : stored) {
    DB::tMessage m = MakeMessage(s.id, s.peer, s.kind);
    LocalDB::Instance().Insert(m);
  }
  DB::tMessage one = MakeMessage(L"a2", 7, 1);
  LocalDB::Instance().Delete(one);
  EXPECT_EQ(0, Scalar("select count(*) from tMessage where peer_id = 7 and msg_tp = 1"));
  EXPECT_EQ(1, Scalar("select count(*) from tMessage where msg_id = 'b1'"));
  EXPECT_EQ(1, Scalar("select count(*) from tMessage where msg_id = 'c1'"));
  EXPECT_EQ(2, Scalar("select count(*) from tMessage"));
}

TEST_F(HistoryRows, MeetingsRoundTripAndAreUpdatedAndDeletedByTheirId) {
  DB::tMeeting meeting;
  meeting.meet_id = 4711;
  meeting.meet_name = L"Physics \u7269\u7406";
  meeting.join_time = kTime;
  meeting.duration = 3600;
  LocalDB::Instance().Insert(meeting);
  DB::tMeeting other;
  other.meet_id = 4712;
  LocalDB::Instance().Insert(other);
  ExpectColumns("tMeeting where meet_id = 4711",
                {{"meet_id", "4711"}, {"meet_name", "Physics \xE7\x89\xA9\xE7\x90\x86"},
                 {"join_time", WallClock(kTime)}, {"duration", "3600"}});
  meeting.meet_name = L"Chemistry";
  meeting.join_time = kTime + 7200;
  meeting.duration = 60;
  LocalDB::Instance().Update(meeting);
  DB::tMeeting back;
  back.meet_id = 4711;
  ASSERT_TRUE(LocalDB::Instance().Find(back));
  EXPECT_EQ(std::tie(meeting.meet_id, meeting.meet_name, meeting.join_time, meeting.duration),
            std::tie(back.meet_id, back.meet_name, back.join_time, back.duration));
  LocalDB::Instance().Delete(meeting);
  EXPECT_FALSE(LocalDB::Instance().Find(back));
  EXPECT_EQ(1, Scalar("select count(*) from tMeeting"));
}

DB::tInfo MakeInfo(const std::wstring& uuid, int32_t kind) {
  DB::tInfo info;
  info.info_id = 1;
  info.info_uuid = uuid;
  info.from_id = 3;
  info.to_id = 4;
  info.info_tp = kind;
  info.from_name = L"server";
  info.create_time = kTime;
  info.info_time = kTime + 3600;
  info.info_title = L"title";
  info.context = L"body";
  info.url = L"http://127.0.0.1/n";
  info.read = false;
  info.flag = 0;
  return info;
}

TEST_F(HistoryRows, NoticeColumnsAreStoredByName) {
  DB::tInfo info = MakeInfo(L"u-1", 5);
  LocalDB::Instance().Insert(info);
  ExpectColumns("tInfo", {{"info_id", "1"}, {"info_uuid", "u-1"}, {"from_id", "3"}, {"to_id", "4"},
                          {"info_tp", "5"}, {"from_name", "server"}, {"info_title", "title"}, {"context", "body"},
                          {"url", "http://127.0.0.1/n"}, {"read", "F"}, {"flag", "0"},
                          {"create_time", WallClock(kTime)}, {"info_time", WallClock(kTime + 3600)}});
  DB::tInfo back;
  back.info_uuid = L"u-1";
  ASSERT_TRUE(LocalDB::Instance().Find(back));
  const auto tie = [](const DB::tInfo& r) {
    return std::tie(r.info_id, r.info_uuid, r.from_id, r.to_id, r.info_tp, r.from_name, r.create_time, r.info_time,
                    r.info_title, r.context, r.url, r.read, r.flag);
  };
  EXPECT_EQ(tie(info), tie(back));
  LocalDB::Instance().Delete(back);
  EXPECT_EQ(0, Scalar("select count(*) from tInfo"));
}

TEST_F(HistoryRows, NoticeUpdateTouchesOnlyReadAndFlagOfTheNoticeOfThatKindAndUuid) {
  for (auto [uuid, kind] : {std::pair{L"u-1", 5}, {L"u-1", 6}, {L"u-2", 5}}) {
    DB::tInfo info = MakeInfo(uuid, kind);
    LocalDB::Instance().Insert(info);
  }
  DB::tInfo change = MakeInfo(L"u-1", 5);
  change.read = true;
  change.flag = 9;
  change.info_title = L"changed title";
  change.context = L"changed body";
  change.info_time = kTime + 99999;
  LocalDB::Instance().Update(change);

  const struct {
    const char* where;
    const char* read;
    const char* flag;
  } cases[] = {{"info_uuid = 'u-1' and info_tp = 5", "T", "9"},
               {"info_uuid = 'u-1' and info_tp = 6", "F", "0"},
               {"info_uuid = 'u-2' and info_tp = 5", "F", "0"}};
  for (const auto& c : cases) {
    ExpectColumns(std::string("tInfo where ") + c.where,
                  {{"read", c.read}, {"flag", c.flag}, {"info_title", "title"}, {"context", "body"},
                   {"info_time", WallClock(kTime + 3600)}});
  }
}

TEST_F(HistoryRows, FileHistoryIsFoundAndDeletedByPathAndKindAndUpdatedByPath) {
  const struct {
    const wchar_t* path;
    const wchar_t* name;
    int32_t kind;
  } stored[] = {{L"/d/a.txt", L"a.txt", 1}, {L"/d/a.txt", L"a.txt", 2}, {L"/d/b.txt", L"b.txt", 1}};
  for (const auto& s : stored) {
    DB::tFileHistory f;
    f.file_path = s.path;
    f.file_name = s.name;
    f.file_time = kTime;
    f.file_type = s.kind;
    LocalDB::Instance().Insert(f);
  }
  ExpectColumns("tFileHistory where file_path = '/d/b.txt'", {{"file_path", "/d/b.txt"}, {"file_name", "b.txt"},
                                                             {"file_time", WallClock(kTime)}, {"file_type", "1"}});
  DB::tFileHistory probe;
  probe.file_path = L"/d/a.txt";
  probe.file_type = 2;
  ASSERT_TRUE(LocalDB::Instance().Find(probe));
  EXPECT_EQ(L"a.txt", probe.file_name);
  EXPECT_EQ(kTime, probe.file_time);
  probe.file_type = 3;
  EXPECT_FALSE(LocalDB::Instance().Find(probe));

  probe.file_type = 2;
  LocalDB::Instance().Delete(probe);
  EXPECT_EQ(1, Scalar("select count(*) from tFileHistory where file_path = '/d/a.txt'"));
  EXPECT_EQ(1, Scalar("select file_type from tFileHistory where file_path = '/d/a.txt'"));

  DB::tFileHistory extra;
  extra.file_path = L"/d/a.txt";
  extra.file_name = L"a.txt";
  extra.file_type = 4;
  LocalDB::Instance().Insert(extra);
  DB::tFileHistory rename;
  rename.file_path = L"/d/a.txt";
  rename.file_name = L"renamed.txt";
  rename.file_time = kTime + 10;
  rename.file_type = 7;
  LocalDB::Instance().Update(rename);
  EXPECT_EQ(2, Scalar("select count(*) from tFileHistory where file_path = '/d/a.txt' "
                      "and file_name = 'renamed.txt' and file_type = 7"));
  ExpectColumns("tFileHistory where file_path = '/d/b.txt'", {{"file_name", "b.txt"}, {"file_type", "1"}});
}

}  // namespace
