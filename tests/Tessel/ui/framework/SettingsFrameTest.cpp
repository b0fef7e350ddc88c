// Settings pages in their "skindialog.htm" frames: the buttons of the page and of the skin, where
// the frame opens, a second request for another panel, and the kinds that keep pages apart.
#include <string>

#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "FrameFixture.h"
#include "Tessel/ui/framework/CfgInfo.h"
#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/main/CfgUser.h"
#include "Tessel/ui/main/ProfilePage.h"

namespace {

// A settings page on the information page's markup, whose strip "config" has the panels
// "panel-request" (current), "panel-system" and "panel-news".
class CountingPage : public CCfgPage {
 public:
  static constexpr int kFrameKind = 3911;
  static CountingPage* last;

  BOOL Init(int id, int param, const wchar_t* panel) {
    last = this;
    return CCfgPage::Init(id, param, panel);
  }
  std::wstring GetHtmlFile() const override { return L"cfgInfo.htm"; }
  void Update() override { ++updates; }
  BOOL Reload() override {
    ++reloads;
    return TRUE;
  }
  // Counted past the page's end, since closing deletes it.
  static int updates;
  static int reloads;
};
CountingPage* CountingPage::last = nullptr;
int CountingPage::updates = 0;
int CountingPage::reloads = 0;

typedef htmlayout::CHTMLFrameT<CountingPage, CConfigFramePolicy> CountingFrame;

class SettingsFrame : public FrameTest::Fixture {
 protected:
  static HWND View(HWND frame) { return GetWindow(frame, GW_CHILD); }
  static std::wstring CurrentTab(HWND frame) {
    htmlayout::dom::element root = htmlayout::dom::element::root_element(View(frame));
    for (const htmlayout::dom::element& tab : root.find_all(".strip > [panel]")) {
      if (tab.get_state(STATE_CURRENT)) return tab.attribute("panel");
    }
    return std::wstring();
  }
  static void Click(HWND window, const char* id) {
    htmlayout::dom::element el = htmlayout::dom::element::root_element(window).find_first("[id='%s']", id);
    ASSERT_TRUE(el.is_valid()) << id;
    const RECT box = el.get_location(ROOT_RELATIVE | BORDER_BOX);
    const LPARAM at = MAKELPARAM((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(window, WM_LBUTTONUP, 0, at);
  }
};

TEST_F(SettingsFrame, ThePagesAndTheSkinsButtonsApplyReloadAndClose) {
  const struct {
    const char* id;
    bool onSkin;
    int updates;
    int reloads;
    bool closes;
  } cases[] = {
      {"BTN_OK", false, 1, 1, true},      {"BTN_CANCEL", false, 0, 1, true}, {"BTN_CLOSE", true, 1, 1, true},
      {"BTN_APPLY", false, 1, 1, false},  {"BTN_REFRESH", false, 0, 2, false},
  };
  for (const auto& c : cases) {
    CountingPage::updates = CountingPage::reloads = 0;
    HWND frame = CountingFrame::OpenFrame(nullptr, 7, 0, nullptr, SW_SHOW);
    ASSERT_TRUE(frame);
    if (std::string(c.id) == "BTN_APPLY" || std::string(c.id) == "BTN_REFRESH") {
      HtmlCommandRecord record{};
      record.window = View(frame);
      record.code = HTMLCMD_BUTTON_CLICK;
      wcsncpy(record.id, std::wstring(c.id, c.id + strlen(c.id)).c_str(), HTML_COMMAND_ID_LENGTH - 1);
      SendMessageW(View(frame), WM_HTMLCOMMAND, HTMLCMD_BUTTON_CLICK, reinterpret_cast<LPARAM>(&record));
    } else {
      Click(c.onSkin ? frame : View(frame), c.id);
    }
    Pump();
    EXPECT_EQ(CountingPage::updates, c.updates) << c.id;
    EXPECT_EQ(CountingPage::reloads, c.reloads) << c.id;
    EXPECT_EQ(!IsWindow(frame), c.closes) << c.id;
    if (IsWindow(frame)) DestroyWindow(frame);
  }
}

TEST_F(SettingsFrame, OpensCentredOrAgainstTheRightAndBottomEdges) {
  const struct {
    RECT area;
    RECT frame;
  } cases[] = {
      {RECT{0, 0, 1920, 1040}, RECT{710, 345, 1210, 695}},
      {RECT{0, 0, 400, 300}, RECT{-100, -50, 400, 300}},
  };
  for (const auto& c : cases) {
    SystemParametersInfoW(SPI_SETWORKAREA, 0, const_cast<RECT*>(&c.area), 0);
    RECT got{};
    ASSERT_TRUE(CConfigFramePolicy::GetFrameRect(got));
    EXPECT_EQ(got.left, c.frame.left);
    EXPECT_EQ(got.top, c.frame.top);
    EXPECT_EQ(got.right, c.frame.right);
    EXPECT_EQ(got.bottom, c.frame.bottom);
  }
}

TEST_F(SettingsFrame, AskingForAnotherPanelSwitchesTheOpenFrame) {
  HWND frame = CountingFrame::OpenFrame(nullptr, 7, 0, nullptr, SW_SHOW);
  ASSERT_TRUE(frame);
  CountingPage* page = CountingPage::last;
  EXPECT_EQ(CurrentTab(frame), L"panel-request");
  EXPECT_EQ(CountingFrame::OpenFrame(nullptr, 7, 0, L"panel-news", SW_SHOW), frame);
  EXPECT_EQ(CountingPage::last, page);  // no second page
  EXPECT_EQ(CurrentTab(frame), L"panel-news");
  EXPECT_EQ(CountingFrame::OpenFrame(nullptr, 7, 0, nullptr, SW_SHOW), frame);
  EXPECT_EQ(CurrentTab(frame), L"panel-news");  // no panel asked: it stays
  DestroyWindow(frame);
}

TEST_F(SettingsFrame, TheUserPageAndAProfileOfTheSameUserAreTwoFrames) {
  HWND user = CCfgUserFrame::OpenFrame(nullptr, 7, 0, nullptr, SW_SHOW);
  HWND profile = CProfileFrame::OpenFrame(nullptr, 7, 0, nullptr, SW_SHOW);
  ASSERT_TRUE(user);
  ASSERT_TRUE(profile);
  EXPECT_NE(user, profile);
  EXPECT_EQ(web_.core->QueryFrame(CCfgUser::kFrameKind, 7, 0, nullptr), user);
  EXPECT_EQ(web_.core->QueryFrame(CProfilePage::kFrameKind, 7, 0, nullptr), profile);
  EXPECT_NE(CCfgInfo::kFrameKind, 3001);
  DestroyWindow(user);
  DestroyWindow(profile);
}

}  // namespace
