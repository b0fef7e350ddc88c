#include "MainWindowFixture.h"

#include <memory>

#include "Common/LanguageTable.h"
#include "Common/LibResource.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/user/User.h"
#include "support/TestSupport.h"

namespace MainWindowTest {

RecordingMainView* RecordingMainView::last = nullptr;

void Fixture::SetUpTestSuite() {
  Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir() + "/"));
  SetLibResource(std::make_unique<CLibResource>(L"ResDll.dll"));
  const CLibResource::Data table = GetLibResource()->LoadFileResource(L"ENG.xml");
  ASSERT_TRUE(table);
  GetLanguageTable().LoadXml(table.bytes, static_cast<int>(table.size));
}

void Fixture::TearDownTestSuite() {
  SetLibResource(nullptr);
  Platform::SetModuleFolder(L"");
}

void Fixture::SetUp() {
  CConfigMgr& config = LoginTest::Config();
  for (const wchar_t* key : {L"language", L"enablemeetentry", L"enablecata", L"enablecontact", L"recentmeetingcount"}) {
    config.SetString(L"config", key, L"");
  }
  for (const wchar_t* key : {L"user_center", L"home", L"search", L"popup"}) config.SetString(L"im", key, L"");
  config.SetString(L"url", L"apps", L"");
  config.SetString(L"url", L"usersettings", L"");
  OnlineFixture::SetUp();
  AddServerEntries();
}

void Fixture::LogInWithMainWindow(const wchar_t* account, const wchar_t* password) {
  ASSERT_TRUE(core_->Login(LoginCredential{account, password}, L""));
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return core_->GetClientState() == Tessel::kOnline; }));
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return Frame() != nullptr; }));
  CoreTest::Pump();
}

HWND Fixture::Frame() const { return core_->QueryFrame(CMainView::kFrameKind, 0, 0, nullptr); }

HWND Fixture::View() const { return GetWindow(Frame(), GW_CHILD); }

htmlayout::dom::element Fixture::Root() const { return htmlayout::dom::element::root_element(View()); }

htmlayout::dom::element Fixture::Find(const char* id) const { return Root().find_first("[id='%s']", id); }

LRESULT Fixture::Command(const char* id, int kind) const {
  htmlayout::dom::element el = Find(id);
  EXPECT_TRUE(el.is_valid()) << id;
  return SendHtmlCommandRecord(el, kind);
}

htmlayout::dom::element Fixture::PopUp(const char* menu) const {
  Command(menu, HTMLCMD_POPUP_REQUEST);
  return Find(menu);
}

void Fixture::MenuItemClick(const char* menu, const char* item) const {
  BOOL handled = FALSE;
  HTMLayoutSendEvent(Find(menu), MENU_ITEM_CLICK, Find(item), 0, &handled);
}

LRESULT Fixture::Deliver(SmartData::IData& event, int* answer) const {
  int ignored = 0;
  return core_->PerformData(Frame(), &event, answer ? answer : &ignored);
}

void Fixture::Announce(int state) const {
  UI::ClientStateChangedT<UI::UiData> changed;
  changed.state = state;
  Deliver(changed);
}

bool Fixture::TakePosted(HWND window, UINT message, MSG* msg) {
  return PeekMessageW(msg, window, message, message, PM_REMOVE) != FALSE;
}

std::wstring Fixture::Text(const wchar_t* key) { return GetLanguageTable().GetText(key); }

}  // namespace MainWindowTest
