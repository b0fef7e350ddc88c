// CommonMgr as a module of a running core.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "ModuleFixture.h"
#include "Tessel/core/LoginSupport.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/db/tEntry.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/root/RootMessages.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "servers/directory/DirectoryServer.h"

namespace {

typedef ROOT::GetSvrEntrysT<ROOT::RootData> GetSvrEntrys;

class CommonMgrEntries : public ModuleFixture {
 protected:
  static GetSvrEntrys Reply(const std::vector<std::tuple<std::wstring, std::wstring, int>>& entries) {
    GetSvrEntrys reply;
    for (const auto& [address, type, server] : entries) {
      ROOT::SvrEntryT<SmartData::IData> e;
      e.entry_addr = address;
      e.entry_type = type;
      e.server_id = server;
      e.isp_id = 2;
      reply.entries.push_back(e);
    }
    return reply;
  }

  // Offered by the core like every event no window took, while the client is online.
  void Deliver(GetSvrEntrys& reply) {
    core_->SetClientState(Tessel::kOnline);
    int answer = 0;
    core_->PerformData(window_, &reply, &answer);
    EXPECT_EQ(1, answer);
  }

  // "address type server" of every stored row, in address order.
  static std::vector<std::string> Stored() {
    std::vector<std::string> rows;
    IBPP::Transaction tr = LocalDB::Instance().BeginTransaction(1);
    IBPP::Statement st = LocalDB::Instance().CreateStatement(tr);
    st->Execute("select entry_addr, entry_type, server_id, isp_id from tEntry order by entry_addr");
    while (st->Fetch()) {
      std::string address, type;
      int16_t server = 0, isp = 0;
      st->Get(1, address);
      st->Get(2, type);
      st->Get(3, server);
      st->Get(4, isp);
      rows.push_back(address + " " + type + " " + std::to_string(server) + " " + std::to_string(isp));
    }
    return rows;
  }

  static std::vector<int> Servers(const std::vector<DB::tEntry>& entries) {
    std::vector<int> servers;
    for (const DB::tEntry& e : entries) servers.push_back(e.server_id);
    return servers;
  }
};

TEST_F(CommonMgrEntries, ReplyReplacesTheStoredEntriesWithThoseThatHaveAnAddress) {
  GetSvrEntrys first = Reply({{L"10.0.0.1:1", L"STUN", 1}});
  Deliver(first);
  GetSvrEntrys reply = Reply({{L"127.0.0.1:7000", L"MSGR", 3}, {L"nocolon", L"CMCU", 4},
                              {L"localhost:7001", L"MMCU", 70000}});
  Deliver(reply);
  // The name is stored as the address it resolves to, the server id as its low 16 bits.
  EXPECT_EQ((std::vector<std::string>{"127.0.0.1:7000 MSGR 3 2", "127.0.0.1:7001 MMCU 4464 2"}), Stored());

  GetSvrEntrys empty;
  Deliver(empty);
  EXPECT_TRUE(Stored().empty());
}

// A directory test server as the only directory server of the login.
class CommonMgrReload : public CommonMgrEntries {
 protected:
  void SetUp() override {
    CommonMgrEntries::SetUp();
    NetHelper::InitWs2();
    Netlib::TaskEngine::Instance().Start(2);  // carries the request's send and receive
    ASSERT_TRUE(directory.Start());
    LoginTest::SetRoots({directory.Address()});
    core_->InitRootAddr(L"");
    core_->SetClientState(Tessel::kOnline);
  }
  void TearDown() override {
    directory.Stop();
    Netlib::TaskEngine::Instance().Stop();
    CommonMgrEntries::TearDown();
  }

