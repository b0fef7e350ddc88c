#include "ContactsFixture.h"


#include "Common/LanguageTable.h"
#include "Common/LibResource.h"
#include "Common/MD5.h"
#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/resources/Resources.h"
#include "Platform/user/User.h"
#include "Platform/winsock/Winsock.h"
#include "Tessel/core/LoginSupport.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "Tessel/ui/main/MainView.h"
#include "support/TestSupport.h"

namespace ContactsTest {

namespace {

const UINT kAct = WM_APP + 7;
const int kMaxTries = 200;

void LoadEnglish() {
  static const bool loaded = [] {
    Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir()) + L"/");
    HMODULE resources = LoadLibraryW(L"ResDll.dll");
    SetLibResource(std::make_unique<CLibResource>(L"ResDll.dll"));  // the windows' pages
    HRSRC table = resources ? FindResourceW(resources, L"ENG", L"xml") : nullptr;
    if (!table) return false;
    GetLanguageTable().LoadXml(LockResource(LoadResource(resources, table)), SizeofResource(resources, table));
    return true;
  }();
  ASSERT_TRUE(loaded);
}

htmlayout::dom::element Find(HWND dialog, const std::string& selector) {
  return htmlayout::dom::element::root_element(dialog).find_first(selector.c_str());
}

}  // namespace

DialogActor::DialogActor(std::function<void(HWND)> steps) : steps_(std::move(steps)) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &Proc;
  windowClass.lpszClassName = L"ContactsDialogActor";
  RegisterClassExW(&windowClass);
  window_ = CreateWindowExW(0, L"ContactsDialogActor", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, this);
  PostMessageW(window_, kAct, 0, 0);
}

DialogActor::~DialogActor() { DestroyWindow(window_); }

LRESULT CALLBACK DialogActor::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  }
  if (msg == kAct) reinterpret_cast<DialogActor*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))->Act();
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Until the dialog exists, the step is queued again, a bounded number of times: a command may
// pump its queue before its dialog opens.
void DialogActor::Act() {
  HWND dialog = FindWindowW(L"HTMLayoutDialog", nullptr);
  if (!dialog) {
    if (++tries_ < kMaxTries) {
      PostMessageW(window_, kAct, 0, 0);
    }
    return;
  }
  ran_ = true;
  steps_(dialog);
}

void SetField(HWND dialog, const char* name, const std::wstring& text) {
  htmlayout::dom::element field = Find(dialog, std::string("[name='") + name + "']");
  field.set_value(json::value(text));
}

std::wstring Field(HWND dialog, const char* name) {
  return Find(dialog, std::string("[name='") + name + "']").get_value().to_string();
}

void Press(HWND dialog, const char* buttonId) {
  Platform::HtmlDriver::Click(Find(dialog, std::string("#") + buttonId));
}

void ContactsCore::SetUp() {
  LoadEnglish();
  NetHelper::InitWs2();
  // As many workers as the client has on a single processor: a directory request blocks its
  // worker until the reply, which other workers carry, so the friends' and the groups' reloads
  // with a hung one among them would starve two.
  Netlib::TaskEngine::Instance().Start(4);
  CoreFixture::SetUp();
  frame_ = std::make_unique<CoreTest::RecordingFrame>();
  ASSERT_TRUE(directory_.Start());
  const struct {
    const wchar_t* account;
    int id;
    const wchar_t* fullname;
    int flags;
  } users[] = {{L"lin", kLin, L"Lin Wu", SelfFlags()}, {L"ann", kAnn, L"Ann Lee", 0}, {L"bob", kBob, L"Bob Ray", 2},
               {L"cid", kCid, L"Cid Moe", 1}};
  for (const auto& u : users) {
    ROOT::GetUser3T<SmartData::IData> profile;
    profile.user_id = u.id;
    profile.email = u.account;
    profile.fullname = u.fullname;
    profile.flags = u.flags;
    directory_.AddUser(u.account, MD5HexString(L"pw"), profile);
  }
  LoginTest::SetRoots({directory_.Address()});
  // The directory lists no messenger server: the login ends offline after its reload, and the
  // fixture brings up the database and the transport of its own.
  ASSERT_TRUE(core_->Login(LoginCredential{L"lin", L"pw"}, L""));
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return core_->GetClientState() == Tessel::kOffline; }));
  ASSERT_EQ(core_->GetUserId(), kLin);
  static int databases = 700;
  LocalDB::Instance().Startup(++databases);
  GoOnlineWithMainWindow();
  messenger_ = std::make_unique<TestServers::MessengerServer>();
  net_ = core_->NewMsgrNet(false);
  Netlib::SocketAddress local(0x7F000001, 0);
  const SOCKET s = NetHelper::CreateUdpSocket(&local);
  ASSERT_NE(s, INVALID_SOCKET);
  net_->Attach(s);
  core_->SetMsgrNet(net_, messenger_->UdpAddress(), messenger_->Id());
}

// Going online opens the main window, whose friend tree reloads from the directory three seconds
// after its page is made. That reload ends here, on a manual clock, so it cannot rewrite the rows a
// test stores afterwards.
void ContactsCore::GoOnlineWithMainWindow() {
  Platform::ManualClock clock(Platform::GetClock().NowMs());
  Platform::ScopedClock scoped(clock);
  const size_t reloads = frame_->Of(UI::ReloadFriendsT<UI::UiData>::kType).size();
  core_->SetState(Tessel::kOnline, 0);
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return core_->QueryFrame(CMainView::kFrameKind, 0, 0, nullptr); }));
  ASSERT_TRUE(CoreTest::PumpUntil([&] {
    clock.Advance(20);
    return frame_->Of(UI::ReloadFriendsT<UI::UiData>::kType).size() > reloads;
  }));
}

void ContactsCore::TearDown() {
  if (net_) net_->Close();
  core_->SetMsgrNet(nullptr, Netlib::SocketAddress(), 0);
  if (LocalDB::Instance().Started()) LocalDB::Instance().Shutdown();
  directory_.Stop();
  CoreFixture::TearDown();
  frame_.reset();
  messenger_.reset();
  Netlib::TaskEngine::Instance().Stop();
}

void ContactsCore::StoreFriend(int id, bool atServer) {
  const auto user = directory_.User(id == kAnn ? L"ann" : id == kBob ? L"bob" : L"cid");
  DB::tFriend row;
  row.friend_id = id;
  row.email = user.email;
  row.fullname = user.fullname;
  row.nickname = user.fullname;
  row.flags = user.flags;
  LocalDB::Instance().Insert(row);
  if (atServer) directory_.AddFriend(kLin, id, user.fullname);
}

bool ContactsCore::IsStored(int id, DB::tFriend* out) {
  DB::tFriend row;
  row.friend_id = id;
  const bool found = LocalDB::Instance().Find(row);
  if (out) *out = row;
  return found;
}

bool ContactsCore::AwaitSent(uint16_t type, size_t count) {
  return CoreTest::PumpUntil([&] {
    size_t n = 0;
    for (const auto& d : messenger_->Received()) {
      if (d.Header().kind != MSGR::kMsgrAck && d.Header().type == type) ++n;
    }
    return n >= count;
  });
}

std::wstring ContactsCore::Text(const wchar_t* key) { return GetLanguageTable().GetText(key); }

}  // namespace ContactsTest
