#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "Common/ConfigMgr.h"
#include "Common/Paths.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/CommonDialogs.h"
#include "SettingsPageFixture.h"
#include "Tessel/core/FrameKinds.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/net/root/RootMessagesUser.h"
#include "Tessel/ui/main/CfgSys.h"
#include "support/TestSupport.h"

namespace {

using htmlayout::dom::element;

class SysPage : public CCfgSys {
 public:
  static SysPage* last;
  BOOL Init(int id, int param, const wchar_t* panel) {
    last = this;
    return CCfgSys::Init(id, param, panel);
  }
};
SysPage* SysPage::last = nullptr;
typedef htmlayout::CHTMLFrameT<SysPage, CConfigFramePolicy> SysFrame;

// Stands in for a running meeting: a frame of the meeting window's kind.
class MeetingStandIn : public CCfgPage {
 public:
  static constexpr int kFrameKind = FrameKind::kMeeting;
  std::wstring GetHtmlFile() const override { return L"cfgInfo.htm"; }
};
typedef htmlayout::CHTMLFrameT<MeetingStandIn, CConfigFramePolicy> MeetingStandInFrame;

class SystemSettingsPage : public SettingsPageTest::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    for (const wchar_t* key : {L"notify", L"sound", L"folder", L"autorun", L"automsg"}) {
      GetAppConfig()->SetString(L"config", key, L"");
    }
  }
  void TearDown() override {
    if (frame_ && IsWindow(frame_)) DestroyWindow(frame_);
    Fixture::TearDown();
  }

  SysPage* Open(const wchar_t* panel = nullptr) {
    frame_ = SysFrame::OpenFrame(nullptr, annId_, 0, panel, SW_SHOW);
    EXPECT_TRUE(frame_);
    return SysPage::last;
  }
  // Closed without applying and opened again: the page shows what is stored.
  void Reopen(const wchar_t* panel = nullptr) {
    DestroyWindow(frame_);
    Open(panel);
  }
  element Named(const char* name) const { return Root(frame_).find_first("[name='%s']", name); }
  void Check(const char* name, bool on) const {
    element box = Named(name);
    ASSERT_TRUE(box.is_valid()) << name;
    box.set_value(json::value(on));
  }
  bool Checked(const char* name) const { return Named(name).get_value().get(false); }
  void Type(const char* id, const std::wstring& text) const {
    element field = Find(frame_, id);
    ASSERT_TRUE(field.is_valid()) << id;
    field.set_value(json::value(text));
  }
  void Click(const char* id) const { Command(frame_, id, HTMLCMD_BUTTON_CLICK); }
  static std::vector<std::wstring> QuickTexts() {
    std::vector<std::wstring> texts;
    for (const DB::tQuickText& row : CommonMgr::Instance()->funcDB_GetQuickTexts()) texts.push_back(row.quick_text);
    return texts;
  }
  static std::vector<std::pair<std::wstring, bool>> AutoTexts() {
    std::vector<std::pair<std::wstring, bool>> texts;
    for (const DB::tAutoText& row : CommonMgr::Instance()->funcDB_GetAutoTexts(false)) {
      texts.emplace_back(row.auto_text, row.selected);
    }
    return texts;
  }
  static void StoreQuickText(const wchar_t* text) {
    DB::tQuickText row;
    row.quick_text = text;
    LocalDB::Instance().Insert(row);
  }
  // The reply inputs of the table, in order.
  std::vector<element> ReplyInputs() const { return Root(frame_).find_all("table[name='options'] input"); }

  HWND frame_ = nullptr;
};

