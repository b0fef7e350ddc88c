#include "Tessel/ui/chat/ChatPageHistory.h"

#include <algorithm>

#include "Common/LanguageTable.h"
#include "Common/TextUtil.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/db/tFriendPhoto.h"
#include "Tessel/db/tGroup.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/ui/framework/MessageAttachments.h"

using htmlayout::dom::element;

namespace {

const size_t kMaxNotice = 1023;
const UINT kMessageBoxOkCancel = 1;

std::wstring Text(const wchar_t* key) { return GetLanguageTable().GetText(key); }

}  // namespace

CChatPage_History::~CChatPage_History() {
  if (IsWindow()) DestroyWindow();
}

BOOL CChatPage_History::Init(int peerId, int msgType) {
  peerId_ = peerId;
  msgType_ = msgType;
  return TRUE;
}

std::wstring CChatPage_History::GetCaption() const {
  std::wstring caption = Text(L"CAPTION_HISTORY");
  std::wstring name;
  if (msgType_ == kGroupMessages) {
    DB::tGroup group;
    group.group_id = peerId_;
    if (LocalDB::Instance().Find(group)) name = group.group_name;
  } else {
    DB::tFriend row;
    row.friend_id = peerId_;
    if (CommonMgr::Instance()->funcDB_FindFriend(row, 0)) name = row.fullname;
  }
  if (!name.empty()) ReplaceAll(caption, L"%HISTROYID%", name);
  return caption;
}

void CChatPage_History::LoadMessages() {
  messages_ = CommonMgr::Instance()->funcDB_GetMessages(peerId_, msgType_);
  const int count = static_cast<int>(messages_.size());
  pageCount_ = count == 0 ? 1 : (count + kPageSize - 1) / kPageSize;
  page_ = pageCount_;
}

// A friend's pictured face on every row, the user's own rows included; a group's rows the
// default face.
std::wstring CChatPage_History::AvatarPath() const {
  if (msgType_ == kFriendMessages) {
    DB::tFriendPhoto photo;
    photo.friend_id = peerId_;
    if (LocalDB::Instance().Find(photo)) return photo.path;
  }
  return L"user_logo.png";
}

bool CChatPage_History::RenderPage(int n) {
  element root = GetRootElement();
  element list = root ? root.find_first("[id='CTRL_MESSAGES']") : element();
  if (!list) return false;
  list.clear();
  const std::wstring avatar = AvatarPath();
  const size_t first = static_cast<size_t>(std::max(0, kPageSize * (n - 1)));
  const size_t end = std::min(static_cast<size_t>(std::max(0, kPageSize * n)), messages_.size());
  for (size_t at = first; at < end; ++at) {
    const DB::tMessage& message = messages_[at];
    element row = BuildMessageItem(message.from_id, message.from_name, avatar, message.context, message.msg_time);
    if (row) list.append(row);
  }
  std::wstring label = Text(L"MSG_HISTORY_PAGENUM");
  ReplaceAll(label, L"%PAGECNT%", std::to_wstring(pageCount_));
  ReplaceAll(label, L"%PAGENUM%", std::to_wstring(n));
  if (element total = root.find_first("[id='TEXT_TOTAL']")) total.set_text(label);
  ShowNotice(std::wstring());
  SetBodyAttribute("rows", static_cast<int>(list.children_count()));
  root.update(true);
  // The newest page opens on its newest message, the others on their first.
  const unsigned rows = list.children_count();
  if (rows > 0) list.child(n == pageCount_ ? rows - 1 : 0).scroll_to_view();
  return true;
}

void CChatPage_History::ShowNotice(const std::wstring& text) {
  element root = GetRootElement();
  element notice = root ? root.find_first("[id='text_notify']") : element();
  if (!notice) return;
  notice.set_text(text.substr(0, kMaxNotice));
  notice.update();
}

element CChatPage_History::FindMessageElement(const std::wstring& id) const {
  element root = GetRootElement();
  element list = root ? root.find_first("widget[type='message']") : element();
  if (!list || id.empty()) return element();
  // Compared as values: an id a peer made up is never part of a selector.
  std::vector<element> stack{list};
  while (!stack.empty()) {
    element at = stack.back();
    stack.pop_back();
    if (at != list && at.attribute("id") == id) return at;
    for (unsigned i = at.children_count(); i > 0; --i) stack.push_back(at.child(i - 1));
  }
  return element();
}

void CChatPage_History::SetMessageAttribute(const std::wstring& id, const char* name, const std::wstring& value) {
  element found = FindMessageElement(id);
  if (!found) return;
  found.set_attribute(name, value.c_str());
  found.update();
}

// The item's share as an attribute, and as a bar and a figure for the eye.
void CChatPage_History::ShowProgress(const std::wstring& id, int percent) {
  SetMessageAttribute(id, "proc", std::to_wstring(percent));
  element item = FindMessageElement(id);
  if (!item) return;
  if (element bar = item.find_first(".loading > .icon"))
    bar.set_style_attribute("width", (std::to_wstring(std::min(std::max(percent, 0), 100)) + L"%").c_str());
  if (element figure = item.find_first(".loading > .text")) figure.set_text(std::to_wstring(percent) + L" %");
  item.update();
}

