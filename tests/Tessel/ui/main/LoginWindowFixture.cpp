#include "LoginWindowFixture.h"

#include <cstdio>
#include <memory>

#include "Common/LanguageTable.h"
#include "Common/LibResource.h"
#include "Common/Paths.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Tessel/ui/main/LoginSubmit.h"
#include "support/TestSupport.h"

namespace LoginWindowTest {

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
  for (const wchar_t* key : {L"defaultuser", L"pwd", L"autopwd", L"autologin", L"defaultins", L"domain", L"filesvr"}) {
    config.SetString(L"config", key, L"");
  }
  config.SetString(L"config", L"default_status", L"0");
  // The test servers are plain http on loopback, which the client takes for secure only here.
  config.SetString(L"config", L"loopback_http", L"true");
  config.SetString(L"url", L"ins", L"");
  std::remove(Platform::WideToUtf8(GetInstitutionListPath()).c_str());
  GetInstitutionList().clear();
  OnlineFixture::SetUp();
  AddServerEntries();
}

HWND Fixture::Frame() const { return core_->QueryFrame(3008, 0, 0, nullptr); }

HWND Fixture::View() const { return GetWindow(Frame(), GW_CHILD); }

htmlayout::dom::element Fixture::Find(const char* id) const {
  return htmlayout::dom::element::root_element(View()).find_first("[id='%s']", id);
}

void Fixture::Fill(const char* id, const std::wstring& value) const {
  htmlayout::dom::element el = Find(id);
  ASSERT_TRUE(el.is_valid()) << id;
  el.set_value(json::value(value));
}

std::wstring Fixture::Value(const char* id) const { return Find(id).get_value().to_string(); }

void Fixture::Click(const char* id) const {
  htmlayout::dom::element el = Find(id);
  ASSERT_TRUE(el.is_valid()) << id;
  SendHtmlCommandRecord(el, HTMLCMD_BUTTON_CLICK);
}

void Fixture::MenuClick(const char* menu, const char* item) const {
  BOOL handled = FALSE;
  HTMLayoutSendEvent(Find(menu), MENU_ITEM_CLICK, Find(item), 0, &handled);
}

std::wstring Fixture::Alert() const { return Find("alert").text(); }

std::wstring Fixture::PageState() const { return Find("form-bottom").attribute("view"); }

void Fixture::WriteInstitutions() {
  CreateFolderPath(GetUserDataFolder(0, L"config").c_str());
  TestEnv::WriteFile(Platform::WideToUtf8(GetInstitutionListPath()),
                     "<Root>"
                     "<item id=\"1\" suffix=\"school.edu\" domain=\"127.0.0.1\" file=\"fs.school.edu\" "
                     "banner=\"banner_school.png\">School</item>"
                     "<item id=\"2\" domain=\"no-such-host.invalid\">Nowhere</item>"
                     "</Root>");
}

std::wstring Fixture::Text(const wchar_t* key) { return GetLanguageTable().GetText(key); }

}  // namespace LoginWindowTest
