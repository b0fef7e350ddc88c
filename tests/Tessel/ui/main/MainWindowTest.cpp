// The main window against the directory and messenger test servers: opened by a login, its close
// request, the client states it follows, the events it claims and those it leaves to the tab
// strip, log-off and exit, and the login box with its one retry over the TCP relay.
#include <chrono>
#include <thread>

#include "Common/ConfigMgr.h"
#include "MainWindowFixture.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/Dialogs.h"
#include "Platform/user/User.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/net/root/RootMessages.h"
#include "Tessel/net/root/RootMessagesUser.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "Tessel/core/events/UiEvents.h"
#include "servers/http/HttpTestServer.h"
#include "support/TestSupport.h"

namespace MainWindowTest {
namespace {

class MainWindow : public Fixture {
 protected:
  // The main window of the recording view, opened while nobody is logged in.
  RecordingMainView* OpenOffline() {
    EXPECT_FALSE(Frame());
    if (!RecordingMainFrame::OpenFrame(nullptr, 0, 0, nullptr, SW_SHOW)) return nullptr;
    CoreTest::Pump();
    return RecordingMainView::last;
  }
};

TEST_F(MainWindow, ALoginOpensItWithTheUsersNameStatusAndCaption) {
  LogInWithMainWindow();
  EXPECT_TRUE(IsWindowVisible(Frame()));
  EXPECT_EQ(Find("TEXT_FULLNAME").text(), L"Ann Example");
  EXPECT_EQ(Root().find_first("body").attribute("status"), L"0");
  EXPECT_EQ(Find("window-caption").text(), Text(L"KIVO"));
  wchar_t title[64] = L"";
  GetWindowTextW(Frame(), title, 64);
  EXPECT_EQ(std::wstring(title), Text(L"KIVO"));
  EXPECT_EQ(Find("TEXT_PERSONMSG").get_value().to_string(), L"at work");
  EXPECT_EQ(directory_.Requests(ROOT::ChangeUserInfoT<ROOT::RootData>::kType), 0) << "the stored message is not sent back";
}

// The tab strip lives in CTRL_TAB, and the contact panel with its trees on its first tab.
// A press on a button or command of the page goes to it; one on the page's own background drags
// the window (the view asks its frame to).
TEST_F(MainWindow, EveryButtonTakesItsPressAndThePageAroundThemDragsTheWindow) {
  LogInWithMainWindow();
  const auto drags = [&](int x, int y) {
    POINT screen{x, y};
    ClientToScreen(View(), &screen);
    SendMessageW(View(), WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    MSG posted{};
    return TakePosted(Frame(), WM_NCLBUTTONDOWN, &posted);
  };
  int buttons = 0;
  for (const htmlayout::dom::element& button : Root().find_all("button, .cmd")) {
    const RECT box = button.get_location(ROOT_RELATIVE | BORDER_BOX);
    if (box.right <= box.left || box.bottom <= box.top || !button.visible()) continue;
    ++buttons;
    EXPECT_FALSE(drags((box.left + box.right) / 2, (box.top + box.bottom) / 2)) << Platform::WideToUtf8(button.attribute("id"));
  }
  EXPECT_GT(buttons, 10);
  const RECT bar = Find("bottom_bar").get_location(ROOT_RELATIVE | BORDER_BOX);
  const RECT help = Find("BTN_HELP").get_location(ROOT_RELATIVE | BORDER_BOX);
  EXPECT_TRUE(drags(help.right + 8, (bar.top + bar.bottom) / 2)) << "the bar beside its buttons";
}

TEST_F(MainWindow, ItHostsTheTabStripWithTheContactPanel) {
  LogInWithMainWindow();
  struct Seen {
    bool tabs = false;
    bool trees = false;
  } seen;
  EnumChildWindows(
      Frame(),
      [](HWND child, LPARAM data) -> BOOL {
        auto* seen = reinterpret_cast<Seen*>(data);
        htmlayout::dom::element root = htmlayout::dom::element::root_element(child);
        if (!root.is_valid()) return TRUE;
        if (root.find_first("[id='CTRL_TREES']").is_valid()) seen->tabs = true;
        if (root.find_first("[id='TAB_FRIENDS']").is_valid()) seen->trees = true;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&seen));
  EXPECT_TRUE(seen.tabs);
  EXPECT_TRUE(seen.trees);
}

TEST_F(MainWindow, TheCloseButtonHidesItWhileOnlineAndEndsTheClientOtherwise) {
  LogInWithMainWindow();
  HWND frame = Frame();
  SendMessageW(frame, WM_CLOSE, 0, 0);
  CoreTest::Pump();
  EXPECT_EQ(Frame(), frame) << "still there";
  EXPECT_FALSE(IsWindowVisible(frame));
  MSG msg{};
  EXPECT_FALSE(TakePosted(core_->GetHwnd(), Tessel::kMsgExit, &msg));

  core_->SetClientState(Tessel::kOffline);
  SendMessageW(frame, WM_CLOSE, 0, 0);
  ASSERT_TRUE(TakePosted(core_->GetHwnd(), Tessel::kMsgExit, &msg));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(Tessel::kExitEnd));
  EXPECT_EQ(Frame(), frame) << "the frame never closes itself on a close request";
  core_->SetClientState(Tessel::kOnline);
}

TEST_F(MainWindow, LoggingOffClosesItAndComingOnlineLoadsTheApplicationsAfterThreeSeconds) {
  TestHttp::Server http;
  TestHttp::Response list;
  list.body = "<usersettings><section value=\"apps\"><app command=\"openapp\" hint=\"Notes\" url=\"NotesApp\" icon=\"notes.png\"/></section></usersettings>";
  http.SetRoute("/apps.xml", list);
  LogInWithMainWindow();
  HWND frame = Frame();
  LoginTest::Config().SetString(L"url", L"apps", Platform::Utf8ToWide(http.Url("/apps.xml")).c_str());
  UseManualClock();
  Netlib::TaskEngine& engine = Netlib::TaskEngine::Instance();
  // The engine's timer counts delayed tasks down once a second of the clock; its wait that began
  // on the system clock ends first.
  const auto tick = [&] {
    const LONG before = engine.Ticks();
    clock_->Advance(1000);
    EXPECT_TRUE(TestEnv::WaitFor([&] { return engine.Ticks() > before; }));
    CoreTest::Pump();
  };
  const LONG started = engine.Ticks();
  ASSERT_TRUE(TestEnv::WaitFor([&] { return engine.Ticks() > started; }));
  MSG msg{};
  while (TakePosted(frame, Tessel::kFrameBringToFront, &msg)) {
  }
  Announce(Tessel::kOnline);
  ASSERT_TRUE(TakePosted(frame, Tessel::kFrameBringToFront, &msg));
  EXPECT_EQ(msg.wParam, 1u);
  const auto requests = [&] { return http.Requests().size(); };
  tick();
  tick();
  EXPECT_EQ(requests(), 0u) << "not before three seconds";
  tick();
  EXPECT_TRUE(TestEnv::WaitFor([&] { return requests() > 0; }));
  EXPECT_EQ(requests(), 1u);
  EXPECT_TRUE(CoreTest::PumpUntil([&] { return Find("BOX_APPS").children_count() == 1; })) << "its list arrived";

  Announce(Tessel::kLoggingOff);
  CoreTest::Pump();
  EXPECT_FALSE(Frame());
}

TEST_F(MainWindow, ItClaimsAppsAndLoginFailedAndOffersTheOtherEventsToTheTabStrip) {
  core_->SetTransportKind(1);  // a failed login is not retried here
  RecordingMainView* view = OpenOffline();
  ASSERT_TRUE(view);
  const struct {
    UINT type;
    bool claimed;  // the answer is 1 and the tab strip does not see it
  } cases[] = {
      {UI::PersonInfoChangedT<UI::UiData>::kType, false},
      {UI::LoginFailedT<UI::UiData>::kType, true},
      {UI::AppsT<UI::UiData>::kType, true},
      {7005, false},
  };
  for (const auto& c : cases) {
    view->offered.clear();
    CoreTest::TestRecord* record = nullptr;
    std::unique_ptr<SmartData::IData> event;
    if (c.type == UI::PersonInfoChangedT<UI::UiData>::kType) event = std::make_unique<UI::PersonInfoChangedT<UI::UiData>>();
    if (c.type == UI::LoginFailedT<UI::UiData>::kType) event = std::make_unique<UI::LoginFailedT<UI::UiData>>();
    if (c.type == UI::AppsT<UI::UiData>::kType) event = std::make_unique<UI::AppsT<UI::UiData>>();
    if (!event) event.reset(record = new CoreTest::TestRecord(static_cast<int>(c.type)));
    int answer = 0;
    Deliver(*event, &answer);
    EXPECT_EQ(answer, c.claimed ? 1 : 0) << c.type;
    EXPECT_EQ(view->offered == std::vector<UINT>{c.type}, !c.claimed) << c.type << " offered " << view->offered.size();
  }
}

TEST_F(MainWindow, AFailedLoginIsRetriedOnceOverTheRelay) {
  ASSERT_EQ(core_->GetTransportKind(), 0);
  // The relay's entry, as an earlier login of ann stored it.
  LocalDB::Instance().Startup(annId_);
  ROOT::GetSvrEntrysT<ROOT::RootData> entries;
  ROOT::SvrEntryT<SmartData::IData> relay;
  relay.entry_type = L"TRAN";
  relay.entry_addr = Platform::Utf8ToWide(messenger_->RelayAddress().ToString());
  relay.server_id = 2;
  entries.entries.push_back(relay);
  CommonMgr::Instance()->OnRootData_GetSvrEntrys(entries);
  LocalDB::Instance().Shutdown();
  RecordingMainView* view = OpenOffline();
  ASSERT_TRUE(view);
  Find("CTRL_USEREMAIL").set_value(json::value(L"ann"));
  Find("CTRL_USERPWD").set_value(json::value(L"pw-ann"));
  EXPECT_EQ(Command("BTN_LOGIN", HTMLCMD_BUTTON_CLICK), 1);
  ASSERT_EQ(view->handed.size(), 1u);
  EXPECT_EQ(view->handed[0].account, L"ann");
  EXPECT_EQ(view->GetAttempts(), 1);
  const int auths = directory_.Requests(ROOT::AuthUserT<ROOT::RootData>::kType);
  UI::LoginFailedT<UI::UiData> failed;
  Deliver(failed);
  EXPECT_EQ(core_->GetTransportKind(), 1);
  Deliver(failed);  // already over the relay: nothing more
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return core_->GetClientState() == Tessel::kOnline; }));
  EXPECT_EQ(directory_.Requests(ROOT::AuthUserT<ROOT::RootData>::kType), auths + 1);
  EXPECT_EQ(core_->GetTransportKind(), 1);
}

