// The updater's window on its page: what the engine's messages show, the tray icon and its menu,
// the failure box, and where the mouse moves the window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/htmlayout/Dom.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/notifyarea/NotifyIcon.h"
#include "Platform/resources/Resources.h"
#include "Platform/user/Dialogs.h"
#include "Platform/user/Menus.h"
#include "Platform/user/MessageLoop.h"
#include "Platform/user/User.h"
#include "UpdaterFixture.h"
#include "Updrift/MainFrame.h"
#include "Updrift/TrayIconWnd.h"
#include "Updrift/UpdriftApp.h"
#include "support/TestSupport.h"

namespace {

using namespace UpdaterTest;
using Updrift::CMainFrame;
using Updrift::TrayIconWnd;

// The table of a language, from the program's own resources.
CLanguageTable Table(const wchar_t* code) {
  CLanguageTable table;
  HRSRC found = FindResourceW(nullptr, code, L"XML");
  if (found) table.LoadXml(LockResource(LoadResource(nullptr, found)), static_cast<int>(SizeofResource(nullptr, found)));
  return table;
}

class UpdaterWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    texts_ = Table(L"ENG");
    frame_ = std::make_unique<CMainFrame>(texts_, nullptr, Updrift::UpdateSettings());
    ASSERT_TRUE(frame_->Create());
  }
  HWND Tray() const { return FindWindowW(L"_Updrift_", L"_Updrift_"); }
  static bool Pump(const std::function<bool()>& done) {
    return TestEnv::WaitFor([&] {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      return done();
    });
  }

  CLanguageTable texts_;
  std::unique_ptr<CMainFrame> frame_;
};

TEST_F(UpdaterWindow, ItShowsItsPageCentredWithTheTitleAndATrayIcon) {
  EXPECT_EQ(texts_.GetText(L"IDT_TITLE_MSGBOX"), L"Confirm");
  EXPECT_TRUE(IsWindowVisible(*frame_));
  wchar_t title[64] = {0};
  GetWindowTextW(*frame_, title, 64);
  EXPECT_STREQ(title, L"Tessel Update");
  EXPECT_EQ(frame_->ElementText("window_caption"), L"Tessel Update");
  EXPECT_EQ(frame_->ElementText("update_state"), L"Initializing，please wait");
  EXPECT_EQ(frame_->ElementAttribute("update_state", "title"), L"Initializing，please wait");
  EXPECT_EQ(frame_->ElementText("label_total"), L"Overall progress");
  RECT box{}, work{};
  GetWindowRect(*frame_, &box);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(box.right - box.left, CMainFrame::kWidth);
  EXPECT_EQ(box.left - work.left, work.right - box.right);
  const Platform::NotifyIconState icon = Platform::NotifyIconOf(Tray(), TrayIconWnd::kIconId);
  EXPECT_TRUE(icon.present);
  EXPECT_NE(icon.icon, nullptr);  // icon 128 of the program's own
  EXPECT_EQ(icon.tip, L"Tessel Update");
  EXPECT_EQ(icon.callbackMessage, TrayIconWnd::kMsgIcon);
  // What the page asks for is among the program's own resources.
  for (const wchar_t* address : {L"res:main.htm", L"res:theme.css", L"res:skin_icon.png", L"res:caption_close.png"}) {
    const BYTE* bytes = nullptr;
    DWORD size = 0;
    EXPECT_TRUE(Updrift::FindOwnResource(address, bytes, size) && size > 0) << N(address);
  }
}

