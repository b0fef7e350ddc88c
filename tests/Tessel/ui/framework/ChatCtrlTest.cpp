#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <boost/make_shared.hpp>
#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Common/ConfigMgr.h"
#include "Common/MD5.h"
#include "Platform/kernel/CodePages.h"
#include "Common/BitmapFiles.h"
#include "Common/LanguageTable.h"
#include "Common/Paths.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/FontDialog.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tAutoText.h"
#include "Tessel/db/tMessage.h"
#include "Tessel/db/tQuickText.h"
#include "Tessel/main/ClientWiring.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "Tessel/ui/framework/NVChatCtrl.h"
#include "Tessel/ui/framework/NVMessageParser.h"
#include "Tessel/ui/main/NotifyWnd.h"
#include "servers/http/HttpTestServer.h"
#include "support/TestSupport.h"

using htmlayout::dom::element;
namespace Driver = Platform::HtmlDriver;

namespace {

struct Sent {
  int target;
  std::wstring xml;
};

class RecordingOwner : public chat_event {
 public:
  void OnSendMessage(int targetId, const wchar_t* messageXml) override { sent.push_back({targetId, messageXml}); }
  void OnChatSwitch(bool on) override { switches.push_back(on); }
  std::vector<Sent> sent;
  std::vector<bool> switches;
};

void AddSettings() {
  static const bool added = [] {
    const std::string path = TestEnv::Root() + "/config/Default.cfg";
    TestEnv::WriteFile(path, "<Root><Section value=\"config\"/><Section value=\"message\"/><Section value=\"im\"/><Section value=\"font\"/></Root>");
    return GetAppConfig()->AddFile(Platform::Utf8ToWide(path).c_str(), L"", 0) != 0;
  }();
  ASSERT_TRUE(added);
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// A chat control of its own window over the built rich chat page, with the manual clock in force
// and the settings read at construction set per test.
class ChatCtrl : public ::testing::Test {
 protected:
  void SetUp() override {
    AddSettings();
    for (const auto& key : {std::make_pair(L"config", L"savechatmsg"), std::make_pair(L"config", L"savegroupmsg"),
                            std::make_pair(L"message", L"interval"), std::make_pair(L"message", L"maxnum"),
                            std::make_pair(L"config", L"automsg"), std::make_pair(L"im", L"search"),
                            std::make_pair(L"config", L"enablehtmledit")})
      GetAppConfig()->SetString(key.first, key.second, L"");
    Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir() + "/"));
  }

  void TearDown() override {
    control_.reset();
    Pump();
    Platform::SetModuleFolder(L"");
  }

  NVChatCtrl& Make(int mode = NVChatCtrl::kChat) {
    control_.reset(new NVChatCtrl(mode, &owner_));
    RECT rect{0, 0, 400, 600};
    EXPECT_NE(control_->Create(nullptr, rect, nullptr, WS_POPUP), nullptr);
    return *control_;
  }

  element Root() const { return element::root_element(control_->m_hWnd); }
  element List() const { return Root().find_first("[id='message']"); }
  unsigned Items() const { return List().children_count(); }
  // The texts of the notices shown, in order.
  std::vector<std::wstring> Notices() const {
    std::vector<std::wstring> texts;
    for (const element& notice : List().find_all(".notify")) {
      const std::wstring text = notice.text();
      texts.push_back(text.substr(text.find(L" | ") + 3));
    }
    return texts;
  }

  void Type(const std::wstring& text) {
    for (wchar_t c : text) SendMessageW(control_->SendBox().m_hWnd, WM_CHAR, c, 0);
  }
  void Send() { SendMessageW(control_->m_hWnd, NVChatCtrl::kMsgSend, 0, 0); }

  // The font header the send box puts in front of its text.
  size_t HeaderLength() const { return NVRichEditCtrl::FormatFontString(control_->SendBox().MessageFormat(), L"").size(); }
  // What the send box holds.
  std::wstring BoxText() const {
    wchar_t text[4096] = {};
    GetWindowTextW(control_->SendBox().m_hWnd, text, 4096);
    return text;
  }

  Platform::ManualClock clock_;
  Platform::ScopedClock scoped_{clock_};
  RecordingOwner owner_;
  std::unique_ptr<NVChatCtrl> control_;
};

