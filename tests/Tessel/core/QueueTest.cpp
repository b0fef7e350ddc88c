#include <boost/make_shared.hpp>

#include <map>
#include <thread>
#include <vector>

#include "CoreFixture.h"
#include "Platform/kernel/Threads.h"
#include "Platform/user/User.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/main/ClientWiring.h"

namespace CoreTest {
namespace {

typedef UI::FriendInfoChangedT<UI::UiData> Numbered;

boost::shared_ptr<Numbered> MakeNumbered(int value) {
  auto event = boost::make_shared<Numbered>();
  event->friend_id = value;
  return event;
}

class CoreQueue : public CoreFixture {};

TEST_F(CoreQueue, EventsFromSeveralThreadsArriveOnTheWindowThreadInEachProducersOrder) {
  RecordingFrame target;
  const int kProducers = 4;
  const int kEach = 500;
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([&, p] {
      for (int i = 0; i < kEach; ++i) EXPECT_TRUE(core_->PostData(target, MakeNumbered(p * 100000 + i)));
    });
  }
  ASSERT_TRUE(PumpUntil([&] { return target.Of(Numbered::kType).size() == kProducers * kEach; }));
  for (std::thread& t : producers) t.join();

  std::map<int, int> next;  // producer -> the number it must deliver next
  for (const Delivery& d : target.Of(Numbered::kType)) {
    EXPECT_EQ(d.thread, GetCurrentThreadId());
    const int producer = d.value / 100000;
    EXPECT_EQ(d.value % 100000, next[producer]++) << "producer " << producer;
  }
  for (int p = 0; p < kProducers; ++p) EXPECT_EQ(next[p], kEach);
}

TEST_F(CoreQueue, OneThreadsEventsArriveInTheirOrderAndEmptyWakeUpsDoNothing) {
  RecordingFrame target;
  ASSERT_TRUE(core_->PostData(target, MakeNumbered(1)));
  ASSERT_TRUE(core_->PostData(target, MakeNumbered(2)));
  // A wake-up that finds the queue already drained.
  PostMessageW(window_, Tessel::kMsgDrainQueue, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return target.Of(Numbered::kType).size() == 2; }));
  Pump();
  const auto got = target.Of(Numbered::kType);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].value, 1);
  EXPECT_EQ(got[1].value, 2);
}

// The drain goes on after a handler threw: the exception stays inside the delivery.
TEST_F(CoreQueue, AHandlerThatThrowsDoesNotStopTheDrain) {
  RecordingFrame thrower(false);
  RecordingFrame target;
  thrower.onEvent = [](UINT) { throw std::runtime_error("handler failed"); };
  ASSERT_TRUE(core_->PostData(thrower, MakeNumbered(1)));
  ASSERT_TRUE(core_->PostData(target, MakeNumbered(2)));
  ASSERT_TRUE(PumpUntil([&] { return target.Of(Numbered::kType).size() == 1; }));
  EXPECT_EQ(thrower.Of(Numbered::kType).size(), 1u);
  EXPECT_EQ(core_->PerformDataTo(thrower, MakeNumbered(3).get()), 0);
}

// Without a fixture: the core's window does not exist before Create and after its destruction.
TEST(CoreQueueLifetime, PostingWithoutTheHiddenWindowReturnsZeroAndDeliversNothing) {
  Tessel* core = Tessel::Instance();
  RecordingFrame target(false);
  EXPECT_EQ(core->PostData(target, MakeNumbered(1)), 0);
  EXPECT_EQ(core->PostDataToSelf(MakeNumbered(1)), 0);

  WireClient();
  HWND window = core->Create();
  ASSERT_TRUE(window);
  Pump();
  core->CloseFrame(nullptr);
  ASSERT_TRUE(DestroyWindow(window));
  EXPECT_EQ(core->PostData(target, MakeNumbered(2)), 0);
  Pump();
  EXPECT_TRUE(target.Of(Numbered::kType).empty());
}

}  // namespace
}  // namespace CoreTest
