// The tray window on a core that logs in for real: the icon's picture and tip following the own
// presence, its menu by client state, and what its commands and clicks ask of the core.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../core/OnlineFixture.h"
#include "Common/LanguageTable.h"
#include "Common/LibResource.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/notifyarea/NotifyIcon.h"
#include "Platform/user/Dialogs.h"
#include "Platform/user/Menus.h"
#include "Platform/user/User.h"
#include "Platform/user/WindowIcon.h"
#include "Tessel/ui/main/TrayIconWnd.h"
#include "support/TestSupport.h"

namespace {

std::wstring Text(const wchar_t* key) { return GetLanguageTable().GetText(key); }

// The bytes of the resource library's picture.
std::string Picture(const wchar_t* name) {
  HICON icon = Platform::LoadIconResource(GetLibResource()->GetModule(), name);
  const std::string bytes = icon ? *Platform::IconBytes(icon) : std::string();
  DestroyIcon(icon);
  return bytes;
}

class TrayIcon : public CoreTest::OnlineFixture {
 protected:
  static void SetUpTestSuite() {
    Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir() + "/"));
    SetLibResource(std::make_unique<CLibResource>(L"ResDll.dll"));
    const CLibResource::Data table = GetLibResource()->LoadFileResource(L"ENG.xml");
    ASSERT_TRUE(table);
    GetLanguageTable().LoadXml(table.bytes, static_cast<int>(table.size));
  }
  static void TearDownTestSuite() {
    SetLibResource(nullptr);
    Platform::SetModuleFolder(L"");
  }
  void SetUp() override {
    OnlineFixture::SetUp();
    AddServerEntries();
  }
  void TearDown() override {
    tray_.reset();
    Platform::SetHeadlessNotifyArea(true);
    OnlineFixture::TearDown();
  }

  HWND Tray() {
    if (!tray_) tray_ = std::make_unique<TrayIconWnd>();
    return tray_->m_hWnd;
  }
  Platform::NotifyIconState Shown() { return Platform::NotifyIconOf(Tray(), TrayIconWnd::kIconId); }
  std::string ShownPicture() { return *Platform::IconBytes(Shown().icon); }
  std::wstring Head() const { return Text(L"KIVO") + L"(" + core_->GetLocalVersionText() + L")\r\n"; }

  // The menu a right click on the icon tracks, copied while it is open; the hook's answer is chosen.
  std::vector<Platform::MenuCopy> RightClick(UINT choose = 0) {
    std::vector<Platform::MenuCopy> menu;
    Platform::ScopedDialogHook hook([&](const Platform::DialogRequest& request) -> INT_PTR {
      if (request.kind != L"TrackPopupMenu") return 0;
      menu = Platform::CopyMenu(request.menu);
      return choose;
    });
    SendMessageW(Tray(), TrayIconWnd::kMsgIcon, TrayIconWnd::kIconId, WM_RBUTTONUP);
    CoreTest::Pump();
    return menu;
  }

  std::unique_ptr<TrayIconWnd> tray_;
};

TEST_F(TrayIcon, PictureAndTipFollowThePresence) {
  ASSERT_TRUE(Shown().present);
  EXPECT_EQ(core_->QueryFrame(TrayIconWnd::kFrameKind, 0, 0, nullptr), Tray());
  EXPECT_EQ(Shown().tip, Text(L"KIVO"));
  EXPECT_EQ(ShownPicture(), Picture(L"OFFLINE_32"));
  EXPECT_EQ(Shown().callbackMessage, TrayIconWnd::kMsgIcon);

  ASSERT_TRUE(LogIn());
  CoreTest::Pump();
  EXPECT_EQ(Shown().tip, Head() + L"Ann Example(Online)\r\nann");
  EXPECT_EQ(ShownPicture(), Picture(L"ONLINE_32"));

  core_->ChangeMyInfo(nullptr, nullptr, nullptr, 1, -1);
  EXPECT_EQ(Shown().tip, Head() + L"Ann Example(Busy)\r\nann");
  EXPECT_EQ(ShownPicture(), Picture(L"BUSY_32"));

  // The tip field holds 127 characters.
  const std::wstring longName(200, L'n');
  core_->ChangeMyInfo(longName.c_str(), nullptr, nullptr, -1, -1);
  EXPECT_EQ(Shown().tip, (Head() + longName).substr(0, 127));

  WhileClockMoves([&] { core_->Logoff(true); });
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return core_->GetClientState() == Tessel::kOffline; }));
  CoreTest::Pump();
  EXPECT_EQ(Shown().tip, Head() + L"Offline");
  EXPECT_EQ(ShownPicture(), Picture(L"OFFLINE_32"));

  tray_.reset();
  EXPECT_EQ(core_->QueryFrame(TrayIconWnd::kFrameKind, 0, 0, nullptr), nullptr);
}

