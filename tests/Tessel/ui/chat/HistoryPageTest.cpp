// The history window of a conversation, driven through its page: pages of twenty from the local
// database, moving between them, deleting, fetching again from the directory test server, and the
// attachments its messages carry, fetched from the HTTP test server.
#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <string>
#include <vector>

#include "ChatFixture.h"
#include "Common/MD5.h"
#include "Common/OleDate.h"
#include "Common/Paths.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/Dialogs.h"
#include "Platform/user/User.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tGroup.h"
#include "Tessel/db/tMessage.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/meeting/FilePacking.h"
#include "Tessel/net/root/RootMessages.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "Tessel/ui/chat/HistoryView.h"
#include "servers/http/HttpTestServer.h"
#include "support/TestSupport.h"

using htmlayout::dom::element;

namespace ChatTest {
namespace {

const int kGroupId = 4242;
const __time64_t kFirstTime = 1700000000;

class HistoryPage : public ChatFixture {
 protected:
  void TearDown() override {
    hook_.reset();
    scoped_.reset();
    ChatFixture::TearDown();
  }

  // `count` messages between the user and the peer (or in the group), alternately sent and
  // received, a minute apart; the bodies read "message <n>" from 1.
  static void StoreMessages(int count, int peer = kAnn, int type = 3) {
    for (int n = 1; n <= count; ++n) StoreMessage(peer, type, n % 2 ? peer : kLin, Text(n), kFirstTime + 60 * n);
  }
  static std::wstring Text(int n) { return L"message " + std::to_wstring(n); }
  static void StoreMessage(int peer, int type, int from, const std::wstring& body, __time64_t time) {
    static int ids = 0;
    DB::tMessage row;
    row.msg_tp = type;
    row.msg_id = L"{h" + std::to_wstring(++ids) + L"}";
    row.peer_id = peer;
    row.from_id = from;
    row.to_id = from == kLin ? peer : kLin;
    row.msg_time = time;
    row.context = body.find(L'<') == 0 ? body : L"<text id=\"t\"><![CDATA[" + body + L"]]></text>";
    LocalDB::Instance().Insert(row);
  }

  // The history window of the conversation, its first page shown.
  HWND OpenHistory(int peer = kAnn, int type = 3) {
    HWND frame = CHistoryFrame::OpenFrame(nullptr, peer, type, nullptr, SW_SHOW);
    if (!frame) return nullptr;
    CoreTest::PumpUntil([&] { return !Label(frame).empty(); });
    return frame;
  }
  static CHistoryView& Page(HWND frame) {
    auto* object = static_cast<ATL::CWindowImplRoot*>(GetPropW(frame, L"ATL.CWindowImpl"));
    return dynamic_cast<CHistoryFrame*>(object)->GetView();
  }
  static element Root(HWND frame) { return Page(frame).GetRootElement(); }
  static std::wstring Label(HWND frame) {
    element label = Root(frame).find_first("[id='TEXT_TOTAL']");
    return label ? label.text() : std::wstring();
  }
  static std::wstring Notice(HWND frame) { return Root(frame).find_first("[id='text_notify']").text(); }
  // The bodies of the rows shown, in order.
  static std::vector<std::wstring> Rows(HWND frame) {
    std::vector<std::wstring> rows;
    element list = Root(frame).find_first("[id='CTRL_MESSAGES']");
    for (unsigned i = 0; list && i < list.children_count(); ++i) rows.push_back(list.child(i).find_first(".text").text());
    return rows;
  }
  static void Run(HWND frame, const char* id, int kind = HTMLCMD_COMMAND) {
    element target = Root(frame).find_first("[id='%s']", id);
    ASSERT_TRUE(target.is_valid()) << id;
    SendHtmlCommandRecord(target, kind);
  }
  static std::wstring PageText(int n, int count) {
    return L"Page " + std::to_wstring(n) + L" of " + std::to_wstring(count);
  }
  void AnswerBoxes(INT_PTR answer) {
    hook_ = std::make_unique<Platform::ScopedDialogHook>([this, answer](const Platform::DialogRequest& r) {
      asked_.push_back(r.text);
      return answer;
    });
  }