TEST_F(ChatCtrl, TheSendBoxTextGoesToTheOwnerAsATextBodyAndIsShown) {
  Tessel::Instance()->ChangeMyInfo(L"Ann <A&B>", nullptr, nullptr, -1, -1);
  NVChatCtrl& chat = Make();
  chat.SetMemberValue(42, L"Bob");
  Type(L"hi :) there");
  Driver::Click(Root().find_first("[id='BTN_SEND']"));

  ASSERT_EQ(owner_.sent.size(), 1u);
  EXPECT_EQ(owner_.sent[0].target, 42);
  const std::wstring& xml = owner_.sent[0].xml;
  EXPECT_EQ(xml.find(L"<text id=\""), 0u) << xml;
  EXPECT_EQ(xml.find(L'{'), std::wstring::npos) << xml;  // the id has no braces
  EXPECT_NE(xml.find(L"from=\"Ann &lt;A&amp;B&gt;\""), std::wstring::npos) << xml;
  EXPECT_NE(xml.find(L"#E|hi :) there]]></text>"), std::wstring::npos) << xml;
  EXPECT_TRUE(BoxText().empty());

  ASSERT_EQ(Items(), 1u);
  element item = List().child(0);
  EXPECT_EQ(item.attribute("member_id"), L"0");
  EXPECT_EQ(item.find_first(".head .name").text(), L"Ann <A&B>");
  EXPECT_EQ(item.find_first(".content").attribute("dir"), L"rtl");
  element face = item.find_first(".message .text img");
  ASSERT_TRUE(face.is_valid());
  EXPECT_EQ(face.attribute("src"), L"face_1.png");
  EXPECT_EQ(item.find_first(".message .text").text(), L"hi  there");
}

TEST_F(ChatCtrl, RefusedSendsShowANoticeAndKeepTheText) {
  Make();
  const size_t room = NVChatCtrl::kMaxTextLength - HeaderLength();
  struct Case {
    const char* name;
    size_t length;
    int ban;
    const wchar_t* notice;
  } cases[] = {
      {"exactly 1024 with the header", room, 0, nullptr},
      {"one more", room + 1, 0, L"ERROR_INPUT_TOOLONG"},
      {"banned", 3, 5, L"ERROR_BANTOPOST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    owner_.sent.clear();
    NVChatCtrl& chat = Make();
    chat.SetBanTime(c.ban);
    Type(std::wstring(c.length, L'x'));
    Send();
    EXPECT_EQ(owner_.sent.size(), c.notice ? 0u : 1u);
    EXPECT_EQ(Notices(), c.notice ? std::vector<std::wstring>{c.notice} : std::vector<std::wstring>{});
    EXPECT_EQ(BoxText().size(), c.notice ? c.length : 0u);
  }
}

TEST_F(ChatCtrl, TheFloodIntervalCountsFromTheLastAcceptedSend) {
  Make();
  Type(L"one");
  Send();
  clock_.Advance(1023);
  Type(L"two");
  Send();
  EXPECT_EQ(owner_.sent.size(), 1u);
  EXPECT_EQ(Notices(), std::vector<std::wstring>{L"ERROR_INPUT_TOOQUICK"});
  clock_.Advance(1);
  Send();
  EXPECT_EQ(owner_.sent.size(), 2u);

  GetAppConfig()->SetString(L"message", L"interval", L"0");
  owner_.sent.clear();
  Make();
  for (const wchar_t* text : {L"a", L"b", L"c"}) {
    Type(text);
    Send();
  }
  EXPECT_EQ(owner_.sent.size(), 3u);
}

TEST_F(ChatCtrl, NoticesInARowShowOnlyTheFirst) {
  NVChatCtrl& chat = Make();
  chat.SetBanTime(10);
  Type(L"x");
  for (int i = 0; i < 3; ++i) Send();
  EXPECT_EQ(Items(), 1u);
  chat.AppendMessage(7, L"Bob", L"", 0, L"", L"<text id=\"m1\"><![CDATA[hello]]></text>", 0);
  Send();
  EXPECT_EQ(Items(), 3u);
  EXPECT_EQ(Notices(), (std::vector<std::wstring>{L"ERROR_BANTOPOST", L"ERROR_BANTOPOST"}));
}

TEST_F(ChatCtrl, TheItemLimitDropsTheOldestItemForEachNewMessage) {
  GetAppConfig()->SetString(L"message", L"maxnum", L"3");
  NVChatCtrl& chat = Make();
  chat.AppendTextFormat(L"%ls %d", L"notice", 1);
  for (const wchar_t* text : {L"one", L"two"}) chat.AppendMessage(7, L"Bob", L"", 0, L"", text, 0);
  chat.AppendTextFormat(L"%ls", L"a notice never removes an item");
  EXPECT_EQ(Items(), 4u);
  chat.AppendMessage(7, L"Bob", L"", 0, L"", L"three", 0);
  ASSERT_EQ(Items(), 4u);
  EXPECT_EQ(List().child(0).find_first(".text").text(), L"one");
}

TEST_F(ChatCtrl, ALongNoticeIsCut) {
  NVChatCtrl& chat = Make();
  EXPECT_TRUE(chat.AppendTextFormat(L"%ls", std::wstring(5000, L'n').c_str()));
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0], std::wstring(1023, L'n'));
}