TEST_F(UpdaterWindow, ProgressShowsInTheBarsTheTitleAndTheStatus) {
  SendMessageW(*frame_, Updrift::kMsgTotalProgress, 4, 1);
  EXPECT_EQ(frame_->ElementAttribute("progress_total", "value"), L"25");
  wchar_t title[64] = {0};
  GetWindowTextW(*frame_, title, 64);
  EXPECT_STREQ(title, L"Tessel Update-(25%)");
  EXPECT_EQ(frame_->ElementText("window_caption"), L"Tessel Update-(25%)");
  EXPECT_EQ(Platform::NotifyIconOf(Tray(), TrayIconWnd::kIconId).tip, L"Tessel Update-(25%)");
  SendMessageW(*frame_, Updrift::kMsgTotalProgress, 0, 0);  // a total of 0 is 0 %
  EXPECT_EQ(frame_->ElementAttribute("progress_total", "value"), L"0");

  struct Case {
    int stage;
    Updrift::FileProgress record;
    const wchar_t* status;
    const wchar_t* percent;
  } cases[] = {
      {Updrift::kStageDownload, {L"a.dll", 200, 80}, L"Downloading (a.dll)(40%)", L"40"},
      {Updrift::kStageDownload, {L"a.dll", 0, 5000}, L"Downloading (a.dll)(0%)", L"0"},
      {Updrift::kStageUnpack, {L"a.dll", 10, 10}, L"Exact (a.dll) Now", L"100"},
      {Updrift::kStageApply, {L"a.dll", 1, 1}, L"Update (a.dll) Now", L"100"},
      {7, {L"a.dll", 1, 1}, L"", L"100"},
  };
  for (const Case& c : cases) {
    SendMessageW(*frame_, Updrift::kMsgFileProgress, static_cast<WPARAM>(c.stage), reinterpret_cast<LPARAM>(&c.record));
    EXPECT_EQ(frame_->ElementText("update_state"), c.status);
    EXPECT_EQ(frame_->ElementAttribute("progress_current", "value"), c.percent);
  }
}

TEST_F(UpdaterWindow, TheStatusCountsThreeDotsAndStartsAgain) {
  frame_->SetStatus(L"X");
  for (const wchar_t* shown : {L"X.", L"X..", L"X...", L"X", L"X."}) {
    SendMessageW(*frame_, WM_TIMER, CMainFrame::kStatusTimer, 0);
    EXPECT_EQ(frame_->ElementText("update_state"), shown);
  }
}

// The tray's one item ends the window, and with it the loop, with exit code 1.
TEST_F(UpdaterWindow, TheTrayMenuHasExitWhichEndsTheProgramWithOne) {
  std::vector<std::wstring> items;
  Platform::ScopedDialogHook hook([&](const Platform::DialogRequest& request) -> INT_PTR {
    if (request.kind != L"TrackPopupMenu") return IDOK;
    for (const Platform::MenuItem& item : Platform::MenuItems(request.menu)) items.push_back(item.text);
    return TrayIconWnd::kCmdExit;
  });
  WTL::CMessageLoop loop;
  WTL::CAppModule().AddMessageLoop(&loop);
  PostMessageW(Tray(), TrayIconWnd::kMsgIcon, TrayIconWnd::kIconId, WM_RBUTTONUP);
  EXPECT_EQ(loop.Run(), 1);
  WTL::CAppModule().RemoveMessageLoop();
  EXPECT_EQ(items, std::vector<std::wstring>{L"Exit"});
  EXPECT_FALSE(IsWindow(*frame_));
  EXPECT_EQ(Tray(), nullptr);
}