  // One pass of the task engine's timer on the manual clock, with this thread's queue served.
  void StepEngine() {
    if (!scoped_) scoped_ = std::make_unique<Platform::ScopedClock>(clock_);
    const LONG ticks = Netlib::TaskEngine::Instance().Ticks();
    TestEnv::WaitFor([&] {
      clock_.Advance(100);
      CoreTest::Pump();
      return Netlib::TaskEngine::Instance().Ticks() > ticks;
    });
    CoreTest::Pump();
  }
  bool StepEngineUntil(const std::function<bool()>& done) {
    for (int pass = 0; pass < 30 && !done(); ++pass) StepEngine();
    return CoreTest::PumpUntil(done);
  }

  std::unique_ptr<Platform::ScopedDialogHook> hook_;
  std::vector<std::wstring> asked_;
  Platform::ManualClock clock_{Platform::GetClock().NowMs()};
  std::unique_ptr<Platform::ScopedClock> scoped_;
};

TEST_F(HistoryPage, TwentyMessagesToAPageWithTheNewestPageFirst) {
  const struct {
    int stored;
    std::wstring label;
    size_t rows;
    std::wstring first;
  } cases[] = {
      {0, PageText(1, 1), 0, L""},
      {20, PageText(1, 1), 20, Text(1)},
      {21, PageText(2, 2), 1, Text(21)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    CommonMgr::Instance()->funcDB_DeleteMessages(kAnn, 3);
    CommonMgr::Instance()->funcDB_DeleteMessages(kBob, 3);
    StoreMessages(c.stored);
    StoreMessages(3, kBob);  // another conversation never shows
    HWND frame = OpenHistory();
    ASSERT_TRUE(frame);
    EXPECT_EQ(Label(frame), c.label);
    const std::vector<std::wstring> rows = Rows(frame);
    ASSERT_EQ(rows.size(), c.rows);
    if (!rows.empty()) {
      EXPECT_EQ(rows.front(), c.first);
    }
    core_->CloseFrame(frame);
    CoreTest::Pump();
  }
}

TEST_F(HistoryPage, MovingPastEitherEndShowsItsNoticeAndStays) {
  StoreMessages(45);
  HWND frame = OpenHistory();
  ASSERT_TRUE(frame);
  CHistoryView& page = Page(frame);
  EXPECT_EQ(page.GetCurrentPage(), 3);
  EXPECT_EQ(Rows(frame).size(), 5u);

  Run(frame, "CMD_FIRST");
  EXPECT_EQ(Label(frame), PageText(1, 3));
  EXPECT_EQ(Rows(frame).front(), Text(1));
  Run(frame, "CMD_BACK");
  EXPECT_EQ(Notice(frame), ContactsCore::Text(L"MSG_HISTORY_FIRSTPAGE"));
  EXPECT_EQ(page.GetCurrentPage(), 1);
  Run(frame, "BTN_FORWARD", HTMLCMD_BUTTON_CLICK);
  EXPECT_EQ(Label(frame), PageText(2, 3));
  EXPECT_EQ(Notice(frame), L"");  // a page shown clears the notice

  Run(frame, "CMD_LAST");
  EXPECT_EQ(Rows(frame).back(), Text(45));
  Run(frame, "CMD_FORWARD");
  EXPECT_EQ(Notice(frame), ContactsCore::Text(L"MSG_HISTORY_LASTPAGE"));
  EXPECT_EQ(page.GetCurrentPage(), 3);
  Run(frame, "BTN_BACK", HTMLCMD_BUTTON_CLICK);
  EXPECT_EQ(Label(frame), PageText(2, 3));
  EXPECT_EQ(Rows(frame).front(), Text(21));
}

TEST_F(HistoryPage, TypedPagesOutsideTheHistoryAreRefused) {
  StoreMessages(45);
  HWND frame = OpenHistory();
  ASSERT_TRUE(frame);
  CHistoryView& page = Page(frame);
  element field = Root(frame).find_first("[id='CTRL_GOTO']");
  ASSERT_TRUE(field.is_valid());
  for (const json::value& typed : {json::value(0), json::value(-1), json::value(4), json::value::from_string(L"x")}) {
    SCOPED_TRACE(typed.to_string());
    Run(frame, "CMD_LAST");
    field.set_value(typed);
    page.OnEditValueChanged(field, FALSE);
    EXPECT_EQ(field.get_value().get(0), 3);  // the current page put back
    EXPECT_EQ(Notice(frame), ContactsCore::Text(L"ERROR_PAGENOTEXIST"));
    EXPECT_EQ(page.GetCurrentPage(), 3);
  }
  field.set_value(json::value(2));
  page.OnEditValueChanged(field, FALSE);
  EXPECT_EQ(Label(frame), PageText(2, 3));

  // The go-to command takes a whole number only.
  element typed = Root(frame).find_first("input[name='TEXT_GOTO']");
  typed.set_value(json::value(L"x"));
  Run(frame, "CMD_GOTO");
  EXPECT_EQ(page.GetCurrentPage(), 2);
  typed.set_value(json::value(1));
  Run(frame, "CMD_GOTO");
  EXPECT_EQ(Label(frame), PageText(1, 3));
  typed.set_value(json::value(9));
  Run(frame, "CMD_GOTO");
  EXPECT_EQ(page.GetCurrentPage(), 1);
  EXPECT_EQ(Notice(frame), L"");
}

TEST_F(HistoryPage, CaptionNamesTheFriendOrTheGroup) {
  DB::tGroup group;
  group.group_id = kGroupId;
  group.group_name = L"Physics 2B";
  LocalDB::Instance().Insert(group);
  const std::wstring caption = ContactsCore::Text(L"CAPTION_HISTORY");
  ASSERT_NE(caption.find(L"%HISTROYID%"), std::wstring::npos);
  const auto named = [&](const std::wstring& name) {
    std::wstring text = caption;
    text.replace(text.find(L"%HISTROYID%"), 11, name);
    return text;
  };
  const struct {
    int peer;
    int type;
    std::wstring expected;
  } cases[] = {
      {kAnn, 3, named(L"Ann Lee")},
      {kGroupId, 4, named(L"Physics 2B")},
      {kGroupId, 3, caption},  // no friend of that id
      {kAnn, 4, caption},      // no group of that id
  };
  for (const auto& c : cases) {
    CHistoryView view;
    view.Init(c.peer, c.type, nullptr);
    EXPECT_EQ(view.GetCaption(), c.expected) << c.peer << " " << c.type;
  }
}

TEST_F(HistoryPage, ADeletionAskedForAndConfirmedEmptiesOnlyThisConversation) {
  StoreMessages(25);
  StoreMessages(2, kBob);
  HWND frame = OpenHistory();
  ASSERT_TRUE(frame);
  AnswerBoxes(IDCANCEL);
  Run(frame, "CMD_DELETE");
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0], ContactsCore::Text(L"MSGBOX_CLEARHISTORY"));
  EXPECT_EQ(StoredMessages(kAnn), 25);
  EXPECT_EQ(Rows(frame).size(), 5u);

