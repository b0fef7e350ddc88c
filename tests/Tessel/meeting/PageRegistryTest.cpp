#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "PageWindow.h"
#include "Tessel/meeting/MeetClient.h"

namespace {

class Event : public SmartData::IData {
 public:
  int GetType() const override { return 7230; }
  const wchar_t* GetName() const override { return L"TestEvent"; }
};

// Pages in the order the client offers them: ascending address.
std::vector<PageWindow*> InOfferOrder(std::vector<std::unique_ptr<PageWindow>>& pages) {
  std::vector<PageWindow*> order;
  for (auto& page : pages) order.push_back(page.get());
  std::sort(order.begin(), order.end());
  return order;
}

class PageRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) pages_.push_back(std::make_unique<PageWindow>());
    order_ = InOfferOrder(pages_);
  }
  void AddAll() {
    for (PageWindow* page : order_) client_.AddProcessor(page);
  }

  MEET::CMeetClient client_;
  std::vector<std::unique_ptr<PageWindow>> pages_;
  std::vector<PageWindow*> order_;
  const char packet_[4] = {1, 2, 3, 4};
};

TEST_F(PageRegistry, APacketWithNoPageIsDropped) {
  int handled = 0;
  client_.DispatchAudio(packet_, 4, &handled);
  client_.DispatchVideo(packet_, 4, &handled);
  EXPECT_EQ(handled, 0);
}

TEST_F(PageRegistry, PacketsGoToThePagesInOrderUntilOneTakesThem) {
  AddAll();
  order_[1]->claimPackets = true;
  int handled = 0;
  client_.DispatchAudio(packet_, 4, &handled);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(order_[0]->audio.size(), 1u);
  EXPECT_EQ(order_[1]->audio.size(), 1u);
  EXPECT_TRUE(order_[2]->audio.empty()) << "the first page that takes it ends the offer";
  client_.OnFilteredVideo(77, packet_, 4);
  EXPECT_EQ(order_[1]->video, std::vector<const char*>{packet_});
  EXPECT_TRUE(order_[2]->video.empty());
  EXPECT_TRUE(order_[0]->events.empty()) << "packets are not window messages";
}

TEST_F(PageRegistry, APageRegisteredTwiceIsOneEntry) {
  client_.AddProcessor(order_[0]);
  client_.AddProcessor(order_[0]);
  int handled = 0;
  client_.DispatchVideo(packet_, 4, &handled);
  EXPECT_EQ(order_[0]->video.size(), 1u);
  client_.RemoveProcessor(order_[0]);
  client_.RemoveProcessor(order_[1]);  // never registered
  client_.DispatchVideo(packet_, 4, &handled);
  EXPECT_EQ(order_[0]->video.size(), 1u);
}

TEST_F(PageRegistry, BroadcastStopsAtThePageThatHandlesTheEvent) {
  AddAll();
  order_[1]->claimEvents = true;
  order_[1]->answer = 42;
  Event event;
  int handled = 0;
  EXPECT_EQ(client_.BroadcastEvent(&event, &handled), 42);
  EXPECT_EQ(handled, 1);
  ASSERT_EQ(order_[0]->events.size(), 1u);
  EXPECT_EQ(order_[0]->events[0].message, 7230u);
  EXPECT_EQ(order_[0]->events[0].data, &event);
  EXPECT_EQ(order_[1]->events.size(), 1u);
  EXPECT_TRUE(order_[2]->events.empty());
}

TEST_F(PageRegistry, BroadcastNobodyHandlesGivesZero) {
  AddAll();
  for (PageWindow* page : order_) page->answer = 5;
  Event event;
  int handled = 7;
  EXPECT_EQ(client_.BroadcastEvent(&event, &handled), 0);
  EXPECT_EQ(handled, 0);
  for (PageWindow* page : order_) EXPECT_EQ(page->events.size(), 1u);
  MEET::CMeetClient empty;
  handled = 7;
  EXPECT_EQ(empty.BroadcastEvent(&event, &handled), 0);
  EXPECT_EQ(handled, 0);
}

TEST_F(PageRegistry, APageWhoseWindowIsGoneIsSkippedByEventsButStillOfferedPackets) {
  AddAll();
  order_[0]->DestroyWindow();
  Event event;
  int handled = 0;
  client_.BroadcastEvent(&event, &handled);
  EXPECT_TRUE(order_[0]->events.empty());
  EXPECT_EQ(order_[1]->events.size(), 1u);
  client_.DispatchAudio(packet_, 4, &handled);
  EXPECT_EQ(order_[0]->audio.size(), 1u);
}

TEST_F(PageRegistry, APageMayRemoveItselfWhileItHandlesAnEvent) {
  AddAll();
  order_[0]->onEvent = [&] {
    client_.RemoveProcessor(order_[0]);
    client_.AddProcessor(order_[2]);
  };
  Event event;
  int handled = 0;
  client_.BroadcastEvent(&event, &handled);
  EXPECT_EQ(order_[2]->events.size(), 1u);
  client_.DispatchAudio(packet_, 4, &handled);
  EXPECT_TRUE(order_[0]->audio.empty());
}

}  // namespace
