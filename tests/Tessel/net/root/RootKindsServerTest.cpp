// The directory test server answers the contact, group and history requests from its tables,
// through the client's own request socket on loopback.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Common/MD5.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/root/RootClientSocket.h"
#include "Tessel/net/root/RootMessages.h"
#include "Tessel/net/engine/SocketAddress.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "servers/directory/DirectoryServer.h"

namespace {

using namespace ROOT;
using SmartData::IData;

const int kAda = 501, kBob = 502, kCy = 503, kClub = 7;

MessageT<IData> Chat(int from, int to, double time, const wchar_t* text, int16_t tp = 3) {
  MessageT<IData> m;
  m.msg_tp = tp;
  m.from_id = from;
  m.to_id = to;
  m.context = text;
  m.msg_time = time;
  return m;
}

class RootKindsServer : public ::testing::Test {
 protected:
  void SetUp() override {
    NetHelper::InitWs2();
    Netlib::TaskEngine::Instance().Start(2);
    ASSERT_TRUE(server_.Start());
    for (const auto& [id, account, name] : {std::tuple{kAda, L"ada", L"Ada"},
                                            std::tuple{kBob, L"bob", L"Bob"},
                                            std::tuple{kCy, L"cy", L"Cy"}}) {
      GetUser3T<IData> profile;
      profile.user_id = id;
      profile.fullname = name;
      server_.AddUser(account, MD5HexString(account), profile);
    }
    server_.AddFriend(kAda, kBob, L"Bo", L"Work");
    GroupInfoT<IData> club;
    club.group_id = kClub;
    club.group_name = L"Club";
    club.group_flags = 8;
    club.number1 = 9;
    server_.AddGroup(club);
    server_.AddGroupMember(kClub, kAda);
    server_.AddGroupMember(kClub, kBob, L"Bo");
    server_.AddMessage(Chat(kBob, kAda, 1, L"one"));
    server_.AddMessage(Chat(kAda, kBob, 2, L"two"));
    server_.AddMessage(Chat(kBob, kAda, 3, L"three"));
    server_.AddMessage(Chat(kCy, kAda, 2, L"other"));
    server_.AddMessage(Chat(kBob, kClub, 2, L"hi all", 4));
  }
  void TearDown() override {
    server_.Stop();
    Netlib::TaskEngine::Instance().Stop();
  }

  // Runs the request and expects an answer; the request object holds the reply.
  template <class R>
  R Ask(R request) {
    const Netlib::SocketAddress address(0x7F000001, server_.Port());
    EXPECT_EQ(ExecuteRequest(address, request, request), 0)
        << Platform::WideToUtf8(request.GetName());
    return request;
  }

  std::vector<std::wstring> Texts(const std::vector<MessageT<IData>>& messages) {
    std::vector<std::wstring> texts;
    for (const auto& m : messages) texts.push_back(m.context);
    return texts;
  }

