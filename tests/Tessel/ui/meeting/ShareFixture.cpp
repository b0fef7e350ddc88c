#include "ShareFixture.h"

#include <memory>

#include "Common/LanguageTable.h"
#include "Common/LibResource.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/user/User.h"
#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/meeting/MeetCore.h"
#include "support/TestSupport.h"

namespace ShareTest {

using htmlayout::dom::element;

CMeetShareBaseCtrl* TestContainer::Make(ULONG id, int type, ULONG host, const std::wstring& localPath,
                                        const std::wstring& fileUrl) {
  ShareCtrlParams params;
  params.pageId = id;
  params.shareType = type;
  params.creator = host ? host : kTeacher;
  params.hostId = host;
  params.localPath = localPath;
  params.fileUrl = fileUrl;
  params.container = this;
  CMeetShareBaseCtrl* control = CreatePageCtrl(params);
  if (!control) return nullptr;
  control->Create(nullptr, RECT{0, 0, 800, 560}, nullptr, WS_POPUP);
  ShareFixture::Pump();
  return control;
}

CMeetShareBaseCtrl* TestContainer::AddPage(ULONG id, int type, ULONG creator, const std::wstring& localPath,
                                           const std::wstring& fileUrl, const std::string&) {
  (void)creator;
  return Make(id, type, 0, localPath, fileUrl);
}

void TestContainer::RemovePage(ULONG id) {
  removed.push_back(id);
  RemovePageCtrl(id);
}

CMeetShareBaseCtrl* TestContainer::UpdatePage(ULONG id, int type, int status, ULONG, const std::wstring& fileUrl,
                                              const std::string&) {
  updates.push_back({id, type, status, fileUrl});
  return nullptr;
}

void ShareFixture::SetUpTestSuite() {
  Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir() + "/"));
  SetLibResource(std::make_unique<CLibResource>(L"ResDll.dll"));
  const CLibResource::Data table = GetLibResource()->LoadFileResource(L"ENG.xml");
  if (table) GetLanguageTable().LoadXml(table.bytes, static_cast<int>(table.size));
  MEET::CoreHooks hooks;
  hooks.selfUserId = [] { return static_cast<int>(kSelf); };
  MEET::SetCoreHooks(hooks);
}

void ShareFixture::TearDownTestSuite() {
  MEET::SetCoreHooks(MEET::CoreHooks());
  SetLibResource(nullptr);
  Platform::SetModuleFolder(L"");
}

void ShareFixture::TearDown() {
  container_.CloseAllPageCtrls();
  Pump();
}

void ShareFixture::Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

element ShareFixture::Find(CMeetShareBaseCtrl& control, const char* id) {
  return control.GetRootElement().find_first("[id='%s']", id);
}

std::wstring ShareFixture::Body(CMeetShareBaseCtrl& control, const char* attribute) {
  return control.GetRootElement().find_first("body").attribute(attribute);
}

void ShareFixture::Command(CMeetShareBaseCtrl& control, const char* id, int kind) {
  element target = Find(control, id);
  ASSERT_TRUE(target.is_valid()) << id;
  SendHtmlCommandRecord(target, kind);
}

void ShareFixture::Result(CMeetShareBaseCtrl& control, ULONG pageId, int code, const std::wstring& path) {
  UI::SharePageT<UI::UiData> result;
  result.value1 = static_cast<int32_t>(pageId);
  result.code = code;
  result.path = path;
  SendMessageW(control.m_hWnd, result.kType, reinterpret_cast<WPARAM>(static_cast<SmartData::IData*>(&result)), 0);
  Pump();
}

std::wstring ShareFixture::Text(const wchar_t* key) { return GetLanguageTable().GetText(key); }

}  // namespace ShareTest
