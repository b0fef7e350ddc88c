// The message queries on a real embedded database: a message stored once under its id, read
// marks and unread counters, a conversation oldest first, the newest message, deleting.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "QueriesFixture.h"
#include "Tessel/db/tGroup.h"
#include "Tessel/db/tMessage.h"

namespace {

class MessageQueries : public QueriesFixture {
 protected:
  static std::wstring Body(const std::wstring& id, const std::wstring& text) {
    return L"<text id=\"" + id + L"\" from=\"Ann\"><![CDATA[#S|0|0|0|0|0|0|0|Arial|#E|" + text + L"]]></text>";
  }
  // A message of Ann (1) to Bob (2) in conversation (peer, type).
  static DB::tMessage Save(int peer, int type, const std::wstring& id, __time64_t time, bool read = false) {
    return Mgr().funcDB_SaveMessage(peer, type, 1, L"Ann", 2, L"Bob", time, Body(id, L"text " + id), read);
  }
};

TEST_F(MessageQueries, MessageIsStoredWithTheNormalisedBody) {
  const DB::tMessage row = Save(7, 3, L"m1", 1709634030);
  EXPECT_EQ(L"m1", row.msg_id);
  const std::vector<DB::tMessage> stored = Mgr().funcDB_GetMessages(7, 3);
  ASSERT_EQ(1u, stored.size());
  const DB::tMessage& m = stored[0];
  EXPECT_EQ(L"<text><![CDATA[text m1]]></text>", m.context);
  EXPECT_EQ(7, m.peer_id);
  EXPECT_EQ(3, m.msg_tp);
  EXPECT_EQ(1, m.from_id);
  EXPECT_EQ(L"Ann", m.from_name);
  EXPECT_EQ(2, m.to_id);
  EXPECT_EQ(L"Bob", m.to_name);
  EXPECT_EQ(1709634030, m.msg_time);
  EXPECT_FALSE(m.is_read);
}

TEST_F(MessageQueries, SameMessageIdSavedTwiceIsOneRowWithTheLaterReadFlag) {
  Save(7, 3, L"twice", 1000000000, false);
  const DB::tMessage again =
      Mgr().funcDB_SaveMessage(8, 4, 5, L"Other", 6, L"Else", 2000000000, Body(L"twice", L"changed"), true);
  EXPECT_EQ(1, Scalar("select count(*) from tMessage"));
  EXPECT_EQ(7, again.peer_id);  // the row as first stored
  EXPECT_EQ(L"<text><![CDATA[text twice]]></text>", again.context);
  EXPECT_TRUE(again.is_read);
  ExpectColumns("tMessage", {{"peer_id", "7"}, {"from_name", "Ann"}, {"is_read", "T"}});
}

TEST_F(MessageQueries, TextWithoutFontHeaderIsStored) {
  const DB::tMessage row =
      Mgr().funcDB_SaveMessage(7, 3, 1, L"Ann", 2, L"Bob", 0, L"<text id=\"plain\"><![CDATA[typed elsewhere]]></text>", true);
  EXPECT_EQ(L"plain", row.msg_id);
  ExpectColumns("tMessage", {{"msg_id", "plain"}, {"context", "<text><![CDATA[typed elsewhere]]></text>"}});
}

TEST_F(MessageQueries, BodiesWithoutAnIdAreEachStoredUnderANewId) {
  const std::wstring bodies[] = {L"plain words", L"plain words", L"<text><![CDATA[no id]]></text>"};
  std::vector<std::wstring> ids;
  __time64_t time = 1000000000;
  for (const std::wstring& body : bodies) {
    ids.push_back(Mgr().funcDB_SaveMessage(7, 3, 1, L"Ann", 2, L"Bob", time++, body, false).msg_id);
    EXPECT_FALSE(ids.back().empty());
  }
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_NE(ids[1], ids[2]);
  const std::vector<DB::tMessage> stored = Mgr().funcDB_GetMessages(7, 3);
  ASSERT_EQ(3u, stored.size());
  EXPECT_EQ(L"<text><![CDATA[no id]]></text>", stored[2].context);
}

TEST_F(MessageQueries, RefusedBodyStoresNothing) {
  const DB::tMessage row = Mgr().funcDB_SaveMessage(7, 3, 1, L"Ann", 2, L"Bob", 0, L"<info>x</info>", true);
  EXPECT_EQ(L"", row.msg_id);
  EXPECT_EQ(0, row.peer_id);
  EXPECT_EQ(0, Scalar("select count(*) from tMessage"));
}

TEST_F(MessageQueries, TimeZeroIsNow) {
  const __time64_t before = std::time(nullptr);
  const DB::tMessage row = Save(7, 3, L"now", 0);
  EXPECT_GE(row.msg_time, before);
  EXPECT_LE(Mgr().funcDB_GetLastMessage(7).msg_time, std::time(nullptr));
  EXPECT_GE(Mgr().funcDB_GetLastMessage(7).msg_time, before);
}

TEST_F(MessageQueries, UpdateMarksTheConversationReadAndClearsItsCounter) {
  DB::tFriend f = Friend(7, L"peer");
  f.msg_cnt = 3;
  Store(f);
  DB::tGroup g;
  g.group_id = 7;  // the same number as a group
  g.group_msg = 4;
  Store(g);
  for (int type : {3, 4, 9}) Save(7, type, L"t" + std::to_wstring(type), 1000);
  Save(8, 3, L"other peer", 1000);

  Mgr().funcDB_UpdateMessage(7, 9);
  EXPECT_EQ(1, Scalar("select count(*) from tMessage where is_read = 'T'"));
  EXPECT_EQ(3, Scalar("select msg_cnt from tFriend"));
  EXPECT_EQ(4, Scalar("select group_msg from tGroup"));

  Mgr().funcDB_UpdateMessage(7, 3);
  EXPECT_EQ(0, Scalar("select msg_cnt from tFriend"));
  EXPECT_EQ(4, Scalar("select group_msg from tGroup"));
  Mgr().funcDB_UpdateMessage(7, 4);
  EXPECT_EQ(0, Scalar("select group_msg from tGroup"));
  EXPECT_EQ(3, Scalar("select count(*) from tMessage where is_read = 'T'"));
  EXPECT_EQ(0, Scalar("select count(*) from tMessage where is_read = 'T' and peer_id = 8"));
}

TEST_F(MessageQueries, ConversationComesOldestFirst) {
  const __time64_t times[] = {3000, 1000, 5000, 2000, 4000};
  for (__time64_t t : times) Save(7, 3, L"at" + std::to_wstring(t), t);
  Save(7, 4, L"group", 500);
  std::vector<__time64_t> order;
  for (const DB::tMessage& m : Mgr().funcDB_GetMessages(7, 3)) order.push_back(m.msg_time);
  EXPECT_EQ((std::vector<__time64_t>{1000, 2000, 3000, 4000, 5000}), order);
}

TEST_F(MessageQueries, LastMessageOfAPeerOrOverAllPeers) {
  EXPECT_EQ(L"", Mgr().funcDB_GetLastMessage(0).context);
  EXPECT_EQ(L"", Mgr().funcDB_GetLastMessage(0).msg_id);
  Save(7, 3, L"old of 7", 1000);
  Save(7, 3, L"new of 7", 3000);
  Save(8, 4, L"newest", 5000);
  Save(9, 3, L"older", 2000);
  EXPECT_EQ(L"new of 7", Mgr().funcDB_GetLastMessage(7).msg_id);
  EXPECT_EQ(L"newest", Mgr().funcDB_GetLastMessage(0).msg_id);
  EXPECT_EQ(L"newest", Mgr().funcDB_GetLastMessage(-1).msg_id);
  EXPECT_EQ(L"", Mgr().funcDB_GetLastMessage(10).context);
}

TEST_F(MessageQueries, DeleteRemovesTheWholeConversationOnly) {
  Save(7, 3, L"a", 1);
  Save(7, 3, L"b", 2);
  Save(7, 4, L"group", 3);
  Save(8, 3, L"other", 4);
  Mgr().funcDB_DeleteMessages(7, 3);
  EXPECT_TRUE(Mgr().funcDB_GetMessages(7, 3).empty());
  EXPECT_EQ(2, Scalar("select count(*) from tMessage"));
}

}  // namespace