TEST_F(SystemSettingsPage, NotificationAndSoundSwitchesAreStoredAsBitsAndShownBack) {
  const char* const sounds[] = {"CTRL_SND_ALERT", "CTRL_SND_ONLINE", "CTRL_SND_MESSAGE", "CTRL_SND_MEET", "CTRL_SND_VOIP"};
  const struct {
    bool online;
    bool message;
    int soundsOn;  // the first n of the five
    int notify;
    int sound;
  } cases[] = {{false, true, 0, 2, 0}, {true, true, 1, 6, 1}, {true, false, 5, 4, 55}, {false, false, 3, 0, 7}};
  Open();
  for (const auto& c : cases) {
    Check("CTRL_ONLINENOTIFY", c.online);
    Check("CTRL_MSGNOTIFY", c.message);
    for (int i = 0; i < 5; ++i) Check(sounds[i], i < c.soundsOn);
    Click("BTN_APPLY");
    EXPECT_EQ(GetAppConfig()->GetInt(L"config", L"notify", -1), c.notify);
    EXPECT_EQ(GetAppConfig()->GetInt(L"config", L"sound", -1), c.sound);
  }
  for (const auto& c : cases) {
    GetAppConfig()->SetInt(L"config", L"notify", c.notify);
    GetAppConfig()->SetInt(L"config", L"sound", c.sound);
    Reopen();
    EXPECT_EQ(Checked("CTRL_ONLINENOTIFY"), c.online) << c.notify;
    EXPECT_EQ(Checked("CTRL_MSGNOTIFY"), c.message) << c.notify;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Checked(sounds[i]), i < c.soundsOn) << c.sound << " " << sounds[i];
  }
}

TEST_F(SystemSettingsPage, SwitchesShowWhatIsStoredAndStoreTrueOrFalse) {
  const struct {
    const char* control;
    const wchar_t* key;
  } switches[] = {{"CTRL_AUTOLOGIN", L"autologin"},     {"CTRL_AUTOMERIDEL", L"automeridel"},
                  {"CTRL_SAVEGROUPMSG", L"savegroupmsg"}, {"CTRL_SAVECHATMSG", L"savechatmsg"},
                  {"CTRL_CHANGESTATUS2LEAVE", L"change2leave"}, {"CTRL_AUTOMSG", L"automsg"}};
  for (bool on : {true, false}) {
    for (const auto& s : switches) GetAppConfig()->SetString(L"config", s.key, on ? L"true" : L"false");
    Open();
    for (const auto& s : switches) {
      EXPECT_EQ(Checked(s.control), on) << s.control;
      Check(s.control, !on);
    }
    Click("BTN_APPLY");
    for (const auto& s : switches) EXPECT_EQ(GetAppConfig()->GetString(L"config", s.key), on ? L"false" : L"true");
    DestroyWindow(frame_);
  }
  // Idle minutes: 3 when nothing is stored.
  GetAppConfig()->SetString(L"config", L"ideltime", L"");
  Open();
  EXPECT_EQ(Named("CTRL_IDELTIME").get_value().get(0), 3);
}

TEST_F(SystemSettingsPage, AQuickMessageOfUpToAHundredCharactersIsStoredOnce) {
  Open(L"panel-id4");
  const std::wstring hundred(100, L'q');
  const struct {
    std::wstring text;
    const wchar_t* box;  // nullptr: none
    std::vector<std::wstring> stored;
  } cases[] = {
      {hundred, L"MSGBOX_CFG_OPERATION_SUCCESS", {hundred}},
      {hundred + L"q", L"ERROR_TEXT_TOOLLONG", {hundred}},
      {L"", L"ERROR_TEXT_TOOLLONG", {hundred}},
      {hundred, nullptr, {hundred}},
      {L"Back soon", L"MSGBOX_CFG_OPERATION_SUCCESS", {L"Back soon", hundred}},
  };
  for (const auto& c : cases) {
    boxes_.clear();
    Type("CTRL_QUICKMSG", c.text);
    Click("BTN_ADDQUICKMSG");
    EXPECT_EQ(boxes_, c.box ? std::vector<std::wstring>{Text(c.box)} : std::vector<std::wstring>{}) << c.text.size();
    EXPECT_EQ(QuickTexts(), c.stored) << c.text.size();
  }
  // The list selects the last entry after an addition: the drop-down shows its number.
  EXPECT_EQ(Find(frame_, "CTRL_QUICKMSGINDEX").get_value().get(0), 2);
  EXPECT_EQ(Find(frame_, "CTRL_QUICKMSG").get_value().to_string(), hundred);
}