  AnswerBoxes(IDOK);
  Run(frame, "CMD_DELETE");
  EXPECT_EQ(StoredMessages(kAnn), 0);
  EXPECT_EQ(StoredMessages(kBob), 2);
  EXPECT_TRUE(Rows(frame).empty());
  EXPECT_EQ(Label(frame), PageText(0, 1));
  Run(frame, "CMD_FORWARD");
  EXPECT_EQ(Notice(frame), ContactsCore::Text(L"MSG_HISTORY_LASTPAGE"));
  Run(frame, "CMD_BACK");
  EXPECT_EQ(Notice(frame), ContactsCore::Text(L"MSG_HISTORY_FIRSTPAGE"));
}

TEST_F(HistoryPage, RefreshFetchesTheConversationAfterItsDelayAndShowsTheNewestPage) {
  StoreMessages(20);
  ROOT::MessageT<SmartData::IData> fetched;
  fetched.msg_tp = 3;
  fetched.from_id = kAnn;
  fetched.to_id = kLin;
  fetched.context = L"<text id=\"server-1\"><![CDATA[from the server]]></text>";
  fetched.msg_time = LocalTimeToOleDate(kFirstTime + 3600);
  directory_.AddMessage(fetched);
  HWND frame = OpenHistory();
  ASSERT_TRUE(frame);
  EXPECT_EQ(Label(frame), PageText(1, 1));

  Run(frame, "CMD_REFRESH");
  // Four of the engine's one-second passes are not yet the delay.
  for (int pass = 0; pass < 4; ++pass) StepEngine();
  EXPECT_EQ(directory_.Requests(ROOT::GetMessages2T<ROOT::RootData>::kType), 0);
  ASSERT_TRUE(StepEngineUntil([&] { return Label(frame) == PageText(2, 2); }));
  ASSERT_EQ(Rows(frame).size(), 1u);
  EXPECT_EQ(Rows(frame)[0], L"from the server");
  ROOT::GetMessages2T<ROOT::RootData> sent;
  const std::vector<uint8_t> raw = directory_.LastRequest(sent.kType);
  ASSERT_TRUE(ROOT::LoadData(sent, raw.data(), raw.size()));
  EXPECT_EQ(sent.id1, kAnn);
  EXPECT_EQ(sent.id2, kLin);
  EXPECT_EQ(sent.tp, 3);
  EXPECT_EQ(sent.limit, 100);
}

TEST_F(HistoryPage, AGroupRefreshAsksForTheGroupsHistory) {
  typedef ROOT::GetMessagesT<ROOT::RootData> GetMessages;
  std::mutex lock;
  std::vector<std::pair<int, int>> asked;  // type and second id of every history request
  directory_.Handle(GetMessages::kType, [&](ROOT::RootData& request) {
    const auto& sent = static_cast<GetMessages&>(request);
    std::lock_guard<std::mutex> guard(lock);
    asked.emplace_back(sent.tp, sent.id2);
    return true;
  });
  const auto groupAsked = [&] {
    std::lock_guard<std::mutex> guard(lock);
    return std::find(asked.begin(), asked.end(), std::make_pair(4, kGroupId)) != asked.end();
  };
  StoreMessages(3, kGroupId, 4);
  HWND frame = OpenHistory(kGroupId, 4);
  ASSERT_TRUE(frame);
  EXPECT_EQ(Rows(frame).size(), 3u);
  // Every row of a group shows the default face.
  for (const element& face : Root(frame).find_all(".avatar"))
    EXPECT_NE(face.attribute("style").find(L"user_logo.png"), std::wstring::npos);
  Run(frame, "CMD_REFRESH");
  EXPECT_TRUE(StepEngineUntil(groupAsked));
  EXPECT_EQ(directory_.Requests(ROOT::GetMessages2T<ROOT::RootData>::kType), 0);
}

TEST_F(HistoryPage, TheChatWindowsHistoryButtonOpensAndClosesTheWindow) {
  StoreMessages(2);
  HWND chat = Open();
  ASSERT_TRUE(chat);
  element button = element::root_element(ControlWindow(chat)).find_first("[id='CMD_HISTORY']");
  ASSERT_TRUE(button.is_valid());
  SendHtmlCommandRecord(button, HTMLCMD_COMMAND);
  HWND history = core_->QueryFrame(CHistoryView::kFrameKind, kAnn, 3, nullptr);
  ASSERT_TRUE(history);
  EXPECT_TRUE(IsWindowVisible(history));
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return Rows(history).size() == 2; }));
  SendHtmlCommandRecord(button, HTMLCMD_COMMAND);
  CoreTest::Pump();
  EXPECT_EQ(core_->QueryFrame(CHistoryView::kFrameKind, kAnn, 3, nullptr), nullptr);
}

