#include "Tessel/ui/framework/NVChatCtrl.h"

#include <cstdarg>
#include <cwchar>

#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Platform/htmlayout/HTMLayoutCtrl.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Sync.h"
#include "Platform/user/User.h"
#include "Tessel/db/tMessage.h"
#include "Tessel/managers/CommonMgr.h"

using htmlayout::dom::element;

bool Utf16Less::operator()(const std::wstring& a, const std::wstring& b) const {
  return Platform::WideToUtf16(a) < Platform::WideToUtf16(b);
}

NVChatCtrl::NVChatCtrl(int mode, chat_event* owner) : owner_(owner), mode_(mode) {
  CConfigMgr* config = GetAppConfig();
  if (mode == kChat) saveFlag_ = config->GetString(L"config", L"savechatmsg") == L"true";
  if (mode == kGroup) saveFlag_ = config->GetString(L"config", L"savegroupmsg") == L"true";
  flood_ = static_cast<unsigned>(config->GetInt(L"message", L"interval", 1024));
  itemLimit_ = config->GetInt(L"message", L"maxnum", 0);
}

NVChatCtrl::~NVChatCtrl() {
  if (IsWindow()) DestroyWindow();
}

std::wstring NVChatCtrl::GetHtmlFile() const {
  if (GetAppConfig()->GetInt(L"config", L"enablehtmledit", 0) != 1) return L"richchat.htm";
  if (mode_ == kMeeting) return L"minichat.htm";
  return mode_ == kGroup ? L"richchat.htm" : L"htmchat.htm";
}

bool NVChatCtrl::CreateInWidget(LPNMHL_CREATE_CONTROL request, UINT controlId, int conversationId, int addresseeId,
                                const std::wstring& addressee) {
  RECT none{0, 0, 0, 0};
  const DWORD style = 0x56000000;  // child, visible, clipping siblings and children
  if (!Create(request->inHwndParent, none, nullptr, style, 0, reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId))))
    return false;
  request->outControlHwnd = m_hWnd;
  SetConversationId(conversationId);
  SetMemberValue(addresseeId, addressee);
  return true;
}

bool NVChatCtrl::LoadPage() {
  return WTL::LoadPageResource(m_hWnd, GetHtmlFile());
}

LRESULT NVChatCtrl::on_load_data(LPNMHL_LOAD_DATA request) {
  LPCBYTE bytes = nullptr;
  DWORD size = 0;
  if (WTL::FindPageResource(request->uri ? request->uri : L"", bytes, size))
    HTMLayoutDataReady(m_hWnd, request->uri, const_cast<LPBYTE>(bytes), size);
  return LOAD_OK;
}

void NVChatCtrl::OnCreatePage() {
  ShowAlert(nullptr);
  element root = Root();
  element body = root.find_first("body");
  if (!body) body = root;
  static const wchar_t* const kClasses[] = {L"ctl_chat", L"ctl_group", L"ctl_meet"};
  if (mode_ >= kChat && mode_ <= kMeeting) body.set_attribute("class", kClasses[mode_]);
  body.set_attribute("switch", switchAttr_ ? L"true" : L"false");
  FillFaces(root.find_first("[id='CHAT_MENU_ICON']"));
  // The addressee box is an engine control, so it is found rather than handed over as a widget.
  target_ = root.find_first("[id='SELECT_USER']");
}

// Every page offers the faces the message parser knows, from its one table.
void NVChatCtrl::FillFaces(element menu) {
  if (!menu.is_valid() || menu.children_count() != 0) return;
  for (size_t k = 1; k <= NVMessageParser::FaceCodes().size(); ++k) {
    element item = element::create("li");
    menu.append(item);
    item.set_attribute("id", (L"MENUITEM_ICON_" + std::to_wstring(k)).c_str());
    element picture = element::create("img");
    item.append(picture);
    picture.set_attribute("src", (L"face_" + std::to_wstring(k) + L".png").c_str());
  }
}

// The voice player is not part of this build, so a page leaving has nothing left playing.
void NVChatCtrl::OnDestoryPage() { target_ = element(); }

element NVChatCtrl::MessageList() const { return Root().find_first("[id='message']"); }

void NVChatCtrl::AppendItem(element& list, element& item) {
  list.append(item);
  item.scroll_to_view();
  list.update();
}