TEST_F(TrayIcon, MenuOffersWhatTheClientStateAllows) {
  struct Case {
    const char* what;
    int state;
    bool statusGrey;
    bool logoffGrey;
    UINT checked;
  } cases[] = {
      {"offline", Tessel::kOffline, true, true, TrayIconWnd::kCmdStatusOffline},
      {"logging in", Tessel::kLoggingIn, false, true, TrayIconWnd::kCmdStatusOnline},
      {"online and busy", Tessel::kOnline, false, false, TrayIconWnd::kCmdStatusBusy},
  };
  for (const Case& c : cases) {
    if (c.state == Tessel::kOnline) {
      ASSERT_TRUE(LogIn());
      core_->ChangeMyInfo(nullptr, nullptr, nullptr, 1, -1);
    } else {
      core_->SetClientState(c.state);
    }
    const std::vector<Platform::MenuCopy> menu = RightClick();
    if (c.state == Tessel::kLoggingIn) core_->SetClientState(Tessel::kOffline);
    ASSERT_EQ(menu.size(), 4u) << c.what;
    EXPECT_EQ(menu[0].item.text, Text(L"TRAY_MENUITEM_STATUS_CHANGE"));
    EXPECT_TRUE(menu[0].item.state & MF_POPUP);
    EXPECT_EQ((menu[0].item.state & MF_GRAYED) != 0, c.statusGrey) << c.what;
    EXPECT_TRUE(menu[1].item.state & MF_SEPARATOR);
    EXPECT_EQ(menu[2].item.id, UINT(TrayIconWnd::kCmdLogoff));
    EXPECT_EQ(menu[2].item.text, Text(L"TRAY_MENUITEM_LOGOFF"));
    EXPECT_EQ((menu[2].item.state & MF_GRAYED) != 0, c.logoffGrey) << c.what;
    EXPECT_EQ(menu[3].item.id, UINT(TrayIconWnd::kCmdExit));
    EXPECT_EQ(menu[3].item.state & (MF_GRAYED | MF_DISABLED), 0u) << c.what;

    const struct {
      UINT id;
      const wchar_t* key;
    } statuses[] = {{TrayIconWnd::kCmdStatusOffline, L"TRAY_MENUITEM_STATUS_OFFLINE"},
                    {TrayIconWnd::kCmdStatusBusy, L"TRAY_MENUITEM_STATUS_BUSY"},
                    {TrayIconWnd::kCmdStatusLeave, L"TRAY_MENUITEM_STATUS_LEAVE"},
                    {TrayIconWnd::kCmdStatusOnline, L"TRAY_MENUITEM_STATUS_ONLINE"}};
    const std::vector<Platform::MenuCopy>& sub = menu[0].children;
    ASSERT_EQ(sub.size(), 4u) << c.what;
    for (size_t i = 0; i < sub.size(); ++i) {
      EXPECT_EQ(sub[i].item.id, statuses[i].id) << c.what;
      EXPECT_EQ(sub[i].item.text, Text(statuses[i].key)) << c.what;
      EXPECT_EQ((sub[i].item.state & MF_CHECKED) != 0, statuses[i].id == c.checked) << c.what << " " << i;
    }
  }
}

