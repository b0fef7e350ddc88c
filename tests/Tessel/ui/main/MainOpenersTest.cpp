// What the main window's commands open: frames by their types with the own keys, pages in the
// default browser (the recording xdg-open) or the web window, and meetings.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Common/MD5.h"
#include "MainWindowFixture.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "Tessel/core/FrameKinds.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/net/root/RootMessagesMeeting.h"
#include "Tessel/ui/framework/CfgAV.h"
#include "Tessel/ui/framework/CfgPage.h"

namespace MainWindowTest {
namespace {

using htmlayout::dom::element;

struct Opened {
  FrameType type;
  HWND owner;
  int key1;
  int key2;
  std::wstring text;
  int show;
};

std::vector<Opened>& OpenedFrames() {
  static std::vector<Opened> opened;
  return opened;
}

template <FrameType Type>
HWND Record(HWND owner, int key1, int key2, const wchar_t* text, int show) {
  OpenedFrames().push_back({Type, owner, key1, key2, text ? text : L"", show});
  return nullptr;
}

std::vector<std::wstring>& Notices() {
  static std::vector<std::wstring> notices;
  return notices;
}

HWND RecordNotice(const wchar_t* content, const wchar_t*, const wchar_t*, int) {
  Notices().push_back(content ? content : L"");
  return nullptr;
}

// Stands in for a running meeting: a frame of the meeting window's kind.
class MeetingStandIn : public CCfgPage {
 public:
  static constexpr int kFrameKind = FrameKind::kMeeting;
  std::wstring GetHtmlFile() const override { return L"cfgInfo.htm"; }
};
typedef htmlayout::CHTMLFrameT<MeetingStandIn, CConfigFramePolicy> MeetingStandInFrame;

class MainOpeners : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    OpenedFrames().clear();
    Notices().clear();
    FrameOpeners::RegisterPopup(&RecordNotice);
    std::remove(OpenedLog().c_str());
  }
  void TearDown() override {
    for (HWND frame : opened_) {
      if (IsWindow(frame)) DestroyWindow(frame);
    }
    Fixture::TearDown();
  }

  // The command as the page sends it for an element of that id (some are in no page of ours).
  LRESULT Send(const wchar_t* id, int kind) const {
    HtmlCommandRecord record{};
    record.window = View();
    record.code = kind;
    wcsncpy(record.id, id, HTML_COMMAND_ID_LENGTH - 1);
    return SendMessageW(View(), WM_HTMLCOMMAND, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(&record));
  }
  static std::string OpenedLog() { return TestEnv::Root() + "/home/xdg-open.log"; }
  // What the recording xdg-open got, once `lines` calls have come.
  static std::string Browsed(size_t lines) {
    TestEnv::WaitFor([&] {
      const std::string log = TestEnv::ReadFile(OpenedLog());
      return static_cast<size_t>(std::count(log.begin(), log.end(), '\n')) >= lines;
    });
    return TestEnv::ReadFile(OpenedLog());
  }
  HWND Query(int kind, int key1 = 0, int key2 = 0) const { return core_->QueryFrame(kind, key1, key2, nullptr); }
  HWND Keep(HWND frame) {
    opened_.push_back(frame);
    return frame;
  }

  std::vector<HWND> opened_;
};