bool NVChatCtrl::AppendMessage(int fromId, const std::wstring& fromName, const std::wstring& avatar, int toId,
                               const std::wstring& toName, const std::wstring& messageXml, __time64_t time) {
  if (saveFlag_ && (mode_ == kChat || mode_ == kGroup)) {
    const int peer = targets_.empty() ? 0 : targets_.begin()->second;
    CommonMgr::Instance()->funcDB_SaveMessage(peer, mode_ == kChat ? 3 : 4, fromId, fromName, toId, toName, time,
                                              messageXml, true);
  }
  element list = MessageList();
  if (!list) return false;
  if (itemLimit_ != 0 && list.children_count() >= static_cast<unsigned>(itemLimit_)) list.child(0).destroy();
  element item = parser_.BuildMessageItem(fromId, fromName, avatar, messageXml, time);
  if (item) AppendItem(list, item);
  InterlockedExchange(&noticeFlag_, 0);
  return true;
}

bool NVChatCtrl::AppendTextFormat(const wchar_t* format, ...) {
  // A text that does not fit is cut at 1023 characters; one that cannot be formatted at all
  // stays what was written of it.
  wchar_t text[1024] = {};
  va_list args;
  va_start(args, format);
  if (std::vswprintf(text, 1024, format, args) < 0) text[1023] = L'\0';
  va_end(args);
  return AppendNotice(text);
}

bool NVChatCtrl::AppendNotice(const std::wstring& text) {
  if (noticeFlag_ == 1) return true;
  element list = MessageList();
  if (!list) return false;
  element item = parser_.BuildNoticeItem(text, _time64(nullptr));
  if (item) AppendItem(list, item);
  InterlockedExchange(&noticeFlag_, 1);
  return true;
}

void NVChatCtrl::Notice(const wchar_t* key) { AppendTextFormat(L"%ls", GetLanguageTable().GetText(key).c_str()); }

void NVChatCtrl::ShowChatNotify(const std::wstring& text) {
  element notify = Root().find_first("[id='chat_notify']");
  if (!notify) return;
  // The text may name other users or come from them: it is shown as it stands, never as markup.
  notify.clear();
  notify.append(element::create("p", text.c_str()));
  notify.update();
}

void NVChatCtrl::ShowAlert(const wchar_t* text) {
  element root = Root();
  element alert = root.find_first("[id='box-alert']");
  if (!alert) return;
  const bool shown = text && *text;
  alert.set_style_attribute("display", shown ? L"block" : L"none");
  alert.set_text(shown ? text : L"");
  root.update();
}

void NVChatCtrl::SetMemberValue(int id, const std::wstring& name) {
  targets_[name] = id;
  RebuildTargets();
}

void NVChatCtrl::RemoveMember(int id) {
  for (auto it = targets_.begin(); it != targets_.end(); ++it) {
    if (it->second != id) continue;
    targets_.erase(it);
    break;
  }
  RebuildTargets();
}

void NVChatCtrl::RebuildTargets() {
  if (!target_.is_valid()) return;
  const std::wstring current = target_.get_value().to_string();
  element caption = target_.find_first("caption");
  element popup = target_.find_first("popup[type='select']");
  if (!caption || !popup) return;
  popup.clear();
  bool marked = false;
  for (const auto& entry : targets_) {
    element option = element::create("option", entry.first.c_str());
    option.set_attribute("id", std::to_wstring(entry.second).c_str());
    popup.append(option);
    if (marked || !(current.empty() || entry.first == current)) continue;
    marked = true;
    option.set_attribute("selected", L"");
    caption.set_text(entry.first);
    target_.set_value(json::value(entry.first));
  }
  target_.update();
}

void NVChatCtrl::SetBanTime(int seconds) {
  banCounter_ = seconds;
  if (!m_hWnd) return;
  if (seconds != 0)
    ::SetTimer(m_hWnd, kBanTimer, 1000, nullptr);
  else
    ::KillTimer(m_hWnd, kBanTimer);
}

void NVChatCtrl::OnBanTimer() {
  if (banCounter_-- > 1) return;
  banCounter_ = 0;
  ::KillTimer(m_hWnd, kBanTimer);
}

void NVChatCtrl::SetSwitchAttr(bool shown) {
  switchAttr_ = shown;
  element body = Root().find_first("body");
  if (body) body.set_attribute("switch", shown ? L"true" : L"false");
}

void NVChatCtrl::OnChatSwitch(bool on) {
  chatSwitch_ = on;
  Notice(on ? L"MSG_CHAT_SWITCH_ON" : L"MSG_CHAT_SWITCH_OFF");
  if (switchAttr_) {
    element body = Root().find_first("body");
    if (body) body.set_attribute("switch-value", on ? L"on" : L"off");
  }
  if (owner_) owner_->OnChatSwitch(on);
}

bool NVChatCtrl::SetMessageAttr(const std::wstring& messageId, const char* name, const wchar_t* value) {
  element list = Root().find_first("widget[type='message']");
  if (!list) return false;
  element item = list.find_first("[id='%S']", messageId.c_str());
  if (!item) return false;
  item.set_attribute(name, value);
  return true;
}
