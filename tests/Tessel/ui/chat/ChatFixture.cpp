#include "ChatFixture.h"

#include <cstring>

#include "Common/ConfigMgr.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tMessage.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/net/msgr/MsgrHeader.h"
#include "support/TestSupport.h"

using htmlayout::dom::element;

namespace ChatTest {

namespace {

const wchar_t kTapProp[] = L"ChatTest.EventTap";

void AddSettings() {
  static const bool added = [] {
    const std::string path = TestEnv::Root() + "/chat-settings.cfg";
    TestEnv::WriteFile(path, "<Root><Section value=\"config\"/><Section value=\"message\"/></Root>");
    return GetAppConfig()->AddFile(Platform::Utf8ToWide(path).c_str(), L"", 0) != 0;
  }();
  ASSERT_TRUE(added);
}

}  // namespace

EventTap::EventTap(HWND window) : window_(window) {
  SetPropW(window, kTapProp, this);
  previous_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
}

EventTap::~EventTap() {
  if (!IsWindow(window_)) return;
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
  RemovePropW(window_, kTapProp);
}

int EventTap::Count(UINT type) const {
  int n = 0;
  for (UINT seen : seen_) n += seen == type ? 1 : 0;
  return n;
}

LRESULT CALLBACK EventTap::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = static_cast<EventTap*>(GetPropW(window, kTapProp));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  if (message >= 7000 && message <= 8726) self->seen_.push_back(message);
  if (message == UI::CmdInviteT<UI::UiData>::kType)
    self->invites.push_back(*reinterpret_cast<UI::CmdInviteT<UI::UiData>*>(wParam));
  return CallWindowProcW(self->previous_, window, message, wParam, lParam);
}

void ChatFixture::SetUp() {
  ContactsCore::SetUp();
  AddSettings();
  GetAppConfig()->SetString(L"config", L"savechatmsg", L"true");
  GetAppConfig()->SetString(L"message", L"interval", L"0");
  RECT area{0, 0, 1920, 1040};
  SystemParametersInfoW(SPI_SETWORKAREA, 0, &area, 0);
  StoreFriend(kAnn);
  SetOnline(kAnn, true);
}

void ChatFixture::TearDown() {
  core_->CloseFrame(nullptr);
  CoreTest::Pump();
  ContactsCore::TearDown();
}

void ChatFixture::SetOnline(int peer, bool online) {
  DB::tFriend row;
  row.friend_id = peer;
  ASSERT_TRUE(LocalDB::Instance().Find(row));
  row.online = online;
  LocalDB::Instance().Update(row);
}

HWND ChatFixture::Open(int peer) {
  HWND frame = CChatFrame::OpenFrame(nullptr, peer, 0, nullptr, SW_SHOW);
  if (!frame) return nullptr;
  CoreTest::PumpUntil([&] { return ControlWindow(frame) && ViewRoot(frame).find_first("[id='TEXT_FULLNAME']"); });
  CoreTest::Pump();
  return frame;
}

int ChatFixture::Deliver(HWND frame, SmartData::IData& data) {
  int answer = 0;
  core_->PerformData(frame, &data, &answer);
  return answer;
}

Chat ChatFixture::Message(int headerSender, int headerTarget, int bodySender, const std::wstring& text, double sent) {
  Chat chat;
  chat.sender = bodySender;
  chat.body = L"<text id=\"" + std::to_wstring(headerSender) + L"-" + text + L"\"><![CDATA[" + text + L"]]></text>";
  chat.sent = sent;
  FillMsgrHeader(MSGR::kMsgrReliable, headerSender, headerTarget, &chat);
  return chat;
}

}  // namespace ChatTest