// The page's close button hides the window; the tray icon's double click brings it back.
TEST_F(UpdaterWindow, CloseHidesTheWindowAndTheTrayBringsItBack) {
  const RECT close = htmlayout::dom::element::root_element(*frame_).find_first("[id='window_close']").get_location(
      ROOT_RELATIVE | BORDER_BOX);
  const LPARAM at = MAKELPARAM((close.left + close.right) / 2, (close.top + close.bottom) / 2);
  SendMessageW(*frame_, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(*frame_, WM_LBUTTONUP, 0, at);
  EXPECT_TRUE(Pump([this] { return !IsWindowVisible(*frame_); }));
  SendMessageW(Tray(), TrayIconWnd::kMsgIcon, TrayIconWnd::kIconId, WM_LBUTTONDBLCLK);
  EXPECT_TRUE(IsWindowVisible(*frame_));
  EXPECT_TRUE(frame_->CallNative(L"DEBUG_TRACE"));
  EXPECT_FALSE(frame_->CallNative(L"window_explode"));
}

// Corners and edges size the window, the close button, the status and the bars take the mouse,
// the rest of the page moves it.
TEST_F(UpdaterWindow, WhereTheMouseSizesMovesOrClicks) {
  RECT box{};
  GetWindowRect(*frame_, &box);
  const auto hit = [&](int x, int y) {
    return SendMessageW(*frame_, WM_NCHITTEST, 0, MAKELPARAM(box.left + x, box.top + y));
  };
  const htmlayout::dom::element root = htmlayout::dom::element::root_element(*frame_);
  const RECT bar = root.find_first("[id='progress_total']").get_location(ROOT_RELATIVE | BORDER_BOX);
  const RECT label = root.find_first("[id='label_total']").get_location(ROOT_RELATIVE | BORDER_BOX);
  EXPECT_EQ(hit(2, 2), HTTOPLEFT);
  EXPECT_EQ(hit(CMainFrame::kWidth - 3, CMainFrame::kHeight - 3), HTBOTTOMRIGHT);
  EXPECT_EQ(hit(CMainFrame::kWidth / 2, 3), HTTOP);
  EXPECT_EQ(hit(2, CMainFrame::kHeight / 2), HTLEFT);
  EXPECT_EQ(hit((bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2), HTCLIENT);
  EXPECT_EQ(hit(label.left + 30, (label.top + label.bottom) / 2), HTCAPTION);
  EXPECT_TRUE(frame_->HitTestInClient((bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2));
}

// A failure is told in a box; the download page opens only when the installation names one.
TEST(UpdaterWindowFailure, TheBoxTellsTheFailureAndThePageOpensOnlyWhenSet) {
  const CLanguageTable texts = Table(L"ENG");
  struct Case {
    int kind;
    const wchar_t* text;
    const wchar_t* page;
  } cases[] = {
      {Updrift::kFailDownload, L"Download Failed, Please retry", L""},
      {Updrift::kFailApply, L"Update Failed, Please retry", L"https://tessel.example/download"},
      {Updrift::kFailNewVersion, L"New version has been Installed， Press OK to exit", L"file:///etc/passwd"},
      {Updrift::kFailServerList, L"Init server list Failed", L""},
      {Updrift::kFailUnsigned, L"The update is not signed by its publisher, nothing was installed", L""},
  };
  const std::string opened = TestEnv::Root() + "/home/xdg-open.log";
  for (const Case& c : cases) {
    Updrift::UpdateSettings settings;
    settings.downloadPage = c.page;
    CMainFrame frame(texts, nullptr, settings);
    ASSERT_TRUE(frame.Create());
    std::vector<Platform::DialogRequest> boxes;
    Platform::ScopedDialogHook hook([&](const Platform::DialogRequest& request) {
      boxes.push_back(request);
      return IDOK;
    });
    SendMessageW(frame, Updrift::kMsgFailed, static_cast<WPARAM>(c.kind), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_EQ(boxes[0].caption, L"Confirm");
    EXPECT_EQ(frame.ElementText("update_state"), c.text);
    MSG msg;
    bool closed = false;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      closed = closed || (msg.hwnd == frame.m_hWnd && msg.message == WM_CLOSE);
      DispatchMessageW(&msg);
    }
    EXPECT_TRUE(closed) << c.kind;
  }
  // Only the web address of the second case was opened.
  ASSERT_TRUE(TestEnv::WaitFor([&] { return Contains(TestEnv::ReadFile(opened), "tessel.example"); }));
  EXPECT_FALSE(Contains(TestEnv::ReadFile(opened), "passwd"));
}

// The language of the system's locale, and the keys themselves for one of no table.
TEST(UpdaterWindowLanguage, TheLocaleChoosesTheTableOrNone) {
  struct Case {
    const char* locale;
    const wchar_t* status;
  } cases[] = {{"zh_CN.UTF-8", L"正在初始化更新,请稍候"}, {"ja_JP.UTF-8", L"初期化,お待ちください"},
               {"de_DE.UTF-8", L"IDT_TITLE_INITIAL"}};
  for (const Case& c : cases) {
    setenv("LC_ALL", c.locale, 1);
    CLanguageTable texts;
    HANDLE mutex = nullptr;
    ASSERT_TRUE(Updrift::StartupCheck(mutex, texts)) << c.locale;
    CMainFrame frame(texts, nullptr, Updrift::UpdateSettings());
    ASSERT_TRUE(frame.Create());
    EXPECT_EQ(frame.ElementText("update_state"), c.status) << c.locale;
    // A second updater meanwhile is refused.
    HANDLE second = nullptr;
    EXPECT_FALSE(Updrift::StartupCheck(second, texts));
    if (second) CloseHandle(second);
    CloseHandle(mutex);
  }
  unsetenv("LC_ALL");
}

}  // namespace