  TestServers::DirectoryServer server_;
};

uint16_t HeaderType(const RootData& record) {
  return static_cast<uint16_t>(record.header[6] | record.header[7] << 8);
}

// Each request comes back as a reply of its own type, with what the server's tables say.
TEST_F(RootKindsServer, EveryRequestIsAnsweredWithAReplyOfItsType) {
  std::vector<std::unique_ptr<RootData>> kept;
  auto ask = [&](auto request, auto check) {
    auto reply = std::make_unique<decltype(request)>(Ask(request));
    check(*reply);
    kept.push_back(std::move(reply));
  };
  ask(SequenceT<RootData>{}, [](auto&) {});
  {
    SequenceT<RootData> r;
    r.name = L"STUN";
    ask(r, [](auto& a) { EXPECT_EQ(a.number, 1); });
    ask(r, [](auto& a) { EXPECT_EQ(a.number, 2); });
  }
  {
    NewUserT<RootData> r;
    r.email = L"dan@example.org";
    r.password = L"pw";
    ask(r, [](auto& a) { EXPECT_EQ(a.created, 1); });
  }
  {
    UpdateFriendT<RootData> r;
    r.user = kAda;
    r.friend_id = kCy;
    r.mode = 1;
    ask(r, [](auto& a) { EXPECT_EQ(a.accepted, 1); });
  }
  {
    UpdateFriendsCatT<RootData> r;
    r.user = kAda;
    r.cataname = L"Home";
    r.friends = {kBob, kCy};
    ask(r, [](auto& a) { EXPECT_EQ(a.friends.size(), 2u); });
  }
  {
    RenameFriendsCatT<RootData> r;
    r.user = kAda;
    r.old_cataname = L"Home";
    r.new_cataname = L"Family";
    ask(r, [](auto& a) { EXPECT_EQ(a.new_cataname, L"Family"); });
  }
  {
    RemoveFriendT<RootData> r;
    r.user = kAda;
    r.friend_id = kCy;
    r.flag = 1;
    ask(r, [](auto& a) { EXPECT_EQ(a.result, 1); });
  }
  {
    GetGroupT<RootData> r;
    r.group_id = kClub;
    ask(r, [](auto& a) { EXPECT_EQ(a.info.group_name, L"Club"); });
  }
  {
    GetGroupMembersT<RootData> r;
    r.key = kClub;
    ask(r, [](auto& a) { EXPECT_EQ(a.members.size(), 2u); });
  }
  {
    NewGroupT<RootData> r;
    r.group_name = L"Chess";
    r.owner_id = kAda;
    ask(r, [](auto& a) { EXPECT_GT(a.group_id, kClub); });
  }
  {
    SetGroupT<RootData> r;
    r.group_id = kClub;
    r.group_name = L"Club 2";
    ask(r, [](auto& a) { EXPECT_EQ(a.result, 1); });
  }
  {
    AppendGroupMemberT<RootData> r;
    r.group_id = kClub;
    r.user_id = kCy;
    ask(r, [](auto& a) { EXPECT_EQ(a.result, 1); });
  }
  {
    ModifyGroupMemberT<RootData> r;
    r.group_id = kClub;
    r.user_id = kCy;
    r.showname = L"C";
    ask(r, [](auto& a) { EXPECT_EQ(a.result, 1); });
  }
  {
    DeleteGroupMemberT<RootData> r;
    r.group_id = kClub;
    r.user_id = kCy;
    ask(r, [](auto& a) { EXPECT_EQ(a.result, 1); });
  }
  {
    StoreMessagesT<RootData> r;
    r.messages = {Chat(kAda, kCy, 4, L"four")};
    ask(r, [](auto& a) { EXPECT_EQ(a.result, 1); });
  }
  {
    GetMessages2T<RootData> r;
    r.id1 = kBob;
    r.id2 = kAda;
    r.tp = 3;
    r.time = 10;
    r.limit = 100;
    ask(r, [](auto& a) { EXPECT_EQ(a.messages.size(), 3u); });
  }
  for (const auto& reply : kept) {
    SCOPED_TRACE(reply->GetType());
    EXPECT_EQ(HeaderType(*reply), reply->GetType());
    EXPECT_GE(server_.Requests(reply->GetType()), 1);
  }
}

TEST_F(RootKindsServer, FriendsAndCategoriesFollowTheRequests) {
  UpdateFriendT<RootData> add;
  add.user = kAda;
  add.friend_id = kCy;
  add.nickname = L"C";
  add.mode = 1;
  EXPECT_EQ(Ask(add).accepted, 1);

  struct Refused {
    const char* what;
    int friend_id;
    int mode;
  } refused[] = {{"unknown user", 999, 1}, {"oneself", kAda, 1}, {"update of a stranger", 999, 0}};
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.what);
    UpdateFriendT<RootData> update;
    update.user = kAda;
    update.friend_id = r.friend_id;
    update.mode = r.mode;
    EXPECT_EQ(Ask(update).accepted, 0);
  }

  UpdateFriendsCatT<RootData> move;
  move.user = kAda;
  move.cataname = L"Home";
  move.friends = {kCy, 999};
  Ask(move);
  RenameFriendsCatT<RootData> rename;
  rename.user = kAda;
  rename.old_cataname = L"Work";
  rename.new_cataname = L"Job";
  Ask(rename);

  GetFriendsT<RootData> list;
  list.user = kAda;
  const auto friends = Ask(list).friends;
  ASSERT_EQ(friends.size(), 2u);
  EXPECT_EQ(friends[0].friend_id, kBob);
  EXPECT_EQ(friends[0].nickname, L"Bo");
  EXPECT_EQ(friends[0].cataname, L"Job");
  EXPECT_EQ(friends[0].fullname, L"Bob");
  EXPECT_EQ(friends[1].friend_id, kCy);
  EXPECT_EQ(friends[1].nickname, L"C");
  EXPECT_EQ(friends[1].cataname, L"Home");

  RemoveFriendT<RootData> remove;
  remove.user = kAda;
  remove.friend_id = kBob;
  remove.flag = 1;
  EXPECT_EQ(Ask(remove).result, 1);
  EXPECT_EQ(Ask(remove).result, 0);
  ASSERT_EQ(server_.Friends(kAda).size(), 1u);
  EXPECT_EQ(server_.Friends(kAda)[0].friend_id, kCy);
}