TEST_F(MainOpeners, EachCommandOpensItsFrameWithTheOwnKeysOrAsksItsManager) {
  LoginTest::Config().SetString(L"im", L"user_info", L"http://127.0.0.1:9/info");
  FrameOpeners::Register(FrameType::kCfgSys, &Record<FrameType::kCfgSys>);
  FrameOpeners::Register(FrameType::kCfgAV, &Record<FrameType::kCfgAV>);
  FrameOpeners::Register(FrameType::kFriendMgr, &Record<FrameType::kFriendMgr>);
  FrameOpeners::Register(FrameType::kSearch, &Record<FrameType::kSearch>);
  FrameOpeners::Register(FrameType::kMyInfo, &Record<FrameType::kMyInfo>);
  FrameOpeners::Register(FrameType::kProfile, &Record<FrameType::kProfile>);
  LogInWithMainWindow();
  const struct {
    const wchar_t* id;
    int kind;
    FrameType type;
    const wchar_t* text;
  } cases[] = {
      {L"MENUITEM_OPT_SYS", HTMLCMD_MENU_ITEM, FrameType::kCfgSys, L""},
      {L"MENUITEM_ABOUT", HTMLCMD_MENU_ITEM, FrameType::kCfgSys, L"panel-id8"},
      {L"MENUITEM_FRIENDMGR", HTMLCMD_MENU_ITEM, FrameType::kFriendMgr, L""},
      {L"MENUITEM_OPT_AV", HTMLCMD_MENU_ITEM, FrameType::kCfgAV, L""},
      {L"BTN_ADDFRIEND", HTMLCMD_BUTTON_CLICK, FrameType::kSearch, L""},
      {L"CMD_ADDFRIEND", HTMLCMD_COMMAND, FrameType::kSearch, L""},
      {L"MENUITEM_SEARCHFRIEND", HTMLCMD_MENU_ITEM, FrameType::kSearch, L""},
      {L"MENUITEM_OPT_USER", HTMLCMD_MENU_ITEM, FrameType::kMyInfo, L""},
      {L"CTRL_AVATAR", HTMLCMD_COMMAND, FrameType::kProfile, L""},
  };
  for (const auto& c : cases) {
    OpenedFrames().clear();
    Send(c.id, c.kind);
    ASSERT_EQ(OpenedFrames().size(), 1u) << Platform::WideToUtf8(c.id);
    const Opened& o = OpenedFrames()[0];
    EXPECT_EQ(o.type, c.type) << Platform::WideToUtf8(c.id);
    EXPECT_EQ(o.owner, nullptr) << Platform::WideToUtf8(c.id);
    EXPECT_EQ(o.key1, annId_) << Platform::WideToUtf8(c.id);
    EXPECT_EQ(o.key2, 0) << Platform::WideToUtf8(c.id);
    EXPECT_EQ(o.text, c.text) << Platform::WideToUtf8(c.id);
    EXPECT_EQ(o.show, SW_SHOW) << Platform::WideToUtf8(c.id);
  }
  // The options button of the header (its private message) opens the system settings too.
  OpenedFrames().clear();
  SendMessageW(View(), htmlayout::WM_HTML_OPTIONS, 0, 0);
  ASSERT_EQ(OpenedFrames().size(), 1u);
  EXPECT_EQ(OpenedFrames()[0].type, FrameType::kCfgSys);

  // The information page is a frame class of the window layer.
  Send(L"CMD_INFO", HTMLCMD_COMMAND);
  EXPECT_TRUE(Keep(Query(FrameKind::kCfgInfo, annId_, 0)));
}

TEST_F(MainOpeners, TheSystemSettingsOpenOnceAndAboutSwitchesTheOpenOne) {
  LogInWithMainWindow();
  Send(L"MENUITEM_OPT_SYS", HTMLCMD_MENU_ITEM);
  HWND settings = Keep(Query(FrameKind::kCfgSys, annId_, 0));
  ASSERT_TRUE(settings);
  HWND front = GetForegroundWindow();
  Send(L"MENUITEM_OPT_SYS", HTMLCMD_MENU_ITEM);
  EXPECT_EQ(Query(FrameKind::kCfgSys), settings);
  EXPECT_EQ(GetForegroundWindow(), front) << "not brought forward";
  Send(L"MENUITEM_ABOUT", HTMLCMD_MENU_ITEM);
  element about = element::root_element(GetWindow(settings, GW_CHILD)).find_first(".strip > [panel='panel-id8']");
  ASSERT_TRUE(about.is_valid());
  EXPECT_TRUE(about.get_state(STATE_CURRENT));
  EXPECT_EQ(Query(FrameKind::kCfgSys), settings);
}

TEST_F(MainOpeners, InformationAndAudioVideoAreTwoPagesAndAMeetingKeepsTheDevicesClosed) {
  LogInWithMainWindow();
  Send(L"MENUITEM_OPT_AV", HTMLCMD_MENU_ITEM);
  HWND av = Keep(Query(FrameKind::kCfgAV, annId_, 0));
  ASSERT_TRUE(av);
  Send(L"CMD_INFO", HTMLCMD_COMMAND);
  HWND info = Keep(Query(FrameKind::kCfgInfo, annId_, 0));
  ASSERT_TRUE(info);
  EXPECT_NE(info, av);
  DestroyWindow(av);

  Keep(MeetingStandInFrame::OpenFrame(nullptr, 1, 0, nullptr, SW_SHOW));
  Send(L"MENUITEM_OPT_AV", HTMLCMD_MENU_ITEM);
  EXPECT_EQ(Query(FrameKind::kCfgAV), nullptr);
  EXPECT_EQ(Notices(), std::vector<std::wstring>{Text(L"ERROR_SERVICEEXIST")});
}