TEST_F(ChatCtrl, WithTheSwitchOffNothingIsSentOrShown) {
  NVChatCtrl& chat = Make();
  chat.SetSwitchAttr(true);
  Driver::Click(Root().find_first("[id='CMD_SWITCH']"));
  EXPECT_FALSE(chat.GetChatSwitch());
  EXPECT_EQ(owner_.switches, std::vector<bool>{false});
  EXPECT_EQ(Root().find_first("body").attribute("switch-value"), L"off");
  EXPECT_EQ(Notices(), std::vector<std::wstring>{L"MSG_CHAT_SWITCH_OFF"});
  Type(L"x");
  Driver::Click(Root().find_first("[id='BTN_SEND']"));
  SendMessageW(chat.SendBox().m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_TRUE(owner_.sent.empty());
  EXPECT_EQ(Items(), 1u);
}

TEST_F(ChatCtrl, KeysArePreTranslatedForTheSendBoxOnlyWhileItHasTheFocus) {
  NVChatCtrl& chat = Make();
  Type(L"typed");
  MSG enter{};
  enter.hwnd = chat.SendBox().m_hWnd;
  enter.message = WM_KEYDOWN;
  enter.wParam = VK_RETURN;
  SetFocus(chat.m_hWnd);
  EXPECT_FALSE(chat.PreTranslateMessage(&enter));
  EXPECT_TRUE(owner_.sent.empty());
  SetFocus(chat.SendBox().m_hWnd);
  EXPECT_TRUE(chat.PreTranslateMessage(&enter));
  EXPECT_EQ(owner_.sent.size(), 1u);
}

TEST_F(ChatCtrl, TheBanCountsDownOncePerSecond) {
  NVChatCtrl& chat = Make();
  chat.SetBanTime(2);
  SendMessageW(chat.m_hWnd, WM_TIMER, NVChatCtrl::kBanTimer, 0);
  EXPECT_EQ(chat.GetBanTime(), 1);
  SendMessageW(chat.m_hWnd, WM_TIMER, NVChatCtrl::kBanTimer, 0);
  EXPECT_EQ(chat.GetBanTime(), 0);
  Type(L"free");
  Send();
  EXPECT_EQ(owner_.sent.size(), 1u);
}

TEST_F(ChatCtrl, TheAddresseeBoxListsTheTargetsByName) {
  NVChatCtrl& chat = Make(NVChatCtrl::kMeeting);
  chat.SetMemberValue(0, L"All");
  chat.SetMemberValue(9, L"Zoe");
  chat.SetMemberValue(5, L"Bob");
  element select = Root().find_first("[id='SELECT_USER']");
  std::vector<std::wstring> names, ids;
  for (const element& option : select.find_all("option")) {
    names.push_back(option.text());
    ids.push_back(option.attribute("id"));
  }
  EXPECT_EQ(names, (std::vector<std::wstring>{L"All", L"Bob", L"Zoe"}));
  EXPECT_EQ(ids, (std::vector<std::wstring>{L"0", L"5", L"9"}));
  EXPECT_EQ(select.find_first("caption").text(), L"All");

  Driver::ChooseOption(select.find_first("option[id='9']"));
  chat.RemoveMember(5);
  EXPECT_EQ(select.find_all("option").size(), 2u);
  EXPECT_EQ(select.find_first("caption").text(), L"Zoe");
  Type(L"to Zoe");
  Send();
  ASSERT_EQ(owner_.sent.size(), 1u);
  EXPECT_EQ(owner_.sent[0].target, 9);
}

TEST_F(ChatCtrl, PageCommandsAndAlerts) {
  NVChatCtrl& chat = Make(NVChatCtrl::kGroup);
  EXPECT_EQ(Root().find_first("body").attribute("class"), L"ctl_group");
  element alert = Root().find_first("[id='box-alert']");
  chat.ShowAlert(L"Careful");
  EXPECT_EQ(alert.get_style_attribute("display"), L"block");
  EXPECT_EQ(alert.text(), L"Careful");
  chat.ShowAlert(nullptr);
  EXPECT_EQ(alert.get_style_attribute("display"), L"none");
  EXPECT_EQ(alert.text(), L"");
  chat.ShowChatNotify(L"Bob is typing");
  EXPECT_EQ(Root().find_first("[id='chat_notify'] p").text(), L"Bob is typing");

  Driver::ChooseMenuItem(Root().find_first("[id='MENUITEM_ICON_24']"));
  EXPECT_EQ(BoxText(), std::wstring(1, WCH_EMBEDDING)) << "the face's picture";
  Driver::ChooseMenuItem(Root().find_first("[id='MENUITEM_QUICKMSG_3']"));
  ASSERT_EQ(owner_.sent.size(), 1u);
  EXPECT_NE(owner_.sent[0].xml.find(L"#E|:DThank you.\r\n]]>"), std::wstring::npos) << owner_.sent[0].xml;
}

// The font command of the page: the send box's format, and so the header of what it sends.
class ChatCommandsFonts : public ChatCtrl {};

TEST_F(ChatCommandsFonts, TheChosenFontBecomesTheSendBoxHeaderAndACancelKeepsIt) {
  NVChatCtrl& chat = Make();
  const std::wstring before = [&] {
    std::wstring text;
    chat.SendBox().AppendText(L"", 0);
    chat.SendBox().GetMessageText(text);
    chat.SendBox().ClearText();
    return text;
  }();
  {
    Platform::ScopedFontDialogHook cancel([](CHOOSEFONTW&) { return false; });
    Driver::Click(Root().find_first("[id='CMD_FONTS']"));
  }
  std::wstring text;
  chat.SendBox().AppendText(L"", 0);
  ASSERT_TRUE(chat.SendBox().GetMessageText(text));
  EXPECT_EQ(text, before);
  chat.SendBox().ClearText();
  Platform::ScopedFontDialogHook choose([&](CHOOSEFONTW& dialog) {
    EXPECT_EQ(dialog.hwndOwner, chat.SendBox().m_hWnd);
    std::wcsncpy(dialog.lpLogFont->lfFaceName, L"Serif", 31);
    dialog.lpLogFont->lfWeight = 700;
    dialog.iPointSize = 140;
    dialog.rgbColors = 0x0000FF;
    return true;
  });
  Driver::Click(Root().find_first("[id='CMD_FONTS']"));
  Type(L"hi");
  ASSERT_TRUE(chat.SendBox().GetMessageText(text));
  // The mask names what the dialog reports (size, face, character set, colour and the four
  // effects), bold, 14 points in twips, no offset, red, the character set and pitch as they
  // were; signed decimals.
  EXPECT_EQ(text.substr(0, text.find(L"|#E|")), L"#S|-402653169|1|280|0|255|134|2|Serif");
  EXPECT_EQ(text.substr(text.find(L"|#E|") + 4), L"hi");
}

TEST_F(ChatCtrl, UploadEventsMarkTheirItem) {
  NVChatCtrl& chat = Make();
  chat.SetConversationId(77);
  const std::wstring file = L"<file id=\"F1\" url=\"/tmp/a.doc\" from=\"\" name=\"report-of-the-year-2026.docx\" "
                            L"md5=\"00\" type=\"docx\" size=\"40000\" zip=\"true\"/>";
  UI::AppendMessageT<UI::UiData> shown;
  shown.target_id = 77;
  shown.msg_id = L"F1";
  shown.text = file;
  int handled = 0;
  SendMessageW(chat.m_hWnd, shown.kType, reinterpret_cast<WPARAM>(&shown), reinterpret_cast<LPARAM>(&handled));
  EXPECT_EQ(handled, 1);
  element item = List().find_first("[id='F1']");
  ASSERT_TRUE(item.is_valid());
  EXPECT_EQ(item.attribute("proc"), L"1");
  EXPECT_EQ(item.attribute("zip"), L"true");
  EXPECT_EQ(item.find_first(".title").text(), L"report-of-the-ye....docx (39.06KB)");

  struct Step {
    int done, total;
    const wchar_t* proc;
  } steps[] = {{1, 3, L"33"}, {2000000000, 2000000000, L"100"}, {5, 0, L"100"}};
  for (const Step& step : steps) {
    UI::TaskProgressT<UI::UiData> progress;
    progress.msg_id = L"F1";
    progress.done = step.done;
    progress.total = step.total;
    SendMessageW(chat.m_hWnd, progress.kType, reinterpret_cast<WPARAM>(&progress), 0);
    EXPECT_EQ(item.attribute("proc"), step.proc);
  }

  UI::SendMessageT<UI::UiData> sent;
  sent.target_id = 77;
  sent.msg_id = L"F1";
  sent.text = L"<file id=\"F1\" url=\"http://files.invalid/a.zip\"/>";
  SendMessageW(chat.m_hWnd, sent.kType, reinterpret_cast<WPARAM>(&sent), 0);
  ASSERT_EQ(owner_.sent.size(), 1u);
  EXPECT_EQ(owner_.sent[0].target, 77);
  EXPECT_EQ(owner_.sent[0].xml, sent.text);
}

TEST_F(ChatCtrl, AFetchedVoiceItemIsMarkedDoneEvenWhenTheFetchFailed) {
  NVChatCtrl& chat = Make();
  chat.AppendMessage(7, L"Bob", L"", 0, L"", L"<voice id=\"V1\" url=\"http://v.invalid/1.mp3\" duration=\"4\"/>", 0);
  element item = List().find_first("[id='V1']");
  ASSERT_TRUE(item.is_valid());
  EXPECT_EQ(item.find_first(".title").text(), L"4\"");
  UI::PlayFileT<UI::UiData> ready;
  ready.item_id = L"V1";
  SendMessageW(chat.m_hWnd, ready.kType, reinterpret_cast<WPARAM>(&ready), 0);
  EXPECT_EQ(item.attribute("proc"), L"100");
}

// With a database of the test's own user: what the control stores and reads.
class ChatCtrlStore : public ChatCtrl {
 protected:
  void SetUp() override {
    ChatCtrl::SetUp();
    static int users = 900;
    LocalDB::Instance().Startup(++users);
  }
  void TearDown() override {
    ChatCtrl::TearDown();
    LocalDB::Instance().Shutdown();
  }
};

TEST_F(ChatCtrlStore, ShownMessagesAreStoredWhenTheModeSaves) {
  struct Case {
    int mode;
    const wchar_t* key;
    const wchar_t* value;
    int type;
    size_t stored;
  } cases[] = {
      {NVChatCtrl::kChat, L"savechatmsg", L"true", 3, 1},
      {NVChatCtrl::kChat, L"savechatmsg", L"TRUE", 3, 0},
      {NVChatCtrl::kGroup, L"savegroupmsg", L"true", 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Platform::WideToUtf8(c.key) + "=" + Platform::WideToUtf8(c.value));
    CommonMgr::Instance()->funcDB_DeleteMessages(31, c.type);
    GetAppConfig()->SetString(L"config", c.key, c.value);
    NVChatCtrl& chat = Make(c.mode);
    chat.SetMemberValue(31, L"Peer");
    chat.AppendMessage(31, L"Peer", L"", 0, L"", L"<text id=\"S1\"><![CDATA[#S|0|0|0|0|0|0|0|Arial|#E|hi]]></text>", 0);
    const std::vector<DB::tMessage> rows = CommonMgr::Instance()->funcDB_GetMessages(31, c.type);
    EXPECT_EQ(rows.size(), c.stored);
  }
}

TEST_F(ChatCtrlStore, TheAutomaticReplyIsBuiltOnce) {
  DB::tAutoText reply;
  reply.auto_text = L"Away for lunch";
  reply.selected = true;
  LocalDB::Instance().Insert(reply);
  NVChatCtrl& chat = Make();
  SendMessageW(chat.m_hWnd, NVChatCtrl::kMsgAutoReply, 0, 0);
  LocalDB::Instance().Delete(reply);
  SendMessageW(chat.m_hWnd, NVChatCtrl::kMsgAutoReply, 0, 0);
  ASSERT_EQ(owner_.sent.size(), 2u);
  for (const Sent& sent : owner_.sent)
    EXPECT_NE(sent.xml.find(L"[NAME_AUTOREPLY]Away for lunch]]>"), std::wstring::npos) << sent.xml;

  GetAppConfig()->SetString(L"config", L"automsg", L"False");
  LocalDB::Instance().Insert(reply);
  owner_.sent.clear();
  SendMessageW(Make().m_hWnd, NVChatCtrl::kMsgAutoReply, 0, 0);
  EXPECT_TRUE(owner_.sent.empty());
}

TEST_F(ChatCtrlStore, TheCustomQuickMessagesFillTheirMenu) {
  for (const wchar_t* text : {L"See you", L"Agreed"}) {
    DB::tQuickText row;
    row.quick_text = text;
    LocalDB::Instance().Insert(row);
  }
  Make();
  Driver::Click(Root().find_first("[id='BTN_CUSTOM_QUICKMSG']"));
  std::vector<std::wstring> items;
  for (const element& li : Root().find_all("[id='CHAT_MENU_CUSTOM_QUICKMSG'] li"))
    items.push_back(li.attribute("id") + L"=" + li.text());
  EXPECT_EQ(items, (std::vector<std::wstring>{L"MENUITEM_CUSTOMQUICKMSG_1=Agreed", L"MENUITEM_CUSTOMQUICKMSG_2=See you"}));
  Driver::ChooseMenuItem(Root().find_first("[id='MENUITEM_CUSTOMQUICKMSG_2']"));
  ASSERT_EQ(owner_.sent.size(), 1u);
  EXPECT_NE(owner_.sent[0].xml.find(L"#E|See you\r\n]]>"), std::wstring::npos);
}

// With the core's queue and the task engine: what the file tasks report back.
class ChatCtrlTasks : public ChatCtrl {
 protected:
  void SetUp() override {
    ChatCtrl::SetUp();
    Netlib::TaskEngine::Instance().Start(0);
    WireClient();
    core_ = Tessel::Instance()->Create();
    ASSERT_NE(core_, nullptr);
  }
  void TearDown() override {
    ChatCtrl::TearDown();
    if (IsWindow(core_)) DestroyWindow(core_);
    Pump();
    Netlib::TaskEngine::Instance().Stop();
  }
  bool PumpUntil(const std::function<bool()>& pred) {
    return TestEnv::WaitFor([&] {
      Pump();
      return pred();
    });
  }
  HWND core_ = nullptr;
};

TEST_F(ChatCtrlTasks, AClickedVoiceItemIsFetchedAndMarkedDone) {
  NVChatCtrl& chat = Make();
  const std::string clip = "a short voice clip";
  const std::wstring md5 = MD5HexOfBytes(clip.data(), clip.size());
  TestEnv::WriteFile(Platform::WideToUtf8(GetUserDataFolder(0, L"Message")) + "V7.mp3", clip);
  chat.AppendMessage(7, L"Bob", L"", 0, L"",
                     L"<voice id=\"V7\" url=\"http://127.0.0.1:9/V7.mp3\" md5=\"" + md5 + L"\" duration=\"3\"/>", 0);
  element item = List().find_first("[id='V7']");
  ASSERT_TRUE(item.is_valid());
  EXPECT_TRUE(item.attribute("proc").empty());
  ASSERT_TRUE(Driver::Click(item.find_first(".tag")));
  EXPECT_TRUE(PumpUntil([&] { return item.attribute("proc") == L"100"; }));
}

TEST_F(ChatCtrlTasks, AFileIsSentUnlessEmptyOrOver100MiB) {
  NVChatCtrl& chat = Make();
  chat.SetConversationId(77);
  const std::string small = TestEnv::Root() + "/home/Documents/small.txt";
  TestEnv::WriteFile(small, "some text");
  const std::string empty = TestEnv::Root() + "/home/Documents/empty.txt";
  TestEnv::WriteFile(empty, "");
  const std::string large = TestEnv::Root() + "/home/Documents/large.bin";
  TestEnv::WriteFile(large, "");
  ASSERT_EQ(truncate(large.c_str(), NVChatCtrl::kMaxFileSize + 1), 0);

  for (const std::string& refused : {empty, large}) {
    const int popups = CNotifyWnd::StackSlot();
    const std::wstring path = Platform::Utf8ToWide(refused);
    SendMessageW(chat.m_hWnd, NVChatCtrl::kMsgSendFile, reinterpret_cast<WPARAM>(path.c_str()), 0);
    EXPECT_EQ(CNotifyWnd::StackSlot(), popups + 1) << refused;
  }
  const std::wstring path = Platform::Utf8ToWide(small);
  SendMessageW(chat.m_hWnd, NVChatCtrl::kMsgSendFile, reinterpret_cast<WPARAM>(path.c_str()), 0);
  ASSERT_TRUE(PumpUntil([&] { return List().find_first("[name^='file_']").is_valid(); }));
  element item = List().find_first("[name^='file_']");
  EXPECT_EQ(item.attribute("file_name"), L"small.txt");
  EXPECT_FALSE(item.attribute("proc").empty());
}

// Files other users send: where a clicked file item is stored, and what opening it starts.
class ReceivedFileNames : public ChatCtrlTasks {
 protected:
  void SetUp() override {
    ChatCtrlTasks::SetUp();
    http_.ServeFolder(served_);
  }
  // Shows a file item of Bob's named `name`, served with `contents`, clicks it and waits until the
  // fetched file (or its folder) was handed to the desktop.
  void Fetch(const std::wstring& name, const std::string& contents) {
    static int items = 0;
    const std::string file = "f" + std::to_string(++items) + ".bin";
    TestEnv::WriteFile(served_ + file, contents);
    const std::wstring id = L"R" + std::to_wstring(items);
    const std::wstring body = L"<file id=\"" + id + L"\" url=\"" + Platform::Utf8ToWide(http_.Url("/" + file)) +
                              L"\" md5=\"" + MD5HexOfBytes(contents.data(), contents.size()) + L"\" name=\"" + name +
                              L"\" size=\"" + std::to_wstring(contents.size()) + L"\" zip=\"false\"/>";
    control_->AppendMessage(7, L"Bob", L"", 0, L"", body, 0);
    element item = List().find_first(("[id='" + Platform::WideToUtf8(id) + "']").c_str());
    EXPECT_TRUE(item.is_valid());
    const size_t opened = Opened();
    if (!item.is_valid() || !Driver::Click(item.find_first(".tag"))) return;
    EXPECT_TRUE(PumpUntil([&] { return Opened() > opened; }));
  }
  // The calls of the desktop's handler so far, each one line.
  static size_t Opened() {
    const std::string log = TestEnv::FileExists(OpenLog()) ? TestEnv::ReadFile(OpenLog()) : std::string();
    return static_cast<size_t>(std::count(log.begin(), log.end(), '\n'));
  }
  static std::string OpenLog() { return TestEnv::Root() + "/home/xdg-open.log"; }
  std::string Downloads() const { return Platform::WideToUtf8(GetUserDataFolder(0, L"Files")); }

  const std::string served_ = TestEnv::Root() + "/served/";
  TestHttp::Server http_;
};

TEST_F(ReceivedFileNames, EveryOfferedNameIsStoredInsideTheDownloadFolder) {
  Make();
  const std::string outside = TestEnv::Root() + "/home/Documents/Quarne/x";
  struct Case {
    std::wstring offered;
    std::string stored;
  } cases[] = {
      {L"../../x.txt", "x.txt"},
      {L"/home/u/.profile.txt", "profile.txt"},
      {L"..\\..\\y.txt", "y.txt"},
      {L".hidden.txt", "hidden.txt"},
      {std::wstring(300, L'l') + L".txt", std::string(196, 'l') + ".txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.substr(0, 20));
    const std::string contents = "contents of " + c.stored;
    Fetch(c.offered, contents);
    EXPECT_EQ(TestEnv::ReadFile(Downloads() + c.stored), contents);
  }
  EXPECT_FALSE(TestEnv::FileExists(outside + ".txt"));
  EXPECT_FALSE(TestEnv::FileExists(TestEnv::Root() + "/home/u/.profile.txt"));
}

TEST_F(ReceivedFileNames, AnExistingFileIsNeverReplaced) {
  Make();
  TestEnv::WriteFile(Downloads() + "plan.txt", "the user's own plan");
  Fetch(L"plan.txt", "a peer's plan");
  EXPECT_EQ(TestEnv::ReadFile(Downloads() + "plan.txt"), "the user's own plan");
  EXPECT_EQ(TestEnv::ReadFile(Downloads() + "plan (2).txt"), "a peer's plan");
  // Clicked again, the copy that is there serves without a second download.
  const size_t requests = http_.Requests().size();
  Fetch(L"plan.txt", "a peer's plan");
  EXPECT_FALSE(TestEnv::FileExists(Downloads() + "plan (3).txt"));
  EXPECT_EQ(http_.Requests().size(), requests);
}

class OpenedFiles : public ReceivedFileNames {};

TEST_F(OpenedFiles, ProgramsAndScriptsShowTheirFolderWhileDocumentsOpen) {
  Make();
  const std::string folder = Downloads();
  struct Case {
    const wchar_t* name;
    std::string opened;
  } cases[] = {
      {L"install.sh", folder},
      {L"launcher.desktop", folder},
      {L"tool", folder},
      {L"paper.pdf", folder + "paper.pdf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Platform::WideToUtf8(c.name));
    std::remove(OpenLog().c_str());
    Fetch(c.name, "#!/bin/sh\necho owned\n");
    EXPECT_EQ(TestEnv::ReadFile(OpenLog()), "[" + c.opened + "]\n");
  }
}

// What other users send is shown, never obeyed: markup stays text, and their messages show no
// file of this computer.
class PeerMessageSafety : public ChatCtrl {};

TEST_F(PeerMessageSafety, ANoticeTextShowsAsItsCharacters) {
  NVChatCtrl& chat = Make();
  chat.ShowChatNotify(L"<b>x</b>");
  element notify = Root().find_first("[id='chat_notify']");
  EXPECT_EQ(notify.find_first("p").text(), L"<b>x</b>");
  EXPECT_FALSE(notify.find_first("b").is_valid());
}

TEST_F(PeerMessageSafety, OnlyTheUsersOwnMessagesShowLocalPictures) {
  const int own = Tessel::Instance()->GetUserId();
  const std::string data = Platform::WideToUtf8(GetUserDataFolder(own));
  const std::string inside = data + "Message/shot.png";
  const std::string outside = TestEnv::Root() + "/home/private.png";
  TestEnv::WriteFile(inside, "png bytes");
  TestEnv::WriteFile(outside, "png bytes");
  TestEnv::WriteFile(data + "notes.txt", "text");
  struct Case {
    int from;
    std::string path;
    bool shown;
  } cases[] = {
      {own, inside, true},
      {7, inside, false},
      {7, outside, false},
      {own, outside, false},
      {own, data + "Message/../../../private.png", false},
      {own, data + "notes.txt", false},
  };
  NVMessageParser parser;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " " + c.path);
    const std::wstring body = L"<text id=\"T1\"><![CDATA[look file://" + Platform::Utf8ToWide(c.path) + L"]]></text>";
    element item = parser.BuildMessageItem(c.from, L"Someone", L"", body, 0);
    element picture = item.find_first(".text .image");
    EXPECT_EQ(picture.is_valid(), c.shown);
  }
  // A picture item of another user's shows web addresses only.
  for (const std::wstring& url : {L"file://" + Platform::Utf8ToWide(outside), Platform::Utf8ToWide(outside),
                                  std::wstring(L"http://f.test/small/P1.jpg")}) {
    element item = parser.BuildMessageItem(7, L"Bob", L"", L"<image id=\"P1\" url=\"" + url + L"\"/>", 0);
    const std::wstring style = item.find_first(".tag .image").attribute("style");
    EXPECT_EQ(style.empty(), url.rfind(L"http", 0) != 0) << Platform::WideToUtf8(url);
  }
}

// With the HTML pages chosen, each mode gets its page, and the page holds a working conversation:
// the faces, a message shown, a text sent from its send box.
using HtmlChatPages = ChatCtrl;

TEST_F(HtmlChatPages, EachModeHasItsPageAndThePageShowsAndSendsAConversation) {
  GetAppConfig()->SetString(L"config", L"enablehtmledit", L"1");
  const struct {
    int mode;
    const wchar_t* page;
    const wchar_t* title;
  } cases[] = {{NVChatCtrl::kChat, L"htmchat.htm", L"Chat"},
               {NVChatCtrl::kGroup, L"richchat.htm", L"Chat"},
               {NVChatCtrl::kMeeting, L"minichat.htm", L"Meeting chat"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Platform::WideToUtf8(c.page));
    NVChatCtrl& chat = Make(c.mode);
    EXPECT_EQ(chat.GetHtmlFile(), c.page);
    EXPECT_EQ(Root().find_first("title").text(), c.title);
    EXPECT_EQ(Root().find_all("[id='CHAT_MENU_ICON'] > li").size(), NVMessageParser::FaceCodes().size());
    chat.SetMemberValue(42, L"Bob");
    ASSERT_TRUE(chat.AppendMessage(42, L"Bob", L"", 0, L"", L"<text id=\"h1\"><![CDATA[Are you there?]]></text>", 0));
    EXPECT_EQ(Items(), 1u);
    EXPECT_NE(List().child(0).text().find(L"Are you there?"), std::wstring::npos);
    ASSERT_TRUE(chat.SendBox().IsWindow());
    const size_t sent = owner_.sent.size();
    Type(L"Yes");
    Send();
    ASSERT_EQ(owner_.sent.size(), sent + 1);
    EXPECT_EQ(owner_.sent.back().target, 42);
    EXPECT_EQ(Items(), 2u);
  }
}

// A picture the service does not take ends its item marked failed with the reason in the
// conversation, and leaves nothing in the temporary folder: neither the copy nor its JPEG.
class PictureUploadFailure : public ChatCtrlTasks {
 protected:
  static std::vector<std::string> TemporaryFiles() {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TestEnv::Root() + "/tmp", error))
      if (entry.is_regular_file()) files.push_back(entry.path().string());
    return files;
  }
};