TEST_F(SystemSettingsPage, DeletingAQuickMessageSelectsThePositionTheDropDownHeld) {
  for (const wchar_t* text : {L"alpha", L"bravo", L"charlie", L"delta"}) StoreQuickText(text);
  Open(L"panel-id4");
  element select = Find(frame_, "CTRL_QUICKMSGINDEX");
  std::vector<std::wstring> options;
  for (element option : select.find_all("popup > option")) options.push_back(option.text() + L"=" + option.attribute("text"));
  EXPECT_EQ(options, (std::vector<std::wstring>{L"1=alpha", L"2=bravo", L"3=charlie", L"4=delta"}));
  EXPECT_EQ(Find(frame_, "CTRL_QUICKMSG").get_value().to_string(), L"alpha");

  // Choosing entry 3 brings its text into the edit; the index value is then the number 3.
  element third = select.find_all("popup > option")[2];
  BOOL handled = FALSE;
  select.set_value(json::value(3));
  HTMLayoutSendEvent(select, SELECT_SELECTION_CHANGED, third, 0, &handled);
  EXPECT_EQ(Find(frame_, "CTRL_QUICKMSG").get_value().to_string(), L"charlie");

  select.set_value(json::value(2));
  Type("CTRL_QUICKMSG", L"charlie");
  Click("BTN_DELQUICKMSG");
  EXPECT_EQ(QuickTexts(), (std::vector<std::wstring>{L"alpha", L"bravo", L"delta"}));
  EXPECT_EQ(boxes_, std::vector<std::wstring>{Text(L"MSGBOX_CFG_OPERATION_SUCCESS")});
  EXPECT_EQ(select.get_value().get(0), 3);  // zero-based position 2
  EXPECT_EQ(Find(frame_, "CTRL_QUICKMSG").get_value().to_string(), L"delta");

  // Without a text nothing goes.
  boxes_.clear();
  Type("CTRL_QUICKMSG", L"");
  Click("BTN_DELQUICKMSG");
  EXPECT_EQ(QuickTexts().size(), 3u);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(SystemSettingsPage, AutomaticRepliesAreStoredOnceWhenAppliedAndStayText) {
  const std::wstring markup = L"<b>&\"x\"";
  DB::tAutoText stored;
  stored.auto_text = markup;
  LocalDB::Instance().Insert(stored);
  Open(L"panel-id6");
  ASSERT_EQ(ReplyInputs().size(), 1u);
  EXPECT_EQ(ReplyInputs()[0].get_value().to_string(), markup);
  EXPECT_FALSE(Root(frame_).find_first("table[name='options'] b").is_valid());
  EXPECT_EQ(ReplyInputs()[0].attribute("novalue"), Text(L"OPT_AUTOTEXT_NOVALUE"));

  Click("BTN_ADDAUTOMSG");
  Click("BTN_ADDAUTOMSG");
  ASSERT_EQ(ReplyInputs().size(), 3u);
  ReplyInputs()[1].set_value(json::value(L"In a meeting"));
  // The last row added is the checked one; its text stays empty, so it is not stored.
  EXPECT_TRUE(AutoTexts() == (std::vector<std::pair<std::wstring, bool>>{{markup, false}}));
  Click("BTN_APPLY");
  Click("BTN_APPLY");
  EXPECT_TRUE(AutoTexts() == (std::vector<std::pair<std::wstring, bool>>{{markup, false}, {L"In a meeting", false}}));

  // Check the second row and empty the first: the first goes, the second is the one in use.
  element radio = Root(frame_).find_first("button[name='RADIO_AUTOMSG'][value='1']");
  for (element other : Root(frame_).find_all("button[name='RADIO_AUTOMSG']")) other.set_state(0, STATE_CHECKED, false);
  radio.set_state(STATE_CHECKED, 0, false);
  ReplyInputs()[0].set_value(json::value(L""));
  Click("BTN_DELAUTOMSG");  // changes nothing
  Click("BTN_APPLY");
  EXPECT_TRUE(AutoTexts() == (std::vector<std::pair<std::wstring, bool>>{{L"In a meeting", true}}));
  Reopen(L"panel-id6");
  ASSERT_EQ(ReplyInputs().size(), 1u);
  EXPECT_TRUE(Root(frame_).find_first("button[name='RADIO_AUTOMSG'][value='0']").get_state(STATE_CHECKED));
}

TEST_F(SystemSettingsPage, WithoutAFolderTheDefaultOneIsShownMadeAndStored) {
  const std::wstring folder = GetUserDataFolder(annId_, L"Files");
  Open(L"panel-id2");
  EXPECT_EQ(Find(frame_, "CTRL_FILEFOLDER").get_value().to_string(), folder);
  EXPECT_TRUE(FileExists(folder.c_str()));
  Click("BTN_APPLY");
  EXPECT_EQ(GetAppConfig()->GetString(L"config", L"folder"), folder);

  // A folder picked with the browse button shows; it is stored only when applied.
  Platform::ScopedFileDialogHook pick([](const Platform::FileDialogRequest&, std::wstring& chosen) {
    chosen = Platform::Utf8ToWide(TestEnv::Root() + "/picked");
    return true;
  });
  Click("BTN_BROWSE");
  const std::wstring shown = Find(frame_, "CTRL_FILEFOLDER").get_value().to_string();
  EXPECT_EQ(shown.rfind(Platform::Utf8ToWide(TestEnv::Root() + "/picked"), 0), 0u) << Platform::WideToUtf8(shown);
  EXPECT_EQ(GetAppConfig()->GetString(L"config", L"folder"), folder);
}

TEST_F(SystemSettingsPage, AutorunWritesTheDesktopsAutostartEntryAndRemovesIt) {
  const std::string entry = TestEnv::Root() + "/home/.config/autostart/Kivo.desktop";
  Open();
  Check("CTRL_AUTORUN", true);
  Click("BTN_APPLY");
  EXPECT_EQ(GetAppConfig()->GetString(L"config", L"autorun"), L"true");
  const std::string text = TestEnv::ReadFile(entry);
  EXPECT_NE(text.find("\nExec=\"" + Platform::WideToUtf8(GetModulePath()) + "\"\n"), std::string::npos) << text;
  Check("CTRL_AUTORUN", false);
  Click("BTN_APPLY");
  EXPECT_EQ(GetAppConfig()->GetString(L"config", L"autorun"), L"false");
  EXPECT_FALSE(TestEnv::FileExists(entry));
}

// The page never waits for the directory servers: it saves, closes, and the change goes to them
// from an engine worker, only when it changed; what they did not take is told.
class SettingsSave : public SystemSettingsPage {
 protected:
  int Changes() const { return directory_.Requests(ROOT::ChangeUserInfoT<ROOT::RootData>::kType); }
};

TEST_F(SettingsSave, ARefusedFriendAuthenticationKeepsTheCoresValueIsToldAndTheRestIsSaved) {
  const struct {
    bool accepted;
    int kept;
  } cases[] = {{true, 3}, {false, 0}};
  for (const auto& c : cases) {
    core_->ChangeMyInfo(nullptr, nullptr, nullptr, -1, 0);
    Notices().clear();
    ROOT::ChangeUserInfoT<ROOT::RootData> received;
    directory_.Handle(ROOT::ChangeUserInfoT<ROOT::RootData>::kType, [&](ROOT::RootData& request) {
      received = static_cast<ROOT::ChangeUserInfoT<ROOT::RootData>&>(request);
      return c.accepted;
    });
    const int before = Changes();
    Open(L"panel-id7");
    EXPECT_EQ(Find(frame_, "CTRL_FRIENDAUTH").get_value().get(-1), 0);
    Type("CTRL_FRIENDAUTH", L"3");
    Type("CTRL_IDELTIME", c.accepted ? L"17" : L"23");
    Click("BTN_OK");
    const std::string saved = TestEnv::ReadFile(TestEnv::Root() + "/config/Default.cfg");
    EXPECT_NE(saved.find(c.accepted ? "\"17\"" : "\"23\""), std::string::npos) << saved;
    ASSERT_TRUE(CoreTest::PumpUntil([&] { return Changes() > before && (c.accepted ? core_->GetFlags() == 3 : !Notices().empty()); }));
    EXPECT_EQ(received.user, annId_);
    EXPECT_EQ(received.value1, core_->GetFullname());
    EXPECT_EQ(received.value2, core_->GetPersonmsg());
    EXPECT_EQ(received.value3, 3);
    EXPECT_EQ(core_->GetFlags(), c.kept);
    EXPECT_EQ(Notices(), c.accepted ? std::vector<std::wstring>{} : std::vector<std::wstring>{Text(L"ERROR_CHANGEINFO_FAILED")});
  }
}

TEST_F(SettingsSave, AnUnchangedValueIsNotSent) {
  core_->ChangeMyInfo(nullptr, nullptr, nullptr, -1, 2);
  const int before = Changes();
  Open(L"panel-id7");
  Click("BTN_APPLY");
  CoreTest::Pump();
  EXPECT_EQ(Changes(), before);
  Type("CTRL_FRIENDAUTH", L"1");
  Click("BTN_APPLY");
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return core_->GetFlags() == 1; }));
  EXPECT_EQ(Changes(), before + 1);
}

TEST_F(SettingsSave, APageClosesAtOnceWhileTheDirectoryHasNotAnswered) {
  core_->ChangeMyInfo(nullptr, nullptr, nullptr, -1, 0);
  Notices().clear();
  // The server holds the request until the test lets it go, then refuses it.
  std::atomic<bool> held{false}, release{false}, answered{false};
  directory_.Handle(ROOT::ChangeUserInfoT<ROOT::RootData>::kType, [&](ROOT::RootData&) {
    held = true;
    TestEnv::WaitFor([&] { return release.load(); }, 60000);
    answered = true;
    return false;
  });
  Open(L"panel-id7");
  Type("CTRL_FRIENDAUTH", L"3");
  Click("BTN_OK");
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return !IsWindow(frame_); }));
  ASSERT_TRUE(TestEnv::WaitFor([&] { return held.load(); }));
  EXPECT_FALSE(answered) << "the page waited for the server";
  CoreTest::Pump();
  EXPECT_EQ(core_->GetFlags(), 0);
  EXPECT_TRUE(Notices().empty());
  release = true;
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return !Notices().empty(); }));
  EXPECT_EQ(Notices(), std::vector<std::wstring>{Text(L"ERROR_CHANGEINFO_FAILED")});
  EXPECT_EQ(core_->GetFlags(), 0);
}