TEST_F(MainWindow, LogOffAndExitAskFirst) {
  LogInWithMainWindow();
  const struct {
    const char* item;
    const wchar_t* question;
    INT_PTR reply;
    int code;  // 0: nothing posted
  } cases[] = {
      {"MENUITEM_EXIT", L"MSGBOX_EXITKIVO", IDCANCEL, 0},
      {"MENUITEM_EXIT", L"MSGBOX_EXITKIVO", IDOK, Tessel::kExitEnd},
      {"MENUITEM_LOGOFF", L"MSGBOX_LOGOFFKIVO", IDOK, Tessel::kExitLogoff},
  };
  for (const auto& c : cases) {
    std::wstring asked;
    Platform::ScopedDialogHook hook([&](const Platform::DialogRequest& r) -> INT_PTR {
      asked = r.text;
      EXPECT_TRUE(r.flags & MB_OKCANCEL);
      return c.reply;
    });
    Command(c.item, HTMLCMD_MENU_ITEM);
    EXPECT_EQ(asked, Text(c.question)) << c.item;
    MSG msg{};
    const bool posted = TakePosted(core_->GetHwnd(), Tessel::kMsgExit, &msg);
    EXPECT_EQ(posted, c.code != 0) << c.item;
    if (posted) {
      EXPECT_EQ(msg.wParam, static_cast<WPARAM>(c.code)) << c.item;
    }
  }
}

