// The message-history tasks against the directory test server.
#include <gtest/gtest.h>

#include <ctime>
#include <new>

#include "Common/OleDate.h"
#include "TaskFixture.h"
#include "Tessel/db/tMessage.h"
#include "Tessel/managers/CTask_GetMessages.h"
#include "Tessel/net/root/RootMessages.h"
#include "support/TestSupport.h"

namespace {

typedef ROOT::GetMessagesT<ROOT::RootData> GetMessages;
typedef ROOT::GetMessages2T<ROOT::RootData> GetMessages2;

__time64_t LocalTime(int year, int month, int day, int hour) {
  struct tm t {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_isdst = -1;
  return _mktime64(&t);
}

// The OLE date of the epoch as the local clock shows it, worked out apart from the task.
double LocalEpochDate() {
  const time_t zero = 0;
  struct tm t {};
  localtime_r(&zero, &t);
  const int day = t.tm_year == 70 ? 25569 : 25568;
  return day + (t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec) / 86400.0;
}

// A history task whose directory request fails with an exception on the way.
template <class Thrown>
class ThrowingHistory : public CTask_GetMessages2 {
 protected:
  BOOL RunRequest(ROOT::RootData&) override { throw Thrown(); }
};
template <class Thrown>
using ThrowingHistoryTask = Netlib::TaskImpl<Netlib::SearchableTask<ThrowingHistory<Thrown>>, Netlib::NullOwner,
                                             Netlib::NullOwnerCanceled<Netlib::NullOwner>>;
struct NotAnException {};

class HistoryTasks : public TaskFixture {
 protected:
  void SetUp() override {
    TaskFixture::SetUp();
    ROOT::MessageT<SmartData::IData> m;
    m.msg_tp = 3;
    m.from_id = kPeer;
    m.to_id = kUser;
    m.context = L"<Msg/>";
    m.msg_time = 45293.5;
    directory_.AddMessage(m);
  }

  static void StoreLocal(int peer, __time64_t time) {
    DB::tMessage row;
    row.msg_tp = 3;
    row.msg_id = L"{local-1}";
    row.peer_id = peer;
    row.from_id = peer;
    row.to_id = kUser;
    row.msg_time = time;
    row.context = L"<Msg/>";
    LocalDB::Instance().Insert(row);
  }

  template <class Task>
  static LONG Run(Task* task) {
    const LONG id = task->id;
    task->Execute(0);
    return id;
  }

  template <class Request>
  Request Sent() {
    Request sent;
    const std::vector<uint8_t> raw = directory_.LastRequest(Request::kType);
    EXPECT_TRUE(ROOT::LoadData(sent, raw.data(), raw.size()));
    return sent;
  }

  static constexpr int kPeer = 55;
  OwnerWindow owner_;
};

TEST_F(HistoryTasks, WithoutTimeAsksFromTheNewestStoredMessageOfThePeer) {
  StoreLocal(kPeer, LocalTime(2024, 1, 2, 12));
  auto* task = new GetMessagesTask();
  // The peer is whichever id is not the own user.
  task->Init(owner_, 3, kUser, kPeer, 0);
  const LONG id = Run(task);
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return !owner_.completions.empty(); }));
  const GetMessages sent = Sent<GetMessages>();
  EXPECT_DOUBLE_EQ(45293.5, sent.since);
  EXPECT_EQ(kUser, sent.id1);
  EXPECT_EQ(kPeer, sent.id2);
  EXPECT_EQ(3, sent.tp);
  EXPECT_EQ(id, owner_.completions[0].task_id);
  EXPECT_EQ(1, owner_.completions[0].result);
  // The reply went through the core's queue ahead of the completion.
  EXPECT_EQ(1u, Recorder().Count(GetMessages::kType));
}

TEST_F(HistoryTasks, WithNothingStoredAsksFromTheLocalEpoch) {
  Run([&] {
    auto* task = new GetMessagesTask();
    task->Init(owner_, 0, kPeer, 0, 0);
    return task;
  }());
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return !owner_.completions.empty(); }));
  const GetMessages sent = Sent<GetMessages>();
  EXPECT_DOUBLE_EQ(LocalEpochDate(), sent.since);
  EXPECT_EQ(0, sent.tp);  // type 0 is not given
  EXPECT_EQ(0, sent.id2);
}

TEST_F(HistoryTasks, GetMessages2AsksBeforeNowWithItsLimit) {
  const double before = LocalTimeToOleDate(std::time(nullptr));
  Run([&] {
    auto* task = new GetMessages2Task();
    task->Init(owner_, 3, kPeer, kUser, 0, 20);
    return task;
  }());
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return !owner_.completions.empty(); }));
  const GetMessages2 sent = Sent<GetMessages2>();
  EXPECT_GE(sent.time, before);
  EXPECT_LE(sent.time, LocalTimeToOleDate(std::time(nullptr)));
  EXPECT_EQ(20, sent.limit);
  EXPECT_EQ(1, owner_.completions[0].result);
}

TEST_F(HistoryTasks, FailedRequestCompletesWithZeroAndQueuesNothing) {
  directory_.Stop();
  Run([&] {
    auto* task = new GetMessages2Task();
    task->Init(owner_, 3, kPeer, kUser, 0, 20);
    return task;
  }());
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return !owner_.completions.empty(); }));
  EXPECT_EQ(0, owner_.completions[0].result);
  CoreTest::Pump();
  EXPECT_EQ(0u, Recorder().Count(GetMessages2::kType));
}

TEST_F(HistoryTasks, ARequestThatThrowsStillCompletesWithZeroAndReleasesTheTask) {
  const LONG ids[] = {
      Run([&] {
        auto* task = new ThrowingHistoryTask<std::bad_alloc>();
        task->Init(owner_, 3, kPeer, kUser, 0, 20);
        return task;
      }()),
      Run([&] {
        auto* task = new ThrowingHistoryTask<NotAnException>();
        task->Init(owner_, 3, kPeer, kUser, 0, 20);
        return task;
      }()),
  };
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return owner_.completions.size() == 2; }));
  for (const auto& done : owner_.completions) EXPECT_EQ(0, done.result);
  EXPECT_NE(owner_.completions[0].task_id, owner_.completions[1].task_id);
  for (LONG id : ids) {
    EXPECT_TRUE(TestEnv::WaitFor([id] {
      Netlib::TaskBase* task = Netlib::TaskEngine::Instance().FindTask(id);
      if (task) task->Release();
      return !task;
    })) << id;
  }
  EXPECT_EQ(0u, Recorder().Count(GetMessages2::kType));
}

TEST_F(HistoryTasks, OwnerGoneBeforeCompletionGetsNothingWhileTheReplyIsStillHandedOn) {
  auto gone = std::make_unique<OwnerWindow>();
  const HWND window = *gone;
  auto* task = new GetMessages2Task();
  task->Init(window, 3, kPeer, kUser, 0, 20);
  // Held by the directory server until the window is gone.
  directory_.QueueFaults({TestServers::Fault{TestServers::Fault::kPieces, 0, 2, 300}});
  Run(task);
  gone.reset();
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return Recorder().Count(GetMessages2::kType) == 1; }));
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace
