#include "Tessel/ui/chat/ChatView.h"

#include <boost/make_shared.hpp>

#include <cstdarg>
#include <cwchar>

#include "Common/LanguageTable.h"
#include "Common/Paths.h"
#include "Common/TextUtil.h"
#include "Platform/htmlayout/Dom.h"
#include "Common/LogHelper.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/ui/framework/HTMLHelper.h"

using htmlayout::dom::element;

CChatView::CChatView() : chat_(NVChatCtrl::kChat, this), info_(*this), invite_(*this) {}

CChatView::~CChatView() {
  if (IsWindow()) DestroyWindow();
}

BOOL CChatView::Init(int friendId, int scopeId, const wchar_t*) {
  friend_ = DB::tFriend();
  friend_.friend_id = friendId;
  return CommonMgr::Instance()->funcDB_FindFriend(friend_, scopeId);
}

LRESULT CChatView::SendData(SmartData::IData* data) { return Tessel::Instance()->PerformDataTo(m_hWnd, data); }

void CChatView::PostData(const boost::shared_ptr<SmartData::IData>& data) { Tessel::Instance()->PostData(m_hWnd, data); }

HWND CChatView::GetFrameWnd() { return m_hWnd ? ::GetParent(m_hWnd) : nullptr; }

void CChatView::SetChatState(int state) {
  if (state == state_) return;
  auto change = boost::make_shared<UI::ChatStateChangedT<UI::UiData>>();
  change->new_state = state;
  change->old_state = state_;
  PostData(change);
}

void CChatView::AddLogLine(const wchar_t* format, ...) {
  wchar_t text[1024] = {};
  va_list args;
  va_start(args, format);
  if (std::vswprintf(text, 1024, format, args) < 0) text[1023] = L'\0';
  va_end(args);
  chat_.ShowChatNotify(L">> " + std::wstring(text));
}

std::wstring CChatView::GetCaption() const {
  auto& self = const_cast<CChatView&>(*this);
  std::wstring caption = GetLanguageTable().GetText(L"CAPTION_CHAT");
  ReplaceAll(caption, L"%STATENAME%", self.GetStateName());
  ReplaceAll(caption, L"%FRIENDNAME%", self.GetShowName());
  return caption;
}

LRESULT CChatView::OnCreatePage() {
  if (friend_.friend_id > 0) {
    MsgrMgr* msgr = MsgrMgr::Instance();
    msgr->LoadAvatar(friend_.friend_id, 0);
    if (friend_.msg_cnt > 0) {
      CommonMgr::Instance()->funcDB_UpdateMessage(friend_.friend_id, 3);
      msgr->StartGetMessages2(3, friend_.friend_id, Tessel::Instance()->GetUserId(), 0, 10, m_hWnd);
    }
    // The header is filled here too: a core without registered frames offers the change to none.
    RefreshFriendInfo();
    UI::FriendInfoChangedT<UI::UiData> changed;
    changed.friend_id = friend_.friend_id;
    Tessel::Instance()->PerformDataToSelf(&changed);
  }
  DebugPrintf(L"OnCreatePage %p\n", static_cast<void*>(m_hWnd));
  return 0;
}

LRESULT CChatView::OnDestoryPage() {
  UI::FriendInfoChangedT<UI::UiData> changed;
  changed.friend_id = friend_.friend_id;
  Tessel::Instance()->PerformDataToSelf(&changed);
  DebugPrintf(L"OnDestoryPage\n");
  return 0;
}

LRESULT CChatView::OnCreateControl(LPNMHL_CREATE_CONTROL request) {
  const std::wstring id = element(request->helement).attribute("id");
  RECT none{0, 0, 0, 0};
  if (id == L"CTRL_INFO") {
    request->outControlHwnd = info_.Create(request->inHwndParent, none, nullptr, kViewStyle, 0);
    return 0;
  }
  if (id == L"CTRL_INVITE") {
    request->outControlHwnd = invite_.Create(request->inHwndParent, none, nullptr, kViewStyle, 0);
    return 0;
  }
  if (id == L"CTRL_CHAT")
    chat_.CreateInWidget(request, kControlId, friend_.friend_id, friend_.friend_id, friend_.fullname);
  return 0;
}

LRESULT CChatView::OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) {
  HWND window = notice->inoutControlHwnd;
  if (!window) return 0;
  if (window == chat_.m_hWnd) {
    notice->inoutControlHwnd = nullptr;
    chat_.DestroyWindow();
  } else if (window == info_.m_hWnd) {
    notice->inoutControlHwnd = nullptr;
    info_.DestroyWindow();
  } else if (window == invite_.m_hWnd) {
    notice->inoutControlHwnd = nullptr;
    invite_.DestroyWindow();
  }
  return 0;
}

LRESULT CChatView::OnDocumentComplete() {
  ClearNoDragElements();
  for (const char* id : {"BTN_MINIMIZE", "BTN_MAXIMIZE", "BTN_CLOSE", "BTN_CLOSE2", "CTRL_AVATAR", "CMD_PRIVATE",
                         "CMD_AVCONFIG", "CMD_ADDFRD", "CMD_FILE", "CMD_VOIP", "CMD_VIDEO", "CTRL_CHAT", "BTN_SEND"})
    AddNoDragElement(id);
  return 0;
}

BOOL CChatView::PreTranslateMessage(MSG* msg) {
  HWND focus = ::GetFocus();
  if (!focus) return FALSE;
  const auto inside = [focus](HWND window) { return window && (focus == window || ::IsChild(window, focus)); };
  if (inside(chat_.m_hWnd)) return chat_.PreTranslateMessage(msg);
  if (inside(info_.m_hWnd)) return info_.PreTranslateMessage(msg);
  return FALSE;
}

void CChatView::RefreshFriendInfo() {
  element root = GetRootElement();
  if (!root) return;
  const std::wstring name = GetShowName();
  if (element full = root.find_first("[id='TEXT_FULLNAME']")) full.set_text(GetStateName() + L"|" + name);
  element personal = root.find_first("[id='TEXT_PERSONMSG']");
  if (personal && !friend_.personmsg.empty()) personal.set_text(friend_.personmsg);
  if (element add = root.find_first("[id='CMD_ADDFRD']"))
    add.set_style_attribute("display", friend_.symbol != 0 ? L"block" : L"none");
  SetBodyAttribute("online", friend_.online ? L"true" : L"false");
  UpdateAvatar();
  root.update(true);
  const std::wstring caption = GetCaption();
  if (HWND frame = GetFrameWnd()) ::SendMessageW(frame, htmlayout::WM_FRAME_CAPTION, reinterpret_cast<WPARAM>(caption.c_str()), 0);
}

// The path is quoted, so a quote or a parenthesis in it cannot end the value.
void CChatView::UpdateAvatar() {
  element avatar = GetRootElement().find_first("[id='CTRL_AVATAR']");
  if (!avatar) return;
  std::wstring url = L"user_logo.png";
  if (!friend_.avatar.empty() && GetFileLength(friend_.avatar.c_str()) > 0) url = L"file://" + friend_.avatar;
  avatar.set_style_attribute("background-image", htmlayout::CssUrl(url).c_str());
  avatar.update();
}

void CChatView::AppendText(const std::wstring& text) { chat_.AppendTextFormat(L"%ls", text.c_str()); }
