#include "ChatProbe.h"

#include "Platform/kernel/CodePages.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/ChildOfClass.h"
#include "Platform/user/User.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/db/LocalDB.h"

using htmlayout::dom::element;

namespace ChatTest {

HWND ViewWindow(HWND frame) { return Platform::ChildOfClass(frame, L"HTML_PAGE"); }

CChatView& View(HWND frame) {
  auto* object = static_cast<ATL::CWindowImplRoot*>(GetPropW(ViewWindow(frame), L"ATL.CWindowImpl"));
  return *dynamic_cast<CChatView*>(object);
}

HWND ControlWindow(HWND frame) { return Platform::ChildOfClass(frame, L"NVChatCtrl"); }

element ViewRoot(HWND frame) { return element::root_element(ViewWindow(frame)); }

std::vector<Item> Items(HWND frame) {
  std::vector<Item> items;
  element list = element::root_element(ControlWindow(frame)).find_first("[id='message']");
  if (!list) return items;
  for (unsigned i = 0; i < list.children_count(); ++i) {
    element item = list.child(i);
    if (!item.get_attribute("member_id")) continue;
    element name = item.find_first(".name");
    element content = item.find_first(".content");
    items.push_back({item.get_attribute_int("member_id"), name ? name.text() : L"", content ? content.text() : L"",
                     content && content.attribute("dir") == L"rtl", item.attribute("delivery")});
  }
  return items;
}

std::vector<std::wstring> Lines(HWND frame) {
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

bool Command(HWND frame, const char* id, int kind) { return PageCommand(ViewWindow(frame), id, kind); }

bool PageCommand(HWND page, const char* id, int kind) {
  element root = element::root_element(page);
  element target = root ? root.find_first("[id='%s']", id) : element();
  if (!target) return false;
  SendHtmlCommandRecord(target, kind);
  return true;
}

NVChatCtrl& Control(HWND frame) {
  auto* object = static_cast<ATL::CWindowImplRoot*>(GetPropW(ControlWindow(frame), L"ATL.CWindowImpl"));
  return *dynamic_cast<NVChatCtrl*>(object);
}

void Type(HWND frame, const std::wstring& text) {
  for (wchar_t c : text) SendMessageW(Control(frame).SendBox().m_hWnd, WM_CHAR, c, 0);
}

std::vector<int> StoredSenders(int peer, int type) {
  std::vector<int> senders;
  IBPP::Transaction tr = LocalDB::Instance().BeginTransaction(1);
  IBPP::Statement st = LocalDB::Instance().CreateStatement(tr);
  st->Execute("select from_id from tMessage where msg_tp = " + std::to_string(type) +
              " and peer_id = " + std::to_string(peer) + " order by msg_time");
  while (st->Fetch()) {
    int32_t from = 0;
    st->Get(1, from);
    senders.push_back(from);
  }
  return senders;
}

}  // namespace ChatTest

namespace ChatTest {

namespace {

HWND RecordNotice(const wchar_t* content, const wchar_t*, const wchar_t*, int) {
  Notices().push_back(content ? content : L"");
  return nullptr;
}

}  // namespace

void RecordNotices() {
  Notices().clear();
  FrameOpeners::RegisterPopup(&RecordNotice);
}

std::vector<std::wstring>& Notices() {
  static std::vector<std::wstring> texts;
  return texts;
}

std::vector<std::pair<int, std::wstring>> FileHistory() {
  std::vector<std::pair<int, std::wstring>> rows;
  IBPP::Transaction tr = LocalDB::Instance().BeginTransaction(1);
  IBPP::Statement st = LocalDB::Instance().CreateStatement(tr);
  st->Execute("select file_type, file_path from tFileHistory");
  while (st->Fetch()) {
    int32_t type = 0;
    std::string path;
    st->Get(1, type);
    st->Get(2, path);
    rows.emplace_back(type, Platform::Utf8ToWide(path));
  }
  return rows;
}

}  // namespace ChatTest
