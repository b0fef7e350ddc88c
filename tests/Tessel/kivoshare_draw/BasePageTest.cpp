#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tessel/kivoshare_draw/BasePage.h"

namespace {

class RecordingPage : public CBasePage {
 public:
  void ApplyPageInfo(const std::string& text) override { applied.push_back(text); }
  bool IsReady() override { return ready; }
  std::vector<std::string> applied;
  bool ready = false;
};

TEST(SharePageBase, AnEmptyTextQueuesNothing) {
  RecordingPage page;
  page.QueuePageInfo("");
  page.QueuePageInfo(nullptr);
  page.ready = true;
  page.FlushPageInfo();
  EXPECT_TRUE(page.applied.empty());
}

TEST(SharePageBase, TextsBeforeThePageIsReadyAreAppliedInOrderAtTheFirstFlush) {
  RecordingPage page;
  page.QueuePageInfo("<page id=\"1\"/>");
  page.QueuePageInfo("<page id=\"2\"/>");
  EXPECT_TRUE(page.applied.empty());
  page.ready = true;
  page.FlushPageInfo();
  EXPECT_EQ(page.applied, (std::vector<std::string>{"<page id=\"1\"/>", "<page id=\"2\"/>"}));
  // Once ready, a text is applied as it comes, and nothing is applied twice.
  page.QueuePageInfo("<page id=\"3\"/>");
  page.FlushPageInfo();
  EXPECT_EQ(page.applied.size(), 3u);
  EXPECT_EQ(page.applied.back(), "<page id=\"3\"/>");
}

TEST(SharePageBase, KeysAndTheLocalMembersRole) {
  RecordingPage page;
  EXPECT_EQ(page.GetStatus(), 0);
  EXPECT_EQ(page.SendPageInfo(), 0);
  EXPECT_EQ(page.BuildPageInfo(), nullptr);
  page.SetUser(5);
  page.SetHost(6);
  EXPECT_FALSE(page.IsPresenter());
  page.SetHost(5);
  EXPECT_TRUE(page.IsPresenter());
}

}  // namespace
