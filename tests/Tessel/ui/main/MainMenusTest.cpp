// The main window's menus against a logged-in core: what the role and the configuration show,
// the recent meetings of the local database, the language libraries beside the program, the
// language change with its log-off, and the status and theme items.
#include <cstdio>

#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Common/MD5.h"
#include "../framework/DialogActor.h"
#include "MainWindowFixture.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/user/Dialogs.h"
#include "Platform/user/User.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tMeeting.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "support/TestSupport.h"

namespace MainWindowTest {
namespace {

using htmlayout::dom::element;

class MainMenus : public Fixture {
 protected:
  int AddUser(const wchar_t* account, int role) {
    ROOT::GetUser3T<SmartData::IData> user;
    user.fullname = std::wstring(account) + L" Example";
    user.roles = role;
    return directory_.AddUser(account, MD5HexString(L"pw"), user);
  }
  void LogOff() {
    core_->Logoff(true);
    ASSERT_TRUE(CoreTest::PumpUntil([&] { return core_->GetClientState() == Tessel::kOffline && !Frame(); }));
  }
  std::wstring Display(const char* id) const { return Find(id).get_style_attribute("display"); }
  bool Disabled(const char* id) const { return Find(id).get_state(STATE_DISABLED); }
  bool Checked(const char* id) const { return Find(id).get_state(STATE_CHECKED); }
};

TEST_F(MainMenus, TheRoleAndTheConfigurationDecideTheMeetingAndFriendItems) {
  AddUser(L"admin", 1);
  AddUser(L"teacher", 2);
  CConfigMgr& config = LoginTest::Config();
  const struct {
    const wchar_t* account;
    const wchar_t* meetEntry;
    const wchar_t* contact;
    bool meetings;
    bool friends;
  } cases[] = {
      {L"admin", L"0", L"0", true, true},
      {L"teacher", L"0", L"0", false, false},
      {L"teacher", L"1", L"1", true, true},
  };
  for (const auto& c : cases) {
    config.SetString(L"config", L"enablemeetentry", c.meetEntry);
    config.SetString(L"config", L"enablecontact", c.contact);
    LogInWithMainWindow(c.account, L"pw");
    PopUp("MAIN_MENU_CONF");
    const std::wstring meetings = c.meetings ? L"block" : L"none";
    EXPECT_EQ(Display("MENUITEM_INSTANT_CONF"), meetings) << c.account;
    EXPECT_EQ(Display("MENUITEM_JOINCONF"), meetings) << c.account;
    EXPECT_FALSE(Disabled("MENUITEM_RECENTCONF"));
    PopUp("MAIN_MENU_CONTACT");
    EXPECT_EQ(Display("MENUITEM_FRIENDMGR"), c.friends ? L"block" : L"none") << c.account;
    EXPECT_EQ(Display("MENUITEM_SEARCHFRIEND"), L"none") << "no search page configured";
    PopUp("MAIN_MENU_HELP");
    EXPECT_EQ(Disabled("MENUITEM_SYSMSG"), std::wstring(c.account) != L"admin");
    EXPECT_TRUE(Disabled("MENUITEM_HOMEPAGE")) << "no home page configured";
    EXPECT_EQ(Display("MENUITEM_TEST"), L"none");
    LogOff();
  }
}

TEST_F(MainMenus, RecentMeetingsListTheNewestAsConfigured) {
  LogInWithMainWindow();
  for (int i = 1; i <= 5; ++i) {
    DB::tMeeting row;
    row.meet_id = 100 + i;
    row.meet_name = L"Class " + std::to_wstring(i);
    row.join_time = 1700000000 + i * 3600;
    LocalDB::Instance().Insert(row);
  }
  const struct {
    const wchar_t* count;
    std::vector<int> ids;
  } cases[] = {{L"0", {}}, {L"-1", {105, 104, 103, 102, 101}}, {L"3", {105, 104, 103}}};
  for (const auto& c : cases) {
    LoginTest::Config().SetString(L"config", L"recentmeetingcount", c.count);
    element menu = PopUp("MAIN_MENU_RECENTCONF");
    std::vector<int> ids;
    for (unsigned i = 0; i < menu.children_count(); ++i) {
      element item = menu.child(i);
      int id = 0;
      ASSERT_EQ(std::swscanf(item.attribute("id").c_str(), L"MENUITEM_RCONF_%d", &id), 1);
      ids.push_back(id);
      const std::wstring label = item.text();
      EXPECT_EQ(label.rfind(L"(" + std::to_wstring(id) + L") \t Class " + std::to_wstring(id - 100) + L" \t (", 0), 0u)
          << Platform::WideToUtf8(label);
    }
    EXPECT_EQ(ids, c.ids) << Platform::WideToUtf8(c.count);
  }
}

TEST_F(MainMenus, ALanguageIsOfferedWhenItsLibraryIsBesideTheProgram) {
  LogInWithMainWindow();
  LoginTest::Config().SetString(L"config", L"language", L"CHT");
  PopUp("MAIN_MENU_LANG");
  for (const char* id : {"CHT", "ENG", "JPN"}) EXPECT_FALSE(Disabled(id)) << id;
  EXPECT_TRUE(Checked("CHT"));
  EXPECT_FALSE(Checked("CHS"));
  EXPECT_FALSE(Checked("ENG"));

  // A program folder with the Chinese libraries only.
  const std::string folder = TestEnv::Root() + "/program/";
  TestEnv::WriteFile(folder + "libResCHT.so", TestEnv::ReadFile(TestEnv::BinDir() + "/libResCHT.so"));
  TestEnv::WriteFile(folder + "libResJPN.so", "");
  Platform::SetModuleFolder(Platform::Utf8ToWide(folder));
  PopUp("MAIN_MENU_LANG");
  Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir() + "/"));
  EXPECT_FALSE(Disabled("CHT"));
  EXPECT_TRUE(Disabled("ENG")) << "missing";
  EXPECT_TRUE(Disabled("JPN")) << "empty";
}