TEST_F(MainWindow, TheLoginBoxShowsItsErrorsInTheAlertLine) {
  RecordingMainView* view = OpenOffline();
  ASSERT_TRUE(view);
  view->realSubmit = true;
  const struct {
    const wchar_t* account;
    const wchar_t* password;
    const wchar_t* alert;
  } cases[] = {{L"", L"pw", L"ERROR_INVALID_EMAIL"}, {L"ann", L"", L"ERROR_INVALID_PWD"}};
  for (const auto& c : cases) {
    Find("CTRL_USEREMAIL").set_value(json::value(c.account));
    Find("CTRL_USERPWD").set_value(json::value(c.password));
    EXPECT_EQ(Command("BTN_LOGIN", HTMLCMD_BUTTON_CLICK), 0);
    EXPECT_EQ(Find("alert").text(), Text(c.alert));
    EXPECT_EQ(view->GetAttempts(), 0);
  }
  EXPECT_EQ(core_->GetClientState(), Tessel::kOffline);
  // Typing again clears the line.
  HTMLayoutSendEvent(Find("CTRL_USEREMAIL"), EDIT_VALUE_CHANGED, Find("CTRL_USEREMAIL"), 0, nullptr);
  EXPECT_EQ(Find("alert").text(), L" ");
}

}  // namespace
}  // namespace MainWindowTest
