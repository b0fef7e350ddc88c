// The main window's own-profile header and applications box against a logged-in core: the
// personal message and the request that stores it, the command bar by role and configuration,
// the notice counter, the avatar, and the applications with their launch.
#include <cstdio>

#include "Common/ConfigMgr.h"
#include "Common/MD5.h"
#include "Common/Paths.h"
#include "MainWindowFixture.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tFriendPhoto.h"
#include "Tessel/db/tInfo.h"
#include "Tessel/net/root/RootMessagesUser.h"
#include "support/TestSupport.h"

namespace MainWindowTest {
namespace {

using htmlayout::dom::element;
typedef ROOT::ChangeUserInfoT<ROOT::RootData> ChangeUserInfo;

class MainHeader : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    directory_.Handle(ChangeUserInfo::kType, [this](ROOT::RootData& request) {
      received_.push_back(static_cast<ChangeUserInfo&>(request));
      return accept_;
    });
  }
  // The box's text committed as the engine reports it (Enter, or the focus leaving it).
  void Commit(const std::wstring& text) {
    element edit = Find("TEXT_PERSONMSG");
    edit.set_value(json::value(text));
    HTMLayoutSendEvent(edit, EDIT_VALUE_CHANGED | HANDLED, edit, 0, nullptr);
  }
  std::wstring Shown() const { return Find("TEXT_PERSONMSG").get_value().to_string(); }

  std::vector<ChangeUserInfo> received_;
  bool accept_ = true;
};

TEST_F(MainHeader, APersonalMessageIsSentOnlyWhenItIsNewAndStoredOnlyWhenTakenIn) {
  LogInWithMainWindow();
  core_->ChangeMyInfo(nullptr, nullptr, nullptr, -1, 6);  // the friend-authentication value
  CoreTest::Pump();
  const struct {
    const wchar_t* typed;
    bool accepted;
    size_t sent;
    const wchar_t* stored;
  } cases[] = {
      {L"AT Work", true, 0, L"at work"},  // the same but for letter case
      {L"New", true, 1, L"New"},
      {L"Refused", false, 1, L"New"},
  };
  for (const auto& c : cases) {
    received_.clear();
    accept_ = c.accepted;
    Commit(c.typed);
    EXPECT_EQ(Shown(), c.typed);
    ASSERT_EQ(received_.size(), c.sent) << Platform::WideToUtf8(c.typed);
    EXPECT_EQ(core_->GetPersonmsg(), c.stored) << Platform::WideToUtf8(c.typed);
    if (!c.sent) continue;
    EXPECT_EQ(received_[0].user, annId_);
    EXPECT_EQ(received_[0].value1, L"Ann Example");
    EXPECT_EQ(received_[0].value2, c.typed);
    EXPECT_EQ(received_[0].value3, 6) << "the stored value goes back";
    EXPECT_EQ(received_[0].value4, core_->GetMyStatus());
  }
  EXPECT_EQ(core_->GetFlags(), 6);
}

TEST_F(MainHeader, TheOkButtonSkipsAnEmptyBoxAndLeavingAnEmptiedBoxSendsItOnce) {
  LogInWithMainWindow();
  Find("TEXT_PERSONMSG").set_value(json::value(L""));
  Command("BTN_EDIT_OK", HTMLCMD_BUTTON_CLICK);
  EXPECT_TRUE(received_.empty());

  // The user empties the box and leaves it: the engine's commit stores the empty message.
  element edit = Find("TEXT_PERSONMSG");
  edit.set_value(json::value(L"at work"));
  namespace Driver = Platform::HtmlDriver;
  Driver::Click(edit);
  Driver::PressKey(edit, 'A', CONTROL_KEY_PRESSED);
  Driver::PressKey(edit, VK_BACK);
  EXPECT_EQ(Shown(), L"");
  EXPECT_TRUE(received_.empty()) << "typing sends nothing";
  Driver::Click(Find("BTN_EDIT_OK"));
  ASSERT_EQ(received_.size(), 1u);
  EXPECT_EQ(received_[0].value2, L"");
  EXPECT_EQ(core_->GetPersonmsg(), L"");
  Driver::Click(edit);
  Driver::Click(Find("BTN_EDIT_OK"));
  EXPECT_EQ(received_.size(), 1u) << "no change since";

  // OK takes the typed text, and the focus leaves the box.
  edit.set_value(json::value(L"Back soon"));
  Command("BTN_EDIT_OK", HTMLCMD_BUTTON_CLICK);
  ASSERT_EQ(received_.size(), 2u);
  EXPECT_EQ(received_[1].value2, L"Back soon");
  Command("BTN_EDIT_CLEAR", HTMLCMD_BUTTON_CLICK);
  EXPECT_EQ(Shown(), L"");
  EXPECT_EQ(received_.size(), 2u) << "clearing sends nothing";
}

