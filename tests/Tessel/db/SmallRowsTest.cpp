// Server entries, neighbours and the canned texts on a real embedded database.
#include <gtest/gtest.h>

#include <string>

#include "RowsFixture.h"
#include "Tessel/db/tAutoText.h"
#include "Tessel/db/tEntry.h"
#include "Tessel/db/tNeighbor.h"
#include "Tessel/db/tQuickText.h"

namespace {

using SmallRows = RowsFixture;

TEST_F(SmallRows, EntryAddressIsStoredAsTextAndReadBack) {
  DB::tEntry entry;
  EXPECT_EQ("0.0.0.0:0", entry.entry_addr.ToString());
  entry.entry_addr = Netlib::SocketAddress(0x0A000005, 8000);
  entry.server_id = 3;
  entry.isp_id = 2;
  entry.entry_type = L"MSGR";
  LocalDB::Instance().Insert(entry);
  ExpectColumns("tEntry", {{"entry_addr", "10.0.0.5:8000"}, {"server_id", "3"}, {"isp_id", "2"},
                           {"entry_type", "MSGR"}});

  DB::tEntry back;
  back.entry_addr = Netlib::SocketAddress("10.0.0.5:8000");
  ASSERT_TRUE(LocalDB::Instance().Find(back));
  EXPECT_EQ(entry.entry_addr, back.entry_addr);
  EXPECT_EQ(3, back.server_id);
  EXPECT_EQ(2, back.isp_id);
  EXPECT_EQ(L"MSGR", back.entry_type);

  entry.server_id = 4;
  entry.entry_type = L"STUN";
  LocalDB::Instance().Update(entry);
  ExpectColumns("tEntry", {{"entry_addr", "10.0.0.5:8000"}, {"server_id", "4"}, {"entry_type", "STUN"}});
  DB::tEntry otherPort;
  otherPort.entry_addr = Netlib::SocketAddress(0x0A000005, 8001);
  EXPECT_FALSE(LocalDB::Instance().Find(otherPort));
  LocalDB::Instance().Delete(entry);
  EXPECT_EQ(0, Scalar("select count(*) from tEntry"));
}

// Fetches the one row stored under `stored` into a row whose address is `before`.
DB::tEntry FetchEntry(const std::string& stored, const Netlib::SocketAddress& before) {
  DB::tEntry row;
  row.entry_addr = before;
  IBPP::Transaction tr = LocalDB::Instance().BeginTransaction(1);
  IBPP::Statement st = LocalDB::Instance().CreateStatement(tr);
  st->Execute("select * from tEntry where entry_addr = '" + stored + "'");
  EXPECT_TRUE(st->Fetch()) << stored;
  row.Fetch(st);
  return row;
}

TEST_F(SmallRows, EntryAddressThatDoesNotParseLeavesTheAddressAndTheOtherColumnsAreRead) {
  const char* stored[] = {"bogus", "10.0.0.5:80x", "localhost:70000"};
  for (const char* text : stored) {
    Exec(std::string("insert into tEntry(entry_addr, server_id, isp_id, entry_type) values('") + text +
         "', 6, 7, 'TRAN')");
  }
  const struct {
    const char* name;
    Netlib::SocketAddress before;
  } cases[] = {{"new row", {}}, {"row holding an address", Netlib::SocketAddress(0x7F000001, 80)}};
  for (const char* text : stored) {
    for (const auto& c : cases) {
      const DB::tEntry row = FetchEntry(text, c.before);
      EXPECT_EQ(c.before, row.entry_addr) << text << ", " << c.name;
      EXPECT_EQ(6, row.server_id) << text << ", " << c.name;
      EXPECT_EQ(7, row.isp_id) << text << ", " << c.name;
      EXPECT_EQ(L"TRAN", row.entry_type) << text << ", " << c.name;
    }
  }
}

TEST_F(SmallRows, EntryAddressNamingAHostIsResolvedWhenRead) {
  Exec("insert into tEntry(entry_addr, server_id, isp_id, entry_type) values('localhost:7781', 2, 1, 'MSGR')");
  const DB::tEntry row = FetchEntry("localhost:7781", Netlib::SocketAddress(0x0A000005, 1));
  EXPECT_EQ("127.0.0.1:7781", row.entry_addr.ToString());
  EXPECT_EQ(2, row.server_id);
  EXPECT_EQ(L"MSGR", row.entry_type);
}

TEST_F(SmallRows, NeighboursAreKeptByUserId) {
  DB::tNeighbor n;
  n.user_id = 21;
  n.inner_ip = 0x0100007F;
  LocalDB::Instance().Insert(n);
  DB::tNeighbor other;
  other.user_id = 22;
  other.inner_ip = -5;
  LocalDB::Instance().Insert(other);
  ExpectColumns("tNeighbor where user_id = 21", {{"user_id", "21"}, {"inner_ip", "16777343"}});

  n.inner_ip = 42;
  LocalDB::Instance().Update(n);
  DB::tNeighbor back;
  back.user_id = 21;
  ASSERT_TRUE(LocalDB::Instance().Find(back));
  EXPECT_EQ(42, back.inner_ip);
  back.user_id = 22;
  ASSERT_TRUE(LocalDB::Instance().Find(back));
  EXPECT_EQ(-5, back.inner_ip);
  LocalDB::Instance().Delete(n);
  EXPECT_EQ(1, Scalar("select count(*) from tNeighbor"));
}

TEST_F(SmallRows, AutoTextsChangeOnlyTheirSelectionAndGoTogetherWithTheirText) {
  for (auto [text, selected] : {std::pair{L"Away", false}, {L"Away", false}, {L"Busy \u5FD9", true}}) {
    DB::tAutoText t;
    t.auto_text = text;
    t.selected = selected;
    LocalDB::Instance().Insert(t);
  }
  ExpectColumns("tAutoText where selected = 'T'", {{"selected", "T"}, {"auto_text", "Busy \xE5\xBF\x99"}});
  DB::tAutoText away;
  away.auto_text = L"Away";
  away.selected = true;
  LocalDB::Instance().Update(away);
  EXPECT_EQ(2, Scalar("select count(*) from tAutoText where auto_text = 'Away' and selected = 'T'"));
  DB::tAutoText found;
  found.auto_text = L"Busy \u5FD9";
  ASSERT_TRUE(LocalDB::Instance().Find(found));
  EXPECT_TRUE(found.selected);

  LocalDB::Instance().Delete(away);
  EXPECT_EQ(0, Scalar("select count(*) from tAutoText where auto_text = 'Away'"));
  EXPECT_EQ(1, Scalar("select count(*) from tAutoText"));
}

TEST_F(SmallRows, QuickTextsAreFoundAndDeletedByTextAndAnUpdateChangesNothing) {
  DB::tQuickText hello;
  hello.quick_text = L"Hello \U0001F600";
  LocalDB::Instance().Insert(hello);
  DB::tQuickText bye;
  bye.quick_text = L"Bye";
  LocalDB::Instance().Insert(bye);

  DB::tQuickText changed = hello;
  changed.quick_text = L"Changed";
  LocalDB::Instance().Update(changed);
  EXPECT_EQ(0, Scalar("select count(*) from tQuickText where quick_text = 'Changed'"));
  EXPECT_TRUE(log_.Find(L"LocalDB::Update()").empty());

  DB::tQuickText probe;
  probe.quick_text = L"Hello \U0001F600";
  ASSERT_TRUE(LocalDB::Instance().Find(probe));
  probe.quick_text = L"Hello";
  EXPECT_FALSE(LocalDB::Instance().Find(probe));
  LocalDB::Instance().Delete(hello);
  EXPECT_EQ(1, Scalar("select count(*) from tQuickText"));
  ExpectColumns("tQuickText", {{"quick_text", "Bye"}});
}

}  // namespace