TEST_F(MainOpeners, BrowserCommandsOpenTheirExpandedAddresses) {
  CConfigMgr& config = LoginTest::Config();
  config.SetString(L"url", L"getpwd", L"http://127.0.0.1:9/getpwd?u=%uid%");
  config.SetString(L"url", L"register", L"http://127.0.0.1:9/register");
  config.SetString(L"im", L"help", L"http://127.0.0.1:9/help");
  config.SetString(L"im", L"home", L"http://127.0.0.1:9/home");
  config.SetString(L"im", L"user_pwd", L"");
  LogInWithMainWindow();
  const struct {
    const wchar_t* id;
    int kind;
    const char* opened;  // null: nothing
  } cases[] = {
      {L"MENUITEM_OPT_PWD", HTMLCMD_MENU_ITEM, nullptr},
      {L"MENUITEM_FAQ", HTMLCMD_MENU_ITEM, "[http://127.0.0.1:9/help?tid="},
      {L"MENUITEM_HOMEPAGE", HTMLCMD_MENU_ITEM, "[http://127.0.0.1:9/home?tid="},
      {L"CMD_HOME", HTMLCMD_COMMAND, "[http://127.0.0.1:9/home?tid="},
      {L"BTN_REGISTER", HTMLCMD_BUTTON_CLICK, "[http://127.0.0.1:9/register?tid="},
      {L"BTN_GETPWD", HTMLCMD_BUTTON_CLICK, nullptr},  // filled in below: the user's id
  };
  size_t lines = 0;
  for (const auto& c : cases) {
    Send(c.id, c.kind);
    std::string expected = c.opened ? c.opened : "";
    if (std::wstring(c.id) == L"BTN_GETPWD") expected = "[http://127.0.0.1:9/getpwd?u=" + std::to_string(annId_) + "&tid=";
    if (expected.empty()) continue;
    const std::string log = Browsed(++lines);
    EXPECT_NE(log.find(expected), std::string::npos) << Platform::WideToUtf8(c.id) << "\n" << log;
  }
  // The empty user_pwd went first: had it opened anything, its line would be there by now.
  const std::string log = Browsed(lines);
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), static_cast<long>(lines)) << log;
}

TEST_F(MainOpeners, TheUserCentreIsTheUsersOwnSpaceElseTheConfiguredOne) {
  ROOT::GetUser3T<SmartData::IData> vic;
  vic.fullname = L"Vic";
  vic.moreinfo = L"<info><item key=\"URL\" value=\"http://127.0.0.1:9/vic?u=%uid%\"/></info>";
  directory_.AddUser(L"vic", MD5HexString(L"pw"), vic);
  LoginTest::Config().SetString(L"im", L"user_space", L"http://127.0.0.1:9/space");
  LogInWithMainWindow(L"vic", L"pw");
  Send(L"CMD_UCENTER", HTMLCMD_COMMAND);
  const std::string log = Browsed(1);
  EXPECT_NE(log.find("[http://127.0.0.1:9/vic?u=" + std::to_string(core_->GetUserId()) + "&tid="), std::string::npos)
      << log;
  EXPECT_EQ(log.find("/space"), std::string::npos) << log;
}

TEST_F(MainOpeners, TheUserCentreWithoutAnOwnSpaceOpensTheConfiguredOne) {
  LoginTest::Config().SetString(L"im", L"user_space", L"http://127.0.0.1:9/space");
  LogInWithMainWindow();
  Send(L"CMD_UCENTER", HTMLCMD_COMMAND);
  EXPECT_NE(Browsed(1).find("[http://127.0.0.1:9/space?tid="), std::string::npos);
}

