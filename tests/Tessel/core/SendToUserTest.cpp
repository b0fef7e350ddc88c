// Sending to one user on a logged-in core: a friend online at another messenger server gets the
// record from that server, everyone else through the own server.
#include <string>
#include <vector>

#include "OnlineFixture.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "support/TestSupport.h"

namespace CoreTest {
namespace {

typedef MSGR::ChatMessageT<MSGR::MsgrData> Chat;
typedef TestServers::MessengerServer::Datagram Arrived;

class SendToUser : public OnlineFixture {
 protected:
  void SetUp() override {
    OnlineFixture::SetUp();
    AddServerEntries();
    ASSERT_TRUE(LogIn());
  }

  void StoreFriend(int id, bool online, const std::string& entry) {
    DB::tFriend row;
    row.friend_id = id;
    row.email = L"friend" + std::to_wstring(id);
    row.online = online;
    row.entry_addr.assign(entry.begin(), entry.end());
    CommonMgr::Instance()->funcDB_AppendFriend(row);
  }

  // The chat records from ann that reached `server`.
  std::vector<Arrived> Chats(const TestServers::MessengerServer& server) const {
    std::vector<Arrived> found;
    for (const Arrived& d : server.Received()) {
      const MSGR::MsgrHeader h = d.Header();
      if (h.sender == annId_ && h.type == Chat::kType && h.kind != MSGR::kMsgrAck) found.push_back(d);
    }
    return found;
  }

  int Send(int userId) {
    Chat chat;
    chat.sender = annId_;
    chat.body = L"<msg>hello</msg>";
    return core_->SendToUser(userId, &chat);
  }

  TestServers::MessengerServer friendServer_;
};

TEST_F(SendToUser, AFriendOnlineAtAnotherServerGetsItReliablyThere) {
  const int friendId = 901;
  StoreFriend(friendId, true, friendServer_.UdpAddress().ToString());
  const int sequence = Send(friendId);
  ASSERT_GT(sequence, 0);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return Chats(friendServer_).size() == 1; }));
  const MSGR::MsgrHeader h = Chats(friendServer_)[0].Header();
  EXPECT_EQ(Unpacked(h.kind), MSGR::kMsgrAcked);
  EXPECT_EQ(Unpacked(h.sequence), static_cast<uint32_t>(sequence));
  EXPECT_EQ(Unpacked(h.target), friendId);
  // Replies are to find ann at her own server.
  EXPECT_EQ(Unpacked(h.address), messenger_->UdpAddress().NetAddress());
  EXPECT_EQ(Unpacked(h.port), messenger_->UdpAddress().NetPort());
  EXPECT_TRUE(Chats(*messenger_).empty());
}

TEST_F(SendToUser, AnyoneElseGetsItOnceThroughTheOwnServer) {
  struct Case {
    const char* name;
    int userId;
    bool stored;
    bool online;
    std::string entry;
  };
  const Case cases[] = {
      {"a stored friend who is offline", 902, true, false, friendServer_.UdpAddress().ToString()},
      {"an online friend without a readable server address", 903, true, true, "not an address"},
      {"an online friend without a server address", 904, true, true, ""},
      {"a user only the directory knows", bobId_, false, false, ""},
  };
  for (const Case& c : cases) {
    if (c.stored) StoreFriend(c.userId, c.online, c.entry);
    const size_t before = Chats(*messenger_).size();
    EXPECT_GT(Send(c.userId), 0) << c.name;
    ASSERT_TRUE(TestEnv::WaitFor([&] { return Chats(*messenger_).size() == before + 1; })) << c.name;
    const MSGR::MsgrHeader h = Chats(*messenger_).back().Header();
    EXPECT_EQ(Unpacked(h.kind), MSGR::kMsgrPlain) << c.name;
    EXPECT_EQ(Unpacked(h.target), c.userId) << c.name;
    EXPECT_EQ(Unpacked(h.address), messenger_->UdpAddress().NetAddress()) << c.name;
  }
  EXPECT_TRUE(Chats(friendServer_).empty());
}

TEST_F(SendToUser, NothingGoesToAUserNobodyKnows) {
  EXPECT_EQ(Send(987654), 0);
  EXPECT_EQ(core_->SendToUser(bobId_, nullptr), 0);
  Pump();
  EXPECT_TRUE(Chats(*messenger_).empty());
  EXPECT_TRUE(Chats(friendServer_).empty());
}

}  // namespace
}  // namespace CoreTest