TEST_F(MainMenus, ChangingTheLanguageAsksStoresReloadsAndLogsOff) {
  CConfigMgr& config = LoginTest::Config();
  const std::wstring system = GetLanguageCode(0);
  ASSERT_EQ(system, L"ENG");
  LogInWithMainWindow();
  config.SetString(L"config", L"language", L"");  // the system's
  int asked = 0;
  INT_PTR reply = IDCANCEL;
  Platform::ScopedDialogHook hook([&](const Platform::DialogRequest& r) -> INT_PTR {
    EXPECT_EQ(r.text, Text(L"MSGBOX_RESTARTKIVO"));
    ++asked;
    return reply;
  });
  Command("ENG", HTMLCMD_MENU_ITEM);
  EXPECT_EQ(asked, 0) << "the language in use";
  Command("JPN", HTMLCMD_MENU_ITEM);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(config.GetString(L"config", L"language"), L"") << "cancelled";
  EXPECT_EQ(core_->GetClientState(), Tessel::kOnline);

  reply = IDOK;
  const std::wstring english = Text(L"MSGBOX_EXITKIVO");
  Command("JPN", HTMLCMD_MENU_ITEM);
  EXPECT_EQ(config.GetString(L"config", L"language"), L"JPN");
  EXPECT_NE(Text(L"MSGBOX_EXITKIVO"), english) << "the Japanese table";
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return core_->GetClientState() == Tessel::kOffline && !Frame(); }));
  EXPECT_TRUE(CoreTest::PumpUntil([&] { return core_->QueryFrame(3008, 0, 0, nullptr) != nullptr; }))
      << "the login window opens";

  // Back to the system's language, which is not configured by name.
  LogInWithMainWindow();
  EXPECT_EQ(config.GetString(L"config", L"language"), L"JPN") << "a login keeps the choice";
  Command("ENG", HTMLCMD_MENU_ITEM);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(config.GetString(L"config", L"language"), L"ENG");
  EXPECT_EQ(Text(L"MSGBOX_EXITKIVO"), english);
  EXPECT_TRUE(CoreTest::PumpUntil([&] { return core_->GetClientState() == Tessel::kOffline; }));
}