TEST_F(SystemSettingsPage, TheAudioVideoCommandOpensItsPageUnlessAMeetingRuns) {
  Open(L"panel-id5");
  Command(frame_, "CMD_AV", HTMLCMD_COMMAND);
  HWND av = core_->QueryFrame(FrameKind::kCfgAV, annId_, 0, nullptr);
  EXPECT_TRUE(av);
  EXPECT_TRUE(Notices().empty());
  DestroyWindow(av);

  HWND meeting = MeetingStandInFrame::OpenFrame(nullptr, 1, 0, nullptr, SW_SHOW);
  ASSERT_TRUE(meeting);
  Command(frame_, "CMD_AV", HTMLCMD_COMMAND);
  EXPECT_EQ(core_->QueryFrame(FrameKind::kCfgAV, annId_, 0, nullptr), nullptr);
  EXPECT_EQ(Notices(), std::vector<std::wstring>{Text(L"ERROR_SERVICEEXIST")});
  DestroyWindow(meeting);
}

TEST_F(SystemSettingsPage, OpensOnTheAskedPanel) {
  const struct {
    const wchar_t* panel;
    const char* current;
  } cases[] = {{nullptr, "panel-id1"}, {L"panel-id8", "panel-id8"}, {L"panel-id4", "panel-id4"}};
  for (const auto& c : cases) {
    Open(c.panel);
    element tab = Root(frame_).find_first(".strip > [panel='%s']", c.current);
    ASSERT_TRUE(tab.is_valid());
    EXPECT_TRUE(tab.get_state(STATE_CURRENT)) << c.current;
    EXPECT_EQ(Find(frame_, "TEXT_VERSION").text(), L"Version:" + core_->GetLocalVersionText());
    EXPECT_EQ(SysPage::last->GetCaption(), Text(L"CAPTION_SYSCFG"));
    DestroyWindow(frame_);
  }
}

}  // namespace