BOOL CChatPage_History::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                             LRESULT& result, DWORD mapId) {
  if (CHTMLViewBase::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (mapId != 0) return FALSE;
  if (message == WM_HTMLCOMMAND) {
    const auto* record = reinterpret_cast<const HtmlCommandRecord*>(lParam);
    if (!record || !OnCommand(record->id, wParam)) return FALSE;
    result = 0;
    return TRUE;
  }
  if (!wParam || !OnEvent(message, reinterpret_cast<SmartData::IData*>(wParam))) return FALSE;
  if (lParam) *reinterpret_cast<int*>(lParam) = 1;
  result = 0;
  return TRUE;
}

bool CChatPage_History::OnCommand(const std::wstring& id, WPARAM kind) {
  if (kind == HTMLCMD_BUTTON_CLICK) {
    if (id == L"BTN_BACK") {
      Previous();
    } else if (id == L"BTN_FORWARD") {
      Next();
    } else {
      return false;
    }
    return true;
  }
  if (kind != HTMLCMD_COMMAND) return false;
  if (id == L"CMD_DELETE") {
    DeleteHistory();
  } else if (id == L"CMD_FIRST") {
    GoTo(1);
  } else if (id == L"CMD_LAST") {
    GoTo(pageCount_);
  } else if (id == L"CMD_FORWARD") {
    Next();
  } else if (id == L"CMD_BACK") {
    Previous();
  } else if (id == L"CMD_GOTO") {
    GoToTyped();
  } else if (id == L"CMD_REFRESH") {
    Refresh();
  } else {
    return false;
  }
  return true;
}

bool CChatPage_History::OnEvent(UINT message, SmartData::IData* data) {
  if (message == UI::TaskCompleteT<UI::UiData>::kType) {
    LoadMessages();
    RenderPage(page_);
  } else if (message == UI::CloseQueryT<UI::UiData>::kType) {
    // Nothing to keep: the window may always close.
  } else if (message == UI::TaskProgressT<UI::UiData>::kType) {
    const auto* progress = dynamic_cast<const UI::TaskProgressT<UI::UiData>*>(data);
    if (progress && progress->total != 0)
      ShowProgress(progress->msg_id, static_cast<int>(static_cast<long long>(progress->done) * 100 / progress->total));
  } else if (message == UI::PlayFileT<UI::UiData>::kType) {
    // The file is here: open it as the conversation control does, and show it complete.
    const auto* ready = dynamic_cast<const UI::PlayFileT<UI::UiData>*>(data);
    if (!ready) return false;
    MessageAttachments::OpenFetched(ready->path);
    SetMessageAttribute(ready->item_id, "proc", L"100");
  } else {
    return false;
  }
  return true;
}

void CChatPage_History::GoTo(int n) {
  page_ = n;
  RenderPage(n);
}

void CChatPage_History::Previous() {
  if (page_ - 1 <= 0) {
    ShowNotice(Text(L"MSG_HISTORY_FIRSTPAGE"));
    return;
  }
  GoTo(page_ - 1);
}

void CChatPage_History::Next() {
  if (page_ + 1 > pageCount_) {
    ShowNotice(Text(L"MSG_HISTORY_LASTPAGE"));
    return;
  }
  GoTo(page_ + 1);
}

void CChatPage_History::GoToTyped() {
  element root = GetRootElement();
  element input = root ? root.find_first("input[name='TEXT_GOTO']") : element();
  if (!input) return;
  const json::value value = input.get_value();
  if (!value.is_int()) return;
  const int n = value.get(0);
  if (n >= 1 && n <= pageCount_) GoTo(n);
}

int CChatPage_History::OnEditValueChanged(HELEMENT target, BOOL handled) {
  element field(target);
  if (field.attribute("id") != L"CTRL_GOTO") return CHTMLViewBase::OnEditValueChanged(target, handled);
  const json::value value = field.get_value();
  const int n = value.is_int() ? value.get(-1) : -1;
  if (n < 1 || n > pageCount_) {
    field.set_value(json::value(page_));
    field.update();
    ShowNotice(Text(L"ERROR_PAGENOTEXIST"));
    return 0;
  }
  GoTo(n);
  return 0;
}

void CChatPage_History::DeleteHistory() {
  if (CTools::MsgBox(m_hWnd, Text(L"MSGBOX_CLEARHISTORY").c_str(), nullptr, kMessageBoxOkCancel) != 1) return;
  CommonMgr::Instance()->funcDB_DeleteMessages(peerId_, msgType_);
  LoadMessages();
  RenderPage(0);
}

void CChatPage_History::Refresh() {
  MsgrMgr* msgr = MsgrMgr::Instance();
  if (msgType_ == kGroupMessages) {
    msgr->StartGetMessages(kGroupMessages, 0, peerId_, 0, m_hWnd);
  } else {
    msgr->StartGetMessages2(kFriendMessages, peerId_, Tessel::Instance()->GetUserId(), 0, 100, m_hWnd);
  }
}

int CChatPage_History::OnButtonClick(HELEMENT target) {
  if (MessageAttachments::StartFetch(m_hWnd, element(target))) return 0;
  return CHTMLViewBase::OnButtonClick(target);
}

LRESULT CChatPage_History::OnCreateControl(LPNMHL_CREATE_CONTROL request) {
  if (element(request->helement).attribute("id") != L"CTRL_MESSAGES") return 0;
  LoadMessages();
  RenderPage(page_);
  return 0;
}
