#include <gtest/gtest.h>

#include <thread>

#include "CoreFixture.h"
#include <boost/make_shared.hpp>

#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/meeting/MeetClient.h"
#include "Tessel/meeting/PageWindow.h"

namespace {

class WindowClient : public MEET::CMeetClient {
 public:
  explicit WindowClient(HWND window) : window_(window) {}
  HWND GetNotifyWindow() override { return window_; }

 private:
  HWND window_;
};

class PageRegistryThroughCore : public CoreTest::CoreFixture {};

TEST_F(PageRegistryThroughCore, AnEventPostedFromAWorkerReachesTheWindowOnItsThread) {
  PageWindow window;
  WindowClient client(window.m_hWnd);
  const auto event = boost::make_shared<UI::MeetNetErrorT<UI::UiData>>();
  BOOL posted = FALSE;
  std::thread worker([&] { posted = client.PostData(event); });
  worker.join();
  EXPECT_TRUE(posted);
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return !window.events.empty(); }));
  EXPECT_EQ(window.events[0].message, static_cast<UINT>(UI::MeetNetErrorT<UI::UiData>::kType));
  EXPECT_EQ(window.events[0].data, event.get());
  EXPECT_EQ(window.events[0].thread, std::this_thread::get_id());
}

}  // namespace
