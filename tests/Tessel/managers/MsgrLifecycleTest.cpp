// The messenger manager's start-up, reload and shut-down, and the entry points of its tasks.
#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <thread>

#include "Common/InetHttpSocket.h"
#include "Platform/kernel/Clock.h"
#include "TaskFixture.h"
#include "Tessel/db/tMessage.h"
#include "Tessel/db/tNeighbor.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/managers/CTask_Reload.h"
#include "Tessel/net/root/RootMessages.h"

namespace {

class MsgrLifecycle : public TaskFixture {
 protected:
  static int Neighbors() { return Scalar("select count(*) from tNeighbor"); }
  static void AddNeighbor(int user) {
    DB::tNeighbor row;
    row.user_id = user;
    LocalDB::Instance().Insert(row);
  }
};

TEST_F(MsgrLifecycle, StartupAndShutdownEmptyTheNeighbourTable) {
  AddNeighbor(5);
  AddNeighbor(6);
  Msgr().Startup();
  EXPECT_EQ(0, Neighbors());
  EXPECT_EQ(1u, log_.Find(L"MsgrMgr::Startup()", L"begin").size());
  AddNeighbor(7);
  Msgr().Shutdown();
  EXPECT_EQ(0, Neighbors());
}

TEST_F(MsgrLifecycle, DatabaseErrorIsLoggedAndTheClientGoesOn) {
  LocalDB::Instance().Shutdown();
  Msgr().Startup();
  EXPECT_EQ(1u, log_.Find(L"MsgrMgr::Startup()", L"Error").size());
  LocalDB::Instance().Startup(kUser + 5000);
}

TEST_F(MsgrLifecycle, ReloadFetchesTheOwnAvatar) {
  TestHttp::Response picture;
  picture.headers = {{"Content-Type", "image/jpeg"}};
  picture.body = "\xFF\xD8\xFF\xE0 own";
  http_.SetRoute("/face", picture);
  ServeAvatarsAt("/face");
  EXPECT_TRUE(Msgr().Reload());
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return frame_.Of(8604).size() == 1; }));
  EXPECT_EQ(0u, http_.Requests().at(0).target.find("/face?uid=77"));
}

// The server holds the avatar's response: the download ends at the HTTP client's receive
// time-out, well inside the shut-down's bound, and the task gives the manager back.
TEST_F(MsgrLifecycle, ShutdownWhileTheServerHoldsTheAvatarReturnsWithinItsBound) {
  ServeAvatarsAt("/silent");
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  ASSERT_NE(0, Msgr().LoadAvatar(kUser, 0));
  ASSERT_TRUE(TestEnv::WaitFor([&] { return http_.SilentConnections() == 1; }));
  EXPECT_EQ(1, Msgr().RefCount());

  std::atomic<bool> done{false};
  std::thread driver([&] {
    clock.Advance(CInetHttpSocket::kReceiveTimeoutMs + 1000);
    while (!done) {
      clock.Advance(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  const uint64_t started = clock.NowMs();
  Msgr().Shutdown();
  const uint64_t waited = clock.NowMs() - started;
  done = true;
  driver.join();
  EXPECT_LT(waited, MsgrMgr::kShutdownWaitMs);
  EXPECT_EQ(0, Msgr().RefCount());
}

class TaskEntry : public TaskFixture {};

TEST_F(TaskEntry, QueuedHistoryTasksHaveTheirOwnIdsAndShutdownCancelsThem) {
  OwnerWindow owner;
  const LONG first = Msgr().StartGetMessages(3, 55, kUser, 0, owner);
  const LONG second = Msgr().StartGetMessages(3, 55, kUser, 0, owner);
  const LONG third = Msgr().StartGetMessages2(3, 55, kUser, 0, 20, owner);
  EXPECT_NE(first, second);
  EXPECT_NE(second, third);
  Msgr().Shutdown();
  // Dropped at the engine's next tick instead of running after their delay.
  const LONG ticks = Netlib::TaskEngine::Instance().Ticks();
  ASSERT_TRUE(TestEnv::WaitFor([&] { return Netlib::TaskEngine::Instance().Ticks() >= ticks + 2; }));
  for (LONG id : {first, second, third}) EXPECT_EQ(nullptr, Netlib::TaskEngine::Instance().FindTask(id));
  CoreTest::Pump();
  EXPECT_TRUE(owner.completions.empty());
  EXPECT_EQ(0, directory_.Requests(ROOT::GetMessagesT<ROOT::RootData>::kType));
}

TEST_F(TaskEntry, ReloadTasksStartSinceTheNewestStoredMessage) {
  struct tm noon {};
  noon.tm_year = 124;
  noon.tm_mon = 0;
  noon.tm_mday = 2;
  noon.tm_hour = 12;
  noon.tm_isdst = -1;
  const struct {
    bool stored;
    double since;
  } cases[] = {{false, 0}, {true, 45293.5}};
  for (const auto& c : cases) {
    if (c.stored) {
      DB::tMessage row;
      row.msg_tp = 3;
      row.msg_id = L"{m1}";
      row.peer_id = 55;
      row.msg_time = _mktime64(&noon);
      row.context = L"<Msg/>";
      LocalDB::Instance().Insert(row);
    }
    for (LONG id : {Msgr().StartReloadFriends(100), Msgr().StartReloadGroups(100)}) {
      Netlib::TaskBase* task = Netlib::TaskEngine::Instance().FindTask(id);
      ASSERT_NE(nullptr, task);
      EXPECT_DOUBLE_EQ(c.since, dynamic_cast<CTask_Reload*>(task)->since) << c.stored;
      task->Release();
    }
    Msgr().Shutdown();
  }
}

// The friend reload queues its friend list only when it holds friends, and ends with
// ReloadFriends in any case; the group reload likewise with ReloadGroups.
TEST_F(TaskEntry, ReloadTasksQueueTheDirectoryRepliesToTheCore) {
  Msgr().StartReloadFriends(0);
  Msgr().StartReloadGroups(0);
  ASSERT_TRUE(CoreTest::PumpUntil([&] {
    return Recorder().Count(UI::ReloadFriendsT<UI::UiData>::kType) == 1 &&
           Recorder().Count(UI::ReloadGroupsT<UI::UiData>::kType) == 1;
  }));
  // The user has no groups: the stored ones stay, and nothing else is asked.
  EXPECT_EQ(Recorder().Count(ROOT::GetGroupsByUserT<ROOT::RootData>::kType), 0);
  EXPECT_EQ(directory_.Requests(ROOT::GetGroupMembersByUserT<ROOT::RootData>::kType), 0);
}

}  // namespace
