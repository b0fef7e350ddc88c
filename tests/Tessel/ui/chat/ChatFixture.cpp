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
#include "Tessel/net/MsgrHeader.h"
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

struct FindClass {
  const wchar_t* name;
  HWND found;
};

BOOL CALLBACK ByClass(HWND window, LPARAM data) {
  auto* find = reinterpret_cast<FindClass*>(data);
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  if (std::wcscmp(name, find->name) != 0) return TRUE;
  find->found = window;
  return FALSE;
}

HWND ChildOfClass(HWND parent, const wchar_t* name) {
  FindClass find{name, nullptr};
  EnumChildWindows(parent, &ByClass, reinterpret_cast<LPARAM>(&find));
  return find.found;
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

HWND ChatFixture::ViewWindow(HWND frame) { return ChildOfClass(frame, L"HTML_PAGE"); }

CChatView& ChatFixture::View(HWND frame) {
  auto* object = static_cast<ATL::CWindowImplRoot*>(GetPropW(ViewWindow(frame), L"ATL.CWindowImpl"));
  return *dynamic_cast<CChatView*>(object);
}

HWND ChatFixture::ControlWindow(HWND frame) { return ChildOfClass(frame, L"NVChatCtrl"); }

element ChatFixture::ViewRoot(HWND frame) { return element::root_element(ViewWindow(frame)); }

std::vector<Item> ChatFixture::Items(HWND frame) {
  std::vector<Item> items;
  element list = element::root_element(ControlWindow(frame)).find_first("[id='message']");
  if (!list) return items;
  for (unsigned i = 0; i < list.children_count(); ++i) {
    element item = list.child(i);
    if (!item.get_attribute("member_id")) continue;
    element name = item.find_first(".name");
    element content = item.find_first(".content");
    items.push_back({item.get_attribute_int("member_id"), name ? name.text() : L"", content ? content.text() : L"",
                     content && content.attribute("dir") == L"rtl"});
  }
  return items;
}

std::vector<std::wstring> ChatFixture::Lines(HWND frame) {
  std::vector<std::wstring> lines;
  element list = element::root_element(ControlWindow(frame)).find_first("[id='message']");
  if (!list) return lines;
  for (const element& notice : list.find_all(".notify")) {
    const std::wstring text = notice.text();
    const size_t bar = text.find(L" | ");
    lines.push_back(bar == std::wstring::npos ? text : text.substr(bar + 3));
  }
  return lines;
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

void ChatFixture::Command(HWND frame, const char* id, int kind) {
  element target = ViewRoot(frame).find_first("[id='%s']", id);
  ASSERT_TRUE(target) << id;
  SendHtmlCommandRecord(target, kind);
}

int ChatFixture::StoredMessages(int peer) const {
  IBPP::Transaction tr = LocalDB::Instance().BeginTransaction(1);
  IBPP::Statement st = LocalDB::Instance().CreateStatement(tr);
  st->Execute("select count(*) from tMessage where msg_tp = 3 and peer_id = " + std::to_string(peer));
  int32_t count = -1;
  if (st->Fetch()) st->Get(1, count);
  return count;
}

}  // namespace ChatTest