TEST_F(PictureUploadFailure, AFailedUploadEndsItsItemAndLeavesNoFileInTheTemporaryFolder) {
  NVChatCtrl& chat = Make();
  chat.SetMemberValue(42, L"Bob");
  const std::vector<std::string> before = TemporaryFiles();
  // A real picture, outside the temporary folder, with no service set to take it.
  const std::string picture = TestEnv::Root() + "/home/board.bmp";
  const std::vector<BYTE> pixels(8 * 8 * 3, 0x80);
  ASSERT_EQ(WriteRawBitmapFile(pixels.data(), 8, 8, 24, Platform::Utf8ToWide(picture).c_str()), 0);
  auto chosen = boost::make_shared<UI::ImageFileT<UI::UiData>>();
  chosen->path = Platform::Utf8ToWide(picture);
  chosen->name = L"board.bmp";
  Tessel::Instance()->PostData(chat.m_hWnd, chosen);
  ASSERT_TRUE(PumpUntil([&] { return List().find_first("[failed='true']").is_valid(); }));
  EXPECT_EQ(Notices(), std::vector<std::wstring>{GetLanguageTable().GetText(L"ERROR_SF_UPLOADFAILED")});
  EXPECT_TRUE(owner_.sent.empty());
  EXPECT_EQ(TemporaryFiles(), before);
  EXPECT_TRUE(TestEnv::FileExists(picture));
}

