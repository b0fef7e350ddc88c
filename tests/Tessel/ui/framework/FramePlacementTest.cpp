#include <gtest/gtest.h>

#include <vector>

#include "Platform/user/SystemSettings.h"
#include "Tessel/ui/chat/FileView.h"
#include "Tessel/ui/framework/FrameCascade.h"
#include "Tessel/ui/meeting/InviteRecvView.h"

// Found by the comparisons of std::vector, which look in the global namespace of RECT.
static bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

namespace {

void SetWorkArea(RECT area) { ASSERT_TRUE(SystemParametersInfoW(SPI_SETWORKAREA, 0, &area, 0)); }

std::vector<RECT> Cascade(htmlayout::CFrameCascade& cascade, const RECT& area, int count) {
  std::vector<RECT> out;
  for (int i = 0; i < count; ++i) out.push_back(cascade.Next(area));
  return out;
}

TEST(FrameCascade, StepsFromTheCentreAndWrapsBackToIt) {
  htmlayout::CFrameCascade cascade(340, 200);
  const std::vector<RECT> got = Cascade(cascade, RECT{0, 0, 800, 570}, 8);
  const std::vector<RECT> want = {{260, 215, 600, 415}, {290, 245, 630, 445}, {320, 275, 660, 475},
                                  {350, 305, 690, 505}, {380, 335, 720, 535}, {410, 365, 750, 565},
                                  {230, 185, 570, 385}, {260, 215, 600, 415}};
  EXPECT_EQ(got, want);
}

// The wrap tests the right coordinate, not the width: with a task bar on the left a frame may
// stand past the work area before the cascade wraps.
TEST(FrameCascade, ComparesWithTheRightCoordinateOfAnOffsetWorkArea) {
  htmlayout::CFrameCascade cascade(340, 200);
  const std::vector<RECT> got = Cascade(cascade, RECT{100, 0, 800, 900}, 10);
  EXPECT_EQ(got[8], (RECT{550, 620, 890, 820}));
  EXPECT_EQ(got[9], (RECT{280, 350, 620, 550}));
}

TEST(FrameCascade, KeepsTheFirstCentreWhenTheWorkAreaChanges) {
  htmlayout::CFrameCascade cascade(340, 200);
  cascade.Next(RECT{0, 0, 800, 570});
  EXPECT_EQ(cascade.Next(RECT{0, 0, 1280, 1000}), (RECT{290, 245, 630, 445}));
  // The wrap centres on the work area of its own call.
  EXPECT_EQ(cascade.Next(RECT{0, 0, 500, 400}), (RECT{80, 100, 420, 300}));
}

TEST(FrameCascade, AnUnreadableWorkAreaCentresOnTheOrigin) {
  htmlayout::CFrameCascade cascade(340, 200);
  const std::vector<RECT> got = Cascade(cascade, RECT{0, 0, 0, 0}, 2);
  EXPECT_EQ(got[0], (RECT{-170, -100, 170, 100}));
  EXPECT_EQ(got[1], (RECT{-170, -100, 170, 100}));
}

TEST(FramePolicies, FileFramesShareOneCascadeForTheProcess) {
  SetWorkArea(RECT{0, 0, 800, 570});
  RECT first{}, second{};
  ASSERT_TRUE(CFileFramePolicy::GetFrameRect(first));
  ASSERT_TRUE(CFileFramePolicy::GetFrameRect(second));
  EXPECT_EQ(second.left - first.left, 30);
  EXPECT_EQ(second.top - first.top, 30);
  EXPECT_EQ(second.right - second.left, 340);
  EXPECT_EQ(second.bottom - second.top, 200);
  EXPECT_EQ(CFileFramePolicy::GetExStyle(), DWORD{WS_EX_TOPMOST});
}

TEST(FramePolicies, InvitationsStandInTheBottomRightCorner) {
  const struct {
    RECT area;
    RECT want;
  } cases[] = {
      {{0, 0, 800, 570}, {510, 400, 790, 560}},
      {{0, 0, 0, 0}, {-290, -170, -10, -10}},
  };
  for (const auto& c : cases) {
    SetWorkArea(c.area);
    RECT got{};
    ASSERT_TRUE(CInviteRecvFramePolicy::GetFrameRect(got));
    EXPECT_EQ(got, c.want);
  }
  EXPECT_EQ(CInviteRecvFramePolicy::GetExStyle(), DWORD{WS_EX_TOPMOST});
}

}  // namespace