TEST_F(RootKindsServer, GroupsAndMembersFollowTheRequests) {
  NewGroupT<RootData> create;
  create.group_name = L"Chess";
  create.kind = 2;
  create.group_descp = L"weekly";
  create.number1 = 5;
  create.number2 = 6;
  create.owner_id = kAda;
  const int chess = Ask(create).group_id;
  ASSERT_GT(chess, 0);

  AppendGroupMemberT<RootData> append;
  append.group_id = chess;
  append.user_id = kBob;
  append.showname = L"Bob";
  EXPECT_EQ(Ask(append).result, 1);
  EXPECT_EQ(Ask(append).result, 0) << "a member joins once";
  append.group_id = 999;
  EXPECT_EQ(Ask(append).result, 0) << "no such group";

  ModifyGroupMemberT<RootData> modify;
  modify.group_id = chess;
  modify.user_id = kBob;
  modify.showname = L"B";
  modify.group_role = 2;
  modify.flags = 4;
  EXPECT_EQ(Ask(modify).result, 1);

  GetGroupMembersT<RootData> members;
  members.key = chess;
  const auto list = Ask(members).members;
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].user_id, kAda);
  EXPECT_EQ(list[0].fullname, L"Ada");
  EXPECT_EQ(list[1].user_id, kBob);
  EXPECT_EQ(list[1].showname, L"B");
  EXPECT_EQ(list[1].group_role, 2);
  EXPECT_EQ(list[1].settings, 4);

  GetGroupT<RootData> get;
  get.group_id = chess;
  SetGroupT<RootData> set;
  set.group_id = chess;
  set.group_name = L"Chess club";
  set.kind = Ask(get).info.kind;
  set.group_descp = L"daily";
  set.group_flags = 1;
  set.number = Ask(get).info.number1;
  EXPECT_EQ(Ask(set).result, 1);
  const GroupInfoT<IData> info = Ask(get).info;
  EXPECT_EQ(info.group_id, chess);
  EXPECT_EQ(info.group_name, L"Chess club");
  EXPECT_EQ(info.kind, 2);
  EXPECT_EQ(info.group_descp, L"daily");
  EXPECT_EQ(info.group_flags, 1);
  EXPECT_EQ(info.number1, 5);
  EXPECT_EQ(info.number2, 6);

  GetGroupsByUserT<RootData> groups;
  groups.user = kBob;
  ASSERT_EQ(Ask(groups).groups.size(), 2u);
  GetGroupMembersByUserT<RootData> everyone;
  everyone.key = kBob;
  EXPECT_EQ(Ask(everyone).members.size(), 4u);

  DeleteGroupMemberT<RootData> remove;
  remove.group_id = chess;
  remove.user_id = kBob;
  EXPECT_EQ(Ask(remove).result, 1);
  EXPECT_EQ(Ask(remove).result, 0);
  EXPECT_EQ(server_.GroupMembers(chess).size(), 1u);

  get.group_id = 999;
  EXPECT_EQ(Ask(get).info.group_id, 0) << "an unknown group is the empty record";
}