// A link in another user's message opens exactly as it was written: none of the user's own details
// go into it, nothing is lower-cased, and only web and mail addresses open at all.
class PeerLinks : public ReceivedFileNames {
 protected:
  // Clicks the first link of a message of Bob's holding `text`.
  void ClickLinkIn(const std::wstring& text) {
    static int items = 0;
    const std::wstring id = L"L" + std::to_wstring(++items);
    control_->AppendMessage(7, L"Bob", L"", 0, L"", L"<text id=\"" + id + L"\" from=\"Bob\"><![CDATA[" + text + L"]]></text>", 0);
    const std::vector<element> links = List().find_all("a");
    ASSERT_FALSE(links.empty());
    element link = links.back();
    ASSERT_TRUE(link.is_valid());
    ASSERT_TRUE(Driver::Click(link));
  }
};

TEST_F(PeerLinks, APeersLinkReachesTheDesktopByteForByte) {
  Tessel::Instance()->ChangeMyInfo(L"Lin", nullptr, nullptr, -1, -1);
  Make();
  std::remove(OpenLog().c_str());
  const std::string link = "http://Example.ORG/Path/%email%?id=%id%&tid=%token%&q=Caf\xc3\xa9";
  ClickLinkIn(L"look " + Platform::Utf8ToWide(link) + L" now");
  ASSERT_TRUE(PumpUntil([] { return Opened() == 1; }));
  EXPECT_EQ(TestEnv::ReadFile(OpenLog()), "[" + link + "]\n");

  ClickLinkIn(L"get ftp://files.example.org/setup.sh");
  ClickLinkIn(L"and http://Example.ORG/again");
  ASSERT_TRUE(PumpUntil([] { return Opened() == 2; }));
  EXPECT_EQ(TestEnv::ReadFile(OpenLog()), "[" + link + "]\n[http://Example.ORG/again]\n");
}

}  // namespace