// The button commands that reach a page window, by element id.
class CommandTap {
 public:
  explicit CommandTap(HWND window) : window_(window) {
    SetPropW(window, kProp, this);
    previous_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
  }
  ~CommandTap() {
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    RemovePropW(window_, kProp);
  }
  std::vector<std::wstring> buttons;

 private:
  static constexpr const wchar_t* kProp = L"HistoryTest.CommandTap";
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<CommandTap*>(GetPropW(window, kProp));
    if (message == WM_HTMLCOMMAND && wParam == HTMLCMD_BUTTON_CLICK && lParam)
      self->buttons.push_back(reinterpret_cast<const HtmlCommandRecord*>(lParam)->id);
    return CallWindowProcW(self->previous_, window, message, wParam, lParam);
  }
  HWND window_;
  WNDPROC previous_;
};

// Attachments of stored messages, served by the HTTP test server.
class HistoryAttachments : public HistoryPage {
 protected:
  void SetUp() override {
    HistoryPage::SetUp();
    http_.ServeFolder(served_);
  }
  // A stored message of ann's carrying the item; its row's item element.
  element Show(const std::wstring& body) {
    StoreMessage(kAnn, 3, kAnn, body, kFirstTime);
    frame_ = OpenHistory();
    return frame_ ? Root(frame_).find_first("div[class='message']") : element();
  }
  std::wstring Served(const std::string& name, const std::string& contents) {
    TestEnv::WriteFile(served_ + name, contents);
    return Platform::Utf8ToWide(http_.Url("/" + name));
  }
  static std::wstring Md5(const std::string& contents) { return MD5HexOfBytes(contents.data(), contents.size()); }
  static std::string Folder(const wchar_t* sub) { return Platform::WideToUtf8(GetUserDataFolder(kLin, sub)); }
  static size_t Opened() {
    const std::string log = TestEnv::FileExists(OpenLog()) ? TestEnv::ReadFile(OpenLog()) : std::string();
    return static_cast<size_t>(std::count(log.begin(), log.end(), '\n'));
  }
  static std::string OpenLog() { return TestEnv::Root() + "/home/xdg-open.log"; }
  // Clicks the item and waits until the fetched file was handed to the desktop.
  bool ClickAndAwaitOpen(const element& item) {
    const size_t opened = Opened();
    if (!Platform::HtmlDriver::Click(item.find_first(".tag"))) return false;
    return CoreTest::PumpUntil([&] { return Opened() > opened; });
  }