TEST_F(RootKindsServer, HistoryKeepsWhatItStoresAndGoesBackFromATime) {
  StoreMessagesT<RootData> store;
  store.messages = {Chat(kAda, kBob, 4, L"four"), Chat(kBob, kAda, 5, L"five")};
  EXPECT_EQ(Ask(store).result, 1);
  EXPECT_EQ(server_.Messages().size(), 7u);

  struct Case {
    const char* what;
    int id1, id2, tp;
    double time;
    int limit;
    std::vector<std::wstring> texts;
  } cases[] = {
      {"everything up to now", kBob, kAda, 3, 10, 100,
       {L"one", L"two", L"three", L"four", L"five"}},
      {"the newest two", kBob, kAda, 3, 10, 2, {L"four", L"five"}},
      {"up to a time", kBob, kAda, 3, 2.5, 100, {L"one", L"two"}},
      {"partner left open", 0, kAda, 3, 2, 100, {L"one", L"two", L"other"}},
      {"group messages", kClub, 0, 4, 10, 100, {L"hi all"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GetMessages2T<RootData> history;
    history.id1 = c.id1;
    history.id2 = c.id2;
    history.tp = c.tp;
    history.time = c.time;
    history.limit = c.limit;
    EXPECT_EQ(Texts(Ask(history).messages), c.texts);
  }

  GetMessagesT<RootData> since;
  since.id1 = kBob;
  since.id2 = kAda;
  since.tp = 3;
  since.since = 3;
  EXPECT_EQ(Texts(Ask(since).messages), (std::vector<std::wstring>{L"three", L"four", L"five"}));

  GetFriendMessagesCountT<RootData> friendCounts;
  friendCounts.user = kAda;
  const auto counts = Ask(friendCounts).counts;
  ASSERT_EQ(counts.size(), 1u) << "Cy is no friend of Ada's";
  EXPECT_EQ(counts[0].peer, kBob);
  EXPECT_EQ(counts[0].count, 3);
  GetGroupMessagesCountT<RootData> groupCounts;
  groupCounts.user = kAda;
  ASSERT_EQ(Ask(groupCounts).counts.size(), 1u);
  EXPECT_EQ(Ask(groupCounts).counts[0].peer, kClub);
}

TEST_F(RootKindsServer, SequencesCountPerNameAndNewAccountsCanLogIn) {
  SequenceT<RootData> stun;
  stun.name = L"STUN";
  EXPECT_EQ(Ask(stun).number, 1);
  EXPECT_EQ(Ask(stun).number, 2);
  stun.name2 = L"CMCU";
  EXPECT_EQ(Ask(stun).number, 1);
  EXPECT_EQ(Ask(SequenceT<RootData>{}).number, 0) << "no name, no number";

  NewUserT<RootData> user;
  user.email = L"dan@example.org";
  user.password = L"pw";
  user.fullname = L"Dan";
  EXPECT_EQ(Ask(user).created, 1);
  user.email = L"DAN@example.org";
  EXPECT_EQ(Ask(user).created, 0) << "the account exists";

  AuthUserT<RootData> login;
  login.account = L"dan@example.org";
  login.password = MD5HexString(L"pw");
  const int id = Ask(login).user;
  EXPECT_GT(id, 0);
  EXPECT_EQ(server_.User(L"dan@example.org").fullname, L"Dan");
  EXPECT_EQ(server_.User(L"dan@example.org").user_id, id);
}

}  // namespace
