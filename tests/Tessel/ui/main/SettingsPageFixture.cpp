#include "SettingsPageFixture.h"

#include <memory>

#include "Common/LanguageTable.h"
#include "Common/LibResource.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/net/root/RootMessagesUser.h"
#include "support/TestSupport.h"

namespace SettingsPageTest {

namespace {

HWND RecordNotice(const wchar_t* content, const wchar_t*, const wchar_t*, int) {
  Fixture::Notices().push_back(content ? content : L"");
  return nullptr;
}

}  // namespace

std::vector<std::wstring>& Fixture::Notices() {
  static std::vector<std::wstring> notices;
  return notices;
}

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
  OnlineFixture::SetUp();
  AddServerEntries();
  directory_.Handle(ROOT::ChangeUserInfoT<ROOT::RootData>::kType, [](ROOT::RootData&) { return true; });
  ASSERT_TRUE(LogIn());
  FrameOpeners::RegisterPopup(&RecordNotice);
  Notices().clear();
  hook_ = std::make_unique<Platform::ScopedDialogHook>([this](const Platform::DialogRequest& request) -> INT_PTR {
    if (request.kind == L"MessageBox") boxes_.push_back(request.text);
    return IDOK;
  });
}

void Fixture::TearDown() {
  hook_.reset();
  OnlineFixture::TearDown();
}

htmlayout::dom::element Fixture::Find(HWND frame, const char* id) { return Root(frame).find_first("[id='%s']", id); }

LRESULT Fixture::Command(HWND frame, const char* id, int kind) {
  htmlayout::dom::element el = Find(frame, id);
  EXPECT_TRUE(el.is_valid()) << id;
  return SendHtmlCommandRecord(el, kind);
}

std::wstring Fixture::Text(const wchar_t* key) { return GetLanguageTable().GetText(key); }

}  // namespace SettingsPageTest