TEST_F(MainMenus, StatusItemsChangeTheStatusOnlyWhenItDiffers) {
  LogInWithMainWindow();
  const auto announced = [&] { return FromAnn(MSGR::Online2T<MSGR::MsgrData>::kType).size(); };
  core_->ChangeMyInfo(nullptr, nullptr, nullptr, 1, -1);
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return core_->GetMyStatus() == 1 && announced() > 0; }));
  const size_t before = announced();
  MenuItemClick("MAIN_MENU_STATUS2", "MENUITEM_STATUS_2");
  CoreTest::Pump();
  EXPECT_EQ(Root().find_first("body").attribute("status"), L"1");
  EXPECT_EQ(core_->GetMyStatus(), 1);
  EXPECT_EQ(announced(), before) << "busy already";
  PopUp("MAIN_MENU_STATUS2");
  EXPECT_TRUE(Checked("MENUITEM_STATUS_2"));
  EXPECT_FALSE(Checked("MENUITEM_STATUS_1"));

  MenuItemClick("MAIN_MENU_STATUS2", "MENUITEM_STATUS_3");
  EXPECT_TRUE(CoreTest::PumpUntil([&] { return announced() > before; }));
  EXPECT_EQ(core_->GetMyStatus(), 2);
  EXPECT_EQ(Root().find_first("body").attribute("status"), L"2");
}

TEST_F(MainMenus, AThemeSetsBothPictures) {
  LogInWithMainWindow();
  MenuItemClick("MAIN_MENU_OPTIONS", "MENUITEM_THEME_3");
  EXPECT_EQ(Root().find_first("div[name='main_top']").get_style_attribute("foreground-image"), L"url(bkg_top_3.png)");
  EXPECT_EQ(Root().find_first("div[name='main_bottom']").get_style_attribute("foreground-image"), L"url(bkg_bottom_3.png)");
}

}  // namespace
}  // namespace MainWindowTest

namespace MainWindowTest {
namespace {

// The options menu holds "Meetings" and "Help", which open those menus where it was, and help
// leaves it when the configuration turns help off.
TEST_F(MainMenus, TheOptionsMenuOpensMeetingsAndHelpAndLosesHelpWhenItIsOff) {
  LogInWithMainWindow();
  CConfigMgr& config = LoginTest::Config();
  for (const wchar_t* help : {L"1", L"0"}) {
    config.SetString(L"config", L"enablehelp", help);
    PopUp("MAIN_MENU_OPTIONS");
    EXPECT_FALSE(Disabled("MENUITEM_CONF"));
    if (std::wstring(help) == L"1") {
      EXPECT_NE(Display("MENUITEM_HELP"), L"none");
      EXPECT_FALSE(Disabled("MENUITEM_HELP"));
    } else {
      EXPECT_EQ(Display("MENUITEM_HELP"), L"none");
    }
  }
  config.SetString(L"config", L"enablehelp", L"");
  config.SetString(L"config", L"enablemeetentry", L"0");
  MenuItemClick("MAIN_MENU_OPTIONS", "MENUITEM_CONF");
  EXPECT_TRUE(Find("MAIN_MENU_CONF").get_state(STATE_POPUP)) << "the meetings menu did not open";
  EXPECT_EQ(Display("MENUITEM_JOINCONF"), L"none") << "it was refreshed as it opened";
  MenuItemClick("MAIN_MENU_OPTIONS", "MENUITEM_HELP");
  EXPECT_TRUE(Find("MAIN_MENU_HELP").get_state(STATE_POPUP)) << "the help menu did not open";
}

TEST_F(MainMenus, NewFriendCategoryOpensTheFriendTreesCategoryDialog) {
  LogInWithMainWindow();
  DialogActor actor(L"Friend category", [](HWND dialog) { PostMessageW(dialog, WM_CLOSE, 0, 0); });
  Command("MENUITEM_CREATECATA", HTMLCMD_MENU_ITEM);
  EXPECT_TRUE(actor.Acted());
}

}  // namespace
}  // namespace MainWindowTest