  const std::string served_ = TestEnv::Root() + "/served/";
  TestHttp::Server http_;
  HWND frame_ = nullptr;
};

TEST_F(HistoryAttachments, APackedFileIsFetchedIntoFilesUnpackedOpenedAndShownComplete) {
  const std::string contents(3000, 'n');
  const std::string original = TestEnv::Root() + "/own/notes.txt";
  TestEnv::WriteFile(original, contents);
  TestEnv::WriteFile(served_ + ".keep", "");
  std::wstring pack = Platform::Utf8ToWide(served_ + "P1.zip");
  ASSERT_EQ(PackFileForSend(Platform::Utf8ToWide(original), pack), 0);
  const std::wstring url = Platform::Utf8ToWide(http_.Url("/P1.zip"));
  element item = Show(L"<file id=\"F1\" url=\"" + url + L"\" md5=\"" + Md5(contents) +
                      L"\" name=\"notes.txt\" size=\"3000\" zip=\"TRUE\"/>");
  ASSERT_TRUE(item.is_valid());
  EXPECT_EQ(item.attribute("name").rfind(L"file_", 0), 0u);
  ASSERT_TRUE(ClickAndAwaitOpen(item));
  EXPECT_EQ(TestEnv::ReadFile(Folder(L"Files") + "notes.txt"), contents);
  EXPECT_NE(TestEnv::ReadFile(OpenLog()).find("notes.txt"), std::string::npos);
  EXPECT_EQ(Root(frame_).find_first("[id='F1']").attribute("proc"), L"100");
}