  TestServers::DirectoryServer directory;
};

TEST_F(CommonMgrReload, EntriesComeFromTheDirectoryAndAreStoredOnTheInterfaceThread) {
  directory.AddEntry(L"MSGR", L"127.0.0.1:7000", 3);
  directory.AddEntry(L"CMCU", L"nocolon", 4);
  directory.AddEntry(L"MMCU", L"localhost:7001", 70000);

  ASSERT_TRUE(Mgr().Reload());
  EXPECT_EQ(1, directory.Requests(GetSvrEntrys::kType));
  const std::vector<uint8_t> request = directory.LastRequest(GetSvrEntrys::kType);
  GetSvrEntrys sent;
  ASSERT_TRUE(ROOT::LoadData(sent, request.data(), request.size()));
  EXPECT_EQ(L"", sent.value1);
  EXPECT_EQ(L"", sent.value2);
  EXPECT_TRUE(sent.entries.empty());
  EXPECT_TRUE(Stored().empty());  // queued, not yet delivered
  ASSERT_TRUE(CoreTest::PumpUntil([] { return Stored().size() == 2; }));
  EXPECT_EQ((std::vector<std::string>{"127.0.0.1:7000 MSGR 3 0", "127.0.0.1:7001 MMCU 4464 0"}), Stored());
  EXPECT_EQ(4464, Mgr().funcDB_GetEntrysByType(L"MMCU").at(0).server_id);

  // No directory server answers: the stored entries stay.
  directory.Stop();
  EXPECT_FALSE(Mgr().Reload());
  EXPECT_EQ(1u, log_.Find(L"CommonMgr::Reload()", L"ERROR: Load Entrys Failed!").size());
  CoreTest::Pump();
  EXPECT_EQ(2u, Stored().size());
}

TEST_F(CommonMgrEntries, ReplyThatFailsHalfWayKeepsTheEntriesStoredBefore) {
  GetSvrEntrys first = Reply({{L"10.0.0.1:1", L"MSGR", 1}, {L"10.0.0.2:2", L"TRAN", 2}});
  Deliver(first);
  GetSvrEntrys broken = Reply({{L"10.0.0.9:9", L"MSGR", 9}, {L"10.0.0.9:9", L"STUN", 9}});  // one address twice
  Deliver(broken);
  EXPECT_EQ(1u, log_.Find(L"CommonMgr::OnRootData_GetSvrEntrys()", L"Error ").size());
  EXPECT_EQ((std::vector<std::string>{"10.0.0.1:1 MSGR 1 2", "10.0.0.2:2 TRAN 2 2"}), Stored());
}

TEST_F(CommonMgrEntries, EntriesByTypeAreExactCaseInAscendingServerId) {
  GetSvrEntrys reply = Reply({{L"10.0.0.1:1", L"MSGR", 7}, {L"10.0.0.2:2", L"MSGR", 2}, {L"10.0.0.3:3", L"msgr", 1},
                              {L"10.0.0.4:4", L"STUN", 5}, {L"10.0.0.5:5", L"MSGR", 4}});
  Deliver(reply);
  EXPECT_EQ((std::vector<int>{2, 4, 7}), Servers(Mgr().funcDB_GetEntrysByType(L"MSGR")));
  EXPECT_EQ((std::vector<int>{1}), Servers(Mgr().funcDB_GetEntrysByType(L"msgr")));
  EXPECT_TRUE(Mgr().funcDB_GetEntrysByType(L"CAST").empty());
  const std::vector<DB::tEntry> msgr = Mgr().funcDB_GetEntrysByType(L"MSGR");
  EXPECT_EQ(Netlib::SocketAddress(0x0A000002, 2), msgr.front().entry_addr);
}

TEST_F(CommonMgrEntries, EntriesOfAServerOfOneTypeOrOfEvery) {
  GetSvrEntrys reply = Reply({{L"10.0.0.1:1", L"MSGR", 5}, {L"10.0.0.2:2", L"STUN", 5}, {L"10.0.0.3:3", L"MSGR", 6}});
  Deliver(reply);
  EXPECT_EQ(2u, Mgr().funcDB_FindEntryBySvr(5, nullptr).size());
  const std::vector<DB::tEntry> stun = Mgr().funcDB_FindEntryBySvr(5, L"STUN");
  ASSERT_EQ(1u, stun.size());
  EXPECT_EQ(Netlib::SocketAddress(0x0A000002, 2), stun[0].entry_addr);
  EXPECT_TRUE(Mgr().funcDB_FindEntryBySvr(7, nullptr).empty());
}

TEST_F(CommonMgrEntries, MapTakesOnlyTheEntryReplyOfMapZero) {
  GetSvrEntrys reply = Reply({{L"10.0.0.1:1", L"MSGR", 1}});
  LRESULT result = 5;
  int handled = 0;
  EXPECT_FALSE(Mgr().ProcessWindowMessage(window_, GetSvrEntrys::kType, reinterpret_cast<WPARAM>(&reply),
                                          reinterpret_cast<LPARAM>(&handled), result, 1));
  ROOT::GetFriendsT<ROOT::RootData> other;
  EXPECT_FALSE(Mgr().ProcessWindowMessage(window_, other.GetType(), reinterpret_cast<WPARAM>(&other),
                                          reinterpret_cast<LPARAM>(&handled), result, 0));
  EXPECT_EQ(0, handled);
  EXPECT_TRUE(Stored().empty());
  EXPECT_TRUE(Mgr().ProcessWindowMessage(window_, GetSvrEntrys::kType, reinterpret_cast<WPARAM>(&reply),
                                         reinterpret_cast<LPARAM>(&handled), result, 0));
  EXPECT_EQ(1, handled);
  EXPECT_EQ(0, result);
  EXPECT_EQ(1u, Stored().size());
  EXPECT_TRUE(Mgr().ProcessWindowMessage(window_, GetSvrEntrys::kType, reinterpret_cast<WPARAM>(&reply), 0, result,
                                         0));  // without a handled flag
}

using ContactQueriesWithCore = ModuleFixture;

const UINT kFriendInfoChanged = UI::FriendInfoChangedT<UI::UiData>::kType;

DB::tFriend Friend(int id, const std::wstring& nickname) {
  DB::tFriend f;
  f.friend_id = id;
  f.nickname = nickname;
  return f;
}

TEST_F(ContactQueriesWithCore, AppendFriendAnnouncesTheChangeBeforeItReturns) {
  EXPECT_EQ(30, Mgr().funcDB_AppendFriend(Friend(30, L"new")));
  ASSERT_EQ(1u, frame_.Of(kFriendInfoChanged).size());
  EXPECT_EQ(0, frame_.Of(kFriendInfoChanged)[0].value);  // every friend
  EXPECT_EQ(1, Scalar("select count(*) from tFriend"));
}

TEST_F(ContactQueriesWithCore, AppendFriendAnnouncesTheChangeAlsoWhenTheInsertFails) {
  DB::tFriend tooLong = Friend(31, std::wstring(101, L'n'));  // the column holds 100 characters
  EXPECT_EQ(31, Mgr().funcDB_AppendFriend(tooLong));
  EXPECT_EQ(1u, log_.Find(L"CommonMgr::funcDB_AppendFriend()", L"Error ").size());
  EXPECT_EQ(0, Scalar("select count(*) from tFriend"));
  ASSERT_EQ(1u, frame_.Of(kFriendInfoChanged).size());
  EXPECT_EQ(0, frame_.Of(kFriendInfoChanged)[0].value);
}

}  // namespace