TEST_F(MainHeader, TheCommandBarFollowsTheRoleAndTheConfiguredPages) {
  ROOT::GetUser3T<SmartData::IData> vip;
  vip.fullname = L"Vic";
  vip.roles = 3;
  vip.moreinfo = L"<info><item key=\"ROOM\" value=\"12\"/></info>";
  directory_.AddUser(L"vic", MD5HexString(L"pw"), vip);
  LoginTest::Config().SetString(L"im", L"home", L"http://127.0.0.1:9/home");
  LogInWithMainWindow(L"vic", L"pw");
  element bar = Find("BAR_COMMAND");
  EXPECT_EQ(bar.attribute("view"), L"vip");
  EXPECT_EQ(Find("CMD_HOME").get_style_attribute("display"), L"block");
  EXPECT_EQ(Find("CMD_SEARCHFRIEND").get_style_attribute("display"), L"none") << "no [im] search";
  EXPECT_EQ(Find("CMD_CLASSROOM").get_style_attribute("display"), L"block") << "a room";
  EXPECT_EQ(Find("CMD_OPTIONS").get_style_attribute("display"), L"block");
}

TEST_F(MainHeader, WithoutARoomOrNoticesTheirItemsStayAsTheyWere) {
  LogInWithMainWindow();
  EXPECT_EQ(Find("BAR_COMMAND").attribute("view"), L"user");
  EXPECT_EQ(Find("CMD_CLASSROOM").get_style_attribute("display"), L"none");
  element counter = Find("CMD_INFO").find_first("div[class=text]");
  ASSERT_TRUE(counter.is_valid());
  counter.set_text(L"7");
  UI::PersonInfoChangedT<UI::UiData> changed;
  Deliver(changed);
  EXPECT_EQ(counter.text(), L"7") << "no unread notice";

  for (int read = 0; read < 2; ++read) {
    DB::tInfo notice;
    notice.info_uuid = L"n" + std::to_wstring(read);
    notice.info_tp = 0;
    notice.read = read != 0;
    LocalDB::Instance().Insert(notice);
  }
  Deliver(changed);
  EXPECT_EQ(counter.text(), L"1");
}

TEST_F(MainHeader, TheAvatarIsTheStoredPictureElseTheDefault) {
  LogInWithMainWindow();
  EXPECT_EQ(Find("CTRL_AVATAR").get_style_attribute("background-image"), L"url(\"user_logo.png\")");
  const std::string path = TestEnv::Root() + "/ann.jpg";
  TestEnv::WriteFile(path, "picture");
  DB::tFriendPhoto photo;
  photo.friend_id = annId_;
  photo.path = Platform::Utf8ToWide(path);
  LocalDB::Instance().Insert(photo);
  UI::PersonInfoChangedT<UI::UiData> changed;
  Deliver(changed);
  EXPECT_EQ(Find("CTRL_AVATAR").get_style_attribute("background-image"), L"url(\"file://" + photo.path + L"\")");
}

TEST_F(MainHeader, AppsWithOneAddressAllShowAndTheFirstLaunches) {
  LogInWithMainWindow();
  UI::AppsT<UI::UiData> list;
  const wchar_t* downloads[] = {L"http://127.0.0.1:9/first", L"http://127.0.0.1:9/second"};
  for (const wchar_t* download : downloads) {
    UI::AppinfoT<SmartData::IData> app;
    app.command = L"openapp";
    app.hint = download == downloads[0] ? L"Notes" : L"Notes too";
    app.url = L"NoSuchNotesApp";
    app.icon = L"x\");color:red;(\"";
    app.download = download;
    list.apps.push_back(app);
  }
  int answer = 0;
  Deliver(list, &answer);
  EXPECT_EQ(answer, 1);
  element box = Find("BOX_APPS");
  ASSERT_EQ(box.children_count(), 2u);
  for (unsigned i = 0; i < 2; ++i) {
    element item = box.child(i);
    EXPECT_EQ(item.attribute("id"), L"command_" + std::to_wstring(i));
    EXPECT_EQ(item.attribute("class"), L"item iconcmd");
    EXPECT_EQ(item.attribute("url"), L"NoSuchNotesApp");
    EXPECT_EQ(item.attribute("command"), L"openapp");
    EXPECT_EQ(item.find_first("div[class=text]").text(), list.apps[i].hint);
    EXPECT_EQ(item.find_first("div[class=icon]").get_style_attribute("foreground-image"), L"") << "not an address";
  }
  const std::string opened = TestEnv::Root() + "/home/xdg-open.log";
  std::remove(opened.c_str());
  SendHtmlCommandRecord(box.child(1), HTMLCMD_COMMAND);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return TestEnv::FileExists(opened); }));
  const std::string log = TestEnv::ReadFile(opened);
  EXPECT_NE(log.find("/first"), std::string::npos) << log;
  EXPECT_EQ(log.find("/second"), std::string::npos) << log;

  UI::AppsT<UI::UiData> none;
  Deliver(none);
  EXPECT_EQ(box.children_count(), 0u);
}

}  // namespace
}  // namespace MainWindowTest
