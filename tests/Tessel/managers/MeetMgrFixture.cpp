#include "MeetMgrFixture.h"

#include "Common/LanguageTable.h"
#include "Common/LibResource.h"
#include "Common/MD5.h"
#include "Platform/htmlayout/Dom.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/resources/Resources.h"
#include "Platform/user/User.h"
#include "Tessel/core/LoginSupport.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "support/TestSupport.h"

namespace {

void LoadEnglish() {
  static bool loaded = [] {
    Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir()) + L"/");
    HMODULE resources = LoadLibraryW(L"ResDll.dll");
    SetLibResource(std::make_unique<CLibResource>(L"ResDll.dll"));  // the windows' pages
    HRSRC table = resources ? FindResourceW(resources, L"ENG", L"xml") : nullptr;
    if (table) GetLanguageTable().LoadXml(LockResource(LoadResource(resources, table)), SizeofResource(resources, table));
    return table != nullptr;
  }();
  ASSERT_TRUE(loaded);
}

}  // namespace

void MeetMgrFixture::SetUp() {
  ModuleFixture::SetUp();
  LoadEnglish();
  NetHelper::InitWs2();
  Netlib::TaskEngine::Instance().Start(2);
  ASSERT_TRUE(directory.Start());
  const std::vector<std::pair<std::wstring, int>> users = {{L"lin", kOwnId}, {L"ann", 7}, {L"bo", 4}};
  for (const auto& [account, id] : users) {
    ROOT::GetUser3T<SmartData::IData> profile;
    profile.user_id = id;
    profile.email = account;
    directory.AddUser(account, MD5HexString(L"pw"), profile);
  }
  LoginTest::SetRoots({directory.Address()});
  TakeNotices();
}

void MeetMgrFixture::TearDown() {
  TakeNotices();
  directory.Stop();
  Netlib::TaskEngine::Instance().Stop();
  ModuleFixture::TearDown();
}

void MeetMgrFixture::LogIn(const std::wstring& account) {
  core_->SetClientState(Tessel::kOffline);
  // The directory lists no messenger server: the login ends offline after its reload, closing the
  // user's database, and the fixture opens it again with what the reload stored.
  ASSERT_TRUE(core_->Login(LoginCredential{account, L"pw"}, L""));
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return core_->GetClientState() == Tessel::kOffline; }));
  LocalDB::Instance().Startup(core_->GetUserId());
  core_->SetClientState(Tessel::kOnline);
}

std::vector<std::wstring> MeetMgrFixture::TakeNotices() {
  CoreTest::Pump();
  std::vector<std::wstring> texts;
  // Every top-level page is taken down; the notices are those with a content line (the splash
  // is a page too).
  while (HWND popup = FindWindowW(L"HTML_PAGE", nullptr)) {
    const htmlayout::dom::element content =
        htmlayout::dom::element::root_element(popup).find_first("[id='CTRL_CONTENT']");
    if (content.is_valid()) texts.push_back(content.text());
    DestroyWindow(popup);
    CoreTest::Pump();
  }
  return texts;
}

std::wstring MeetMgrFixture::Text(const wchar_t* key) { return GetLanguageTable().GetText(key); }