TEST_F(TrayIcon, AStatusChosenInItsMenuBecomesTheOwnStatus) {
  ASSERT_TRUE(LogIn());
  RightClick(TrayIconWnd::kCmdStatusLeave);
  EXPECT_EQ(core_->GetMyStatus(), 2);
  EXPECT_EQ(ShownPicture(), Picture(L"LEAVE_32"));
  EXPECT_EQ(Shown().tip, Head() + L"Ann Example(Away)\r\nann");
  // Offline the status items cannot be chosen.
  WhileClockMoves([&] { core_->Logoff(true); });
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return core_->GetClientState() == Tessel::kOffline; }));
  RightClick(TrayIconWnd::kCmdStatusBusy);
  EXPECT_EQ(core_->GetMyStatus(), 3);
}

TEST_F(TrayIcon, LogOffAndExitAskFirstAndThenAskTheCore) {
  struct Case {
    UINT command;
    int answer;
    const wchar_t* question;
    WPARAM posted;  // 0: nothing
  } cases[] = {
      {TrayIconWnd::kCmdLogoff, IDOK, L"MSGBOX_LOGOFFKIVO", Tessel::kExitLogoff},
      {TrayIconWnd::kCmdLogoff, IDCANCEL, L"MSGBOX_LOGOFFKIVO", 0},
      {TrayIconWnd::kCmdExit, IDOK, L"MSGBOX_EXITKIVO", Tessel::kExitEnd},
      {TrayIconWnd::kCmdExit, IDCANCEL, L"MSGBOX_EXITKIVO", 0},
  };
  for (const Case& c : cases) {
    std::vector<Platform::DialogRequest> asked;
    Platform::ScopedDialogHook hook([&](const Platform::DialogRequest& request) -> INT_PTR {
      asked.push_back(request);
      return c.answer;
    });
    SendMessageW(Tray(), WM_COMMAND, c.command, 0);
    ASSERT_EQ(asked.size(), 1u) << c.command;
    EXPECT_EQ(asked[0].kind, L"MessageBox");
    EXPECT_EQ(asked[0].owner, Tray());
    EXPECT_EQ(asked[0].text, Text(c.question));
    EXPECT_EQ(asked[0].flags & (MB_OKCANCEL | MB_SYSTEMMODAL), UINT(MB_OKCANCEL | MB_SYSTEMMODAL));
    MSG msg;
    const bool posted = PeekMessageW(&msg, window_, Tessel::kMsgExit, Tessel::kMsgExit, PM_REMOVE) != FALSE;
    EXPECT_EQ(posted, c.posted != 0) << c.command << " " << c.answer;
    if (posted) {
      EXPECT_EQ(msg.wParam, c.posted);
    }
  }
}

TEST_F(TrayIcon, ADoubleClickBringsTheMainWindowForward) {
  int menus = 0;
  Platform::ScopedDialogHook hook([&](const Platform::DialogRequest&) -> INT_PTR { return ++menus, 0; });
  MSG msg;
  SendMessageW(Tray(), TrayIconWnd::kMsgIcon, TrayIconWnd::kIconId, WM_LBUTTONDOWN);
  EXPECT_FALSE(PeekMessageW(&msg, window_, Tessel::kMsgShowMainWindow, Tessel::kMsgShowMainWindow, PM_NOREMOVE));
  SendMessageW(Tray(), TrayIconWnd::kMsgIcon, TrayIconWnd::kIconId, WM_LBUTTONDBLCLK);
  EXPECT_TRUE(PeekMessageW(&msg, window_, Tessel::kMsgShowMainWindow, Tessel::kMsgShowMainWindow, PM_REMOVE));
  EXPECT_EQ(menus, 0);
}

TEST_F(TrayIcon, AnAddTheDesktopRefusesIsLoggedAndTheWindowStaysUsable) {
  Platform::SetHeadlessNotifyArea(false);
  ASSERT_TRUE(IsWindow(Tray()));
  EXPECT_FALSE(Shown().present);
  const auto logged = log_.Find(L"TrayIconWnd::AddTray()", L"Shell_NotifyIcon Failed");
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].level, 8);
  ASSERT_TRUE(LogIn());
  EXPECT_FALSE(Shown().present);
  EXPECT_EQ(RightClick().size(), 4u);
}

}  // namespace
