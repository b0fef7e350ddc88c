// The core's end of the messenger traffic: what the traffic delivers and reports becomes the
// events of the user-interface thread.
#include <gtest/gtest.h>

#include <vector>

#include "Tessel/core/MsgrTrafficEvents.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/net/msgr/MsgrMessages.h"

namespace {

class MsgrTrafficEventsTest : public ::testing::Test {
 protected:
  template <class R>
  std::vector<const R*> EventsOf() {
    std::vector<const R*> out;
    for (auto& e : posted_) {
      if (auto* r = dynamic_cast<const R*>(e.get())) out.push_back(r);
    }
    return out;
  }

  std::vector<boost::shared_ptr<SmartData::IData>> posted_;
  int state_ = 2;
  MsgrTrafficEvents events_{[this](const boost::shared_ptr<SmartData::IData>& e) { posted_.push_back(e); },
                            [this] { return state_; }};
};

TEST_F(MsgrTrafficEventsTest, TransportFailuresBecomeEvents) {
  events_.ReportTimeout(41);
  events_.ReportError(10054);
  const auto timeouts = EventsOf<UI::MsgrTimeoutT<UI::UiData>>();
  ASSERT_EQ(timeouts.size(), 1u);
  EXPECT_EQ(timeouts[0]->task, 41);
  EXPECT_EQ(timeouts[0]->GetType(), 8602);
  const auto errors = EventsOf<UI::MsgrNetErrorT<UI::UiData>>();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0]->error, 10054);
}

TEST_F(MsgrTrafficEventsTest, RecordsArePostedAsTheyCame) {
  boost::shared_ptr<SmartData::IData> record(new MSGR::KeepT<MSGR::MsgrData>);
  events_.Deliver(record);
  ASSERT_EQ(posted_.size(), 1u);
  EXPECT_EQ(posted_[0], record);
}

TEST_F(MsgrTrafficEventsTest, OnlineOnlyInTheOnlineState) {
  for (int state : {0, 1, 3}) {
    state_ = state;
    EXPECT_FALSE(events_.IsOnline()) << state;
  }
  state_ = 2;
  EXPECT_TRUE(events_.IsOnline());
}

}  // namespace