TEST_F(HistoryAttachments, APictureIsFetchedIntoMessage) {
  const std::string picture = "JPEG picture bytes";
  Served("origin/P7.jpg", picture);
  element item = Show(L"<image id=\"P7\" url=\"" + Platform::Utf8ToWide(http_.Url("/small/P7.jpg")) + L"\" md5=\"" +
                      Md5(picture) + L"\"/>");
  ASSERT_TRUE(item.is_valid());
  ASSERT_TRUE(ClickAndAwaitOpen(item));
  EXPECT_EQ(TestEnv::ReadFile(Folder(L"Message") + "P7.jpg"), picture);
}

TEST_F(HistoryAttachments, APeersFileNameLandsInsideTheFolder) {
  const std::string contents = "a peer's file";
  const std::wstring url = Served("f9.bin", contents);
  element item = Show(L"<file id=\"F9\" url=\"" + url + L"\" md5=\"" + Md5(contents) +
                      L"\" name=\"../../x.txt\" size=\"13\" zip=\"false\"/>");
  ASSERT_TRUE(item.is_valid());
  ASSERT_TRUE(ClickAndAwaitOpen(item));
  EXPECT_EQ(TestEnv::ReadFile(Folder(L"Files") + "x.txt"), contents);
  EXPECT_FALSE(TestEnv::FileExists(TestEnv::Root() + "/home/Documents/x.txt"));
  EXPECT_FALSE(TestEnv::FileExists(TestEnv::Root() + "/home/x.txt"));
}

TEST_F(HistoryAttachments, ALocalAddressFetchesNothing) {
  const std::string secret = TestEnv::Root() + "/secret.txt";
  TestEnv::WriteFile(secret, "private");
  element item = Show(L"<file id=\"F5\" url=\"file://" + Platform::Utf8ToWide(secret) + L"\" md5=\"" + Md5("private") +
                      L"\" name=\"copy.txt\" size=\"7\" zip=\"false\"/>");
  ASSERT_TRUE(item.is_valid());
  const size_t opened = Opened();
  ASSERT_TRUE(Platform::HtmlDriver::Click(item.find_first(".tag")));
  // Whatever the task does with the address, it does it within this time.
  TestEnv::WaitFor(
      [] {
        CoreTest::Pump();
        return false;
      },
      1500);
  EXPECT_FALSE(TestEnv::FileExists(Folder(L"Files") + "copy.txt"));
  EXPECT_EQ(Opened(), opened);
}

TEST_F(HistoryAttachments, ProgressSetsTheItemsShareAndOtherItemsAreButtonCommands) {
  element item = Show(L"<file id=\"F3\" url=\"http://127.0.0.1:9/f.bin\" md5=\"00\" name=\"f.bin\" size=\"9\"/>");
  ASSERT_TRUE(item.is_valid());
  UI::TaskProgressT<UI::UiData> progress;
  progress.msg_id = L"F3";
  progress.done = 37;
  progress.total = 100;
  int answer = 0;
  core_->PerformData(Page(frame_).m_hWnd, &progress, &answer);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(Root(frame_).find_first("[id='F3']").attribute("proc"), L"37");
  progress.total = 0;  // no total: nothing changes
  core_->PerformData(Page(frame_).m_hWnd, &progress, &answer);
  EXPECT_EQ(Root(frame_).find_first("[id='F3']").attribute("proc"), L"37");

  // An item of no known kind is a button like any other.
  element other = element::create("div");
  other.set_attribute("class", L"message");
  other.set_attribute("name", L"other_3");
  Root(frame_).find_first("[id='CTRL_MESSAGES']").append(other);
  element tag = element::create("div");
  tag.set_attribute("class", L"tag");
  tag.set_attribute("id", L"OTHER");
  other.append(tag);
  CommandTap tap(Page(frame_).m_hWnd);
  ASSERT_TRUE(Platform::HtmlDriver::Click(tag));
  EXPECT_EQ(tap.buttons, (std::vector<std::wstring>{L"OTHER"}));
  EXPECT_EQ(http_.Requests().size(), 0u);
}

}  // namespace
}  // namespace ChatTest
