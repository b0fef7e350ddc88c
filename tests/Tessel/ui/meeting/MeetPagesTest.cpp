// The pages of the meeting window: the role and the chairman they show, the broadcast that offers
// them the window's events one at a time, and the packets a page gets only while registered.
#include <gtest/gtest.h>

#include "MeetWindowFixture.h"
#include "Tessel/core/CoreFixture.h"

namespace MeetWindowTest {
namespace {

class MeetPages : public Fixture {};

std::wstring PageBody(CMeetPage& page, const char* attribute) {
  return page.GetRootElement().find_first("body").attribute(attribute);
}

TEST_F(MeetPages, PagesShowTheOwnRoleAndWhetherTheUserHoldsTheChair) {
  ASSERT_TRUE(Open(5, MeetRoles::kAssistant));
  CMeetPage& start = View().StartPage();
  EXPECT_EQ(start.GetPageType(), 11);
  EXPECT_EQ(PageBody(start, "role"), L"assistant");
  Join(kAnn, 0, {{kSelf, 2}, {kAnn, 3}});
  EXPECT_EQ(PageBody(start, "host"), L"false");
  Change(kSelf, 0, {});
  EXPECT_EQ(PageBody(start, "host"), L"true") << "the chairman's change reaches the page";
  EXPECT_EQ(Body("host"), L"true");
}

TEST_F(MeetPages, AnEventNobodyTakesReachesEveryPageWithAWindowUntilOneTakesIt) {
  ASSERT_TRUE(Open(5));
  TestPage first(View(), 2), second(View(), 3), windowless(View(), 7);
  windowless.DestroyWindow();
  MEET::ShareModeT<MEET::MeetData> share;  // the window does nothing with it

  int answer = -1;
  EXPECT_EQ(Deliver(share, kAnn, 0, &answer), 0);
  EXPECT_EQ(answer, 0) << "no page took it";
  EXPECT_EQ(first.events, std::vector<UINT>{7229});
  EXPECT_EQ(second.events, std::vector<UINT>{7229});
  EXPECT_TRUE(windowless.events.empty());

  // The pages are asked in the order of their objects; the first that takes it is the last asked.
  TestPage& earlier = &first < &second ? first : second;
  TestPage& later = &first < &second ? second : first;
  earlier.claims = 7229;
  Deliver(share, kAnn, 0, &answer);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(earlier.events.size(), 2u);
  EXPECT_EQ(later.events.size(), 1u);
}

TEST_F(MeetPages, APageIsOfferedPacketsOnlyWhileItsWindowLives) {
  ASSERT_TRUE(Open(5));
  TestPage page(View(), 12);
  const char packet[40] = {};
  int handled = 0;
  View().DispatchAudio(packet, sizeof packet, &handled);
  EXPECT_EQ(page.audioPackets, 1);
  EXPECT_EQ(handled, 0) << "the base keeps no packet";
  page.DestroyWindow();
  View().DispatchAudio(packet, sizeof packet, &handled);
  EXPECT_EQ(page.audioPackets, 1);
}

}  // namespace
}  // namespace MeetWindowTest