TEST_F(MainOpeners, CoursesAndPopUpLinksOpenWebWindowsOwnedByTheMainFrame) {
  FrameOpeners::Register(FrameType::kWeb, &Record<FrameType::kWeb>);
  LoginTest::Config().SetString(L"im", L"user_course", L"");
  LogInWithMainWindow();
  Send(L"CMD_COURSE", HTMLCMD_COMMAND);
  EXPECT_TRUE(OpenedFrames().empty()) << "an empty key opens nothing";

  LoginTest::Config().SetString(L"im", L"user_course", L"http://127.0.0.1:9/course?u=%uid%");
  Send(L"CMD_COURSE", HTMLCMD_COMMAND);
  ASSERT_EQ(OpenedFrames().size(), 1u);
  EXPECT_EQ(OpenedFrames()[0].owner, Query(FrameKind::kMain));
  EXPECT_EQ(OpenedFrames()[0].text.rfind(L"http://127.0.0.1:9/course?u=" + std::to_wstring(annId_) + L"&tid=", 0), 0u);
  EXPECT_EQ(OpenedFrames()[0].show, SW_SHOW);

  // Page items filled from downloaded documents: only web addresses are followed.
  element box = Find("BOX_APPS");
  ASSERT_TRUE(box.is_valid());
  const struct {
    const wchar_t* command;
    const wchar_t* url;
    bool opens;
  } links[] = {{L"popup", L"file:///etc/passwd", false},
               {L"openlink", L"file:///etc/passwd", false},
               {L"popup", L"https://127.0.0.1:9/news", true},
               {L"openlink", L"http://127.0.0.1:9/page", true}};
  for (const auto& l : links) {
    OpenedFrames().clear();
    element item = element::create("div");
    box.append(item);
    item.set_attribute("id", L"command_link");
    item.set_attribute("command", l.command);
    item.set_attribute("url", l.url);
    SendHtmlCommandRecord(item, HTMLCMD_COMMAND);
    if (std::wstring(l.command) == L"popup") {
      ASSERT_EQ(OpenedFrames().size(), l.opens ? 1u : 0u) << Platform::WideToUtf8(l.url);
      if (l.opens) {
        EXPECT_EQ(OpenedFrames()[0].owner, Query(FrameKind::kMain));
      }
    } else if (l.opens) {
      EXPECT_NE(Browsed(1).find("[http://127.0.0.1:9/page"), std::string::npos);
    }
    item.destroy();
  }
  EXPECT_EQ(TestEnv::ReadFile(OpenedLog()).find("file:"), std::string::npos);
}

class MainOpenersMeetings : public MainOpeners {
 protected:
  void SetUp() override {
    MainOpeners::SetUp();
    FrameOpeners::Register(FrameType::kMeeting, &Record<FrameType::kMeeting>);
    LoginTest::Config().SetString(L"meet", L"meetsvr", L"127.0.0.1:9");
  }
  std::vector<int> Joined() const {
    std::vector<int> joined;
    for (const Opened& o : OpenedFrames()) {
      if (o.type == FrameType::kMeeting) joined.push_back(o.key1);
    }
    return joined;
  }
};

TEST_F(MainOpenersMeetings, AnInstantMeetingIsNamedAfterTheUserAndJoinedUnlessRefused) {
  const struct {
    int given;
    std::vector<int> joined;
    std::vector<std::wstring> notices;
  } cases[] = {{0, {}, {L"MSG_MEET_JOINFAILED"}}, {77, {77}, {}}};
  LogInWithMainWindow();
  for (const auto& c : cases) {
    OpenedFrames().clear();
    Notices().clear();
    ROOT::NewMeetingT<ROOT::RootData> asked;
    directory_.Handle(ROOT::NewMeetingT<ROOT::RootData>::kType, [&](ROOT::RootData& request) {
      auto& meeting = static_cast<ROOT::NewMeetingT<ROOT::RootData>&>(request);
      asked = meeting;
      meeting.meet_id = c.given;
      return true;
    });
    Send(L"MENUITEM_INSTANT_CONF", HTMLCMD_MENU_ITEM);
    EXPECT_EQ(asked.name, L"Ann Example's instant meeting");
    EXPECT_EQ(asked.kind, 1);
    EXPECT_EQ(asked.creator, L"ann");
    EXPECT_EQ(asked.number1, 3);
    EXPECT_EQ(asked.number2, 10);
    EXPECT_EQ(Joined(), c.joined) << c.given;
    std::vector<std::wstring> expected;
    for (const std::wstring& key : c.notices) expected.push_back(Text(key.c_str()));
    EXPECT_EQ(Notices(), expected) << c.given;
  }
}

TEST_F(MainOpenersMeetings, TheClassroomIsTheUsersRoomElseTheJoinDialog) {
  ROOT::GetUser3T<SmartData::IData> vic;
  vic.fullname = L"Vic";
  vic.moreinfo = L"<info><item key=\"ROOM\" value=\"5\"/></info>";
  directory_.AddUser(L"vic", MD5HexString(L"pw"), vic);
  LogInWithMainWindow(L"vic", L"pw");
  Send(L"CMD_CLASSROOM", HTMLCMD_COMMAND);
  EXPECT_EQ(Joined(), std::vector<int>{5});
}

}  // namespace
}  // namespace MainWindowTest
