// A deck shared in class end to end, on the office and the file servers: the presenter's slide
// control uploads the deck through the real converter, a member's control downloads it, and the
// member's page follows the presenter's slide from the page info the page lists carry.
#include <tinyxml.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "OfficeMaterial.h"
#include "Platform/kernel/CodePages.h"
#include "ShareFixture.h"
#include "Tessel/managers/FileTaskFixture.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/ui/meeting/MeetSharePPTCtrl.h"
#include "support/TestSupport.h"

namespace ShareTest {
namespace {

class SlideShareCtrlRoad : public FileTasks::FileTaskTest {
 protected:
  static void SetUpTestSuite() { ShareFixture::SetUpTestSuite(); }
  static void TearDownTestSuite() { ShareFixture::TearDownTestSuite(); }
  // The real converter of the program folder.
  std::string ProgramFolder() const override { return TestEnv::BinDir() + "/"; }
  // The meeting's file servers listen on the standard port, which the download takes: an FTP
  // server of the test's own at port 21 of a loopback address of its own, which only a private
  // network namespace lets a test bind. False when there is none.
  bool StandardPortServer() {
    const std::string folder = TestEnv::Root() + "/standard";
    TestEnv::WriteFile(folder + "/.keep", "");
    const unsigned pid = static_cast<unsigned>(getpid());
    const std::string host = "127." + std::to_string((pid >> 8) & 0xFF) + "." + std::to_string(pid & 0xFF) + ".1";
    standard_ = std::make_unique<TestFtp::Server>(folder, host, 21);
    if (!standard_->Running()) return false;
    SetConfig(L"domain", L"file", FileTasks::W(host).c_str());
    return true;
  }
  void SetUp() override {
    FileTaskTest::SetUp();
    // The core answers for the logged-in user, who is member 42 here.
    MEET::CoreHooks hooks;
    hooks.selfUserId = [] { return static_cast<int>(kSelf); };
    MEET::SetCoreHooks(hooks);
  }
  void TearDown() override {
    presenters_.CloseAllPageCtrls();
    followers_.CloseAllPageCtrls();
    FileTaskTest::TearDown();
  }

  // Waits until the control's transfer ended and its page shows a deck.
  bool Shows(CMeetSharePPTCtrl& control) {
    return PumpUntil([&] { return !control.Busy() && control.PageWindow() && control.GetPageCount() > 0; });
  }

  std::unique_ptr<TestFtp::Server> standard_;
  TestContainer presenters_, followers_;
};

TEST_F(SlideShareCtrlRoad, TheChairmansDeckReachesAMemberWhosePageFollowsToSlideFive) {
  SKIP_WITHOUT_OFFICE();
  if (!StandardPortServer()) GTEST_SKIP() << "port 21 can be bound only in a private network namespace";
  ASSERT_FALSE(OfficeMaterial::TwelveSlideDeck().empty()) << "the office made no deck";
  const std::string deck = UserFile("lesson.pptx", TestEnv::ReadFile(OfficeMaterial::TwelveSlideDeck()));

  auto* chairman = dynamic_cast<CMeetSharePPTCtrl*>(
      presenters_.Make(5, CMeetShareBaseCtrl::kSlides, kSelf, FileTasks::W(deck), L""));
  ASSERT_NE(chairman, nullptr);
  ASSERT_TRUE(Shows(*chairman)) << "uploaded and shown";
  EXPECT_EQ(chairman->GetPageCount(), 12);
  ASSERT_FALSE(chairman->FileUrl().empty());

  auto* member = dynamic_cast<CMeetSharePPTCtrl*>(
      followers_.Make(5, CMeetShareBaseCtrl::kSlides, kTeacher, L"", chairman->FileUrl()));
  ASSERT_NE(member, nullptr);
  ASSERT_TRUE(Shows(*member)) << "downloaded and shown";
  EXPECT_EQ(member->GetPageCount(), 12);
  EXPECT_EQ(member->GetCurrentPosition(), 1);

  htmlayout::dom::element select = ShareFixture::Find(*chairman, "CTRL_PAGE_SELECT");
  select.set_attribute("value", L"5/12");
  chairman->OnSelectSelectionChanged(select, select);
  ShareFixture::Pump();
  ASSERT_EQ(chairman->GetCurrentPosition(), 5);

  // The page list's entry for the page, as the share page sends it and the member's applies it.
  TiXmlDocument info;
  ASSERT_TRUE(chairman->GetPageXml(info));
  TiXmlPrinter printer;
  info.Accept(&printer);
  const std::string text = printer.CStr();
  member->ParsePageInfo(text.c_str(), static_cast<int>(text.size()));
  ShareFixture::Pump();
  EXPECT_EQ(member->GetCurrentPosition(), 5) << text;
  EXPECT_EQ(ShareFixture::Find(*member, "CTRL_PAGE_SELECT").find_first("caption").text(), L"5/12");
}

}  // namespace
}  // namespace ShareTest
