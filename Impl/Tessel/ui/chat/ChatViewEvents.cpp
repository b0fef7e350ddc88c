// What reaches the chat view: the outcomes of invitations and calls, messenger and user-interface
// events, and the forward rule that offers the rest to the conversation control.
#include "Common/LanguageTable.h"
#include "Common/LogHelper.h"
#include "Common/TextUtil.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/ui/chat/ChatView.h"
#include "Tessel/core/Tools.h"

using htmlayout::dom::element;

namespace {

bool IsForwardedEvent(UINT message) { return (message >= 8601 && message <= 8726) || (message >= 7001 && message <= 7302); }

template <class T>
T* As(SmartData::IData* data) {
  return dynamic_cast<T*>(data);
}

// "<key>2" for the user's own action, "<key>" for the peer's.
const wchar_t* OutcomeKey(UINT message, bool own) {
  switch (message) {
    case CChatView::kMsgInviteCancelled: return own ? L"MSG_CHAT_INVITECANCEL2" : L"MSG_CHAT_INVITECANCEL";
    case CChatView::kMsgInviteAccepted: return own ? L"MSG_CHAT_INVITEACCEPT2" : L"MSG_CHAT_INVITEACCEPT";
    case CChatView::kMsgInviteRejected: return own ? L"MSG_CHAT_INVITEREJECT2" : L"MSG_CHAT_INVITEREJECT";
    case CChatView::kMsgInviteTimeout: return L"ERROR_INVITE_TIMEOUT";
    case CChatView::kMsgInviteError: return L"ERROR_INVITE_ERROR";
    case CChatView::kMsgInviteBusy: return own ? L"MSG_CHAT_INVITEBUSY2" : L"MSG_CHAT_INVITEBUSY";
  }
  return nullptr;
}

}  // namespace

BOOL CChatView::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                     DWORD mapId) {
  if (CHTMLViewBase::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (mapId != 0) return FALSE;
  if (OnOutcome(message, wParam, lParam)) {
    result = 0;
    return TRUE;
  }
  if (message == kMsgStoreForLater) {
    OnStoreForLater();
    result = 0;
    return TRUE;
  }
  if (message == WM_HTMLCOMMAND) {
    const auto* record = reinterpret_cast<const HtmlCommandRecord*>(lParam);
    if (!record || !OnCommand(record->id, static_cast<int>(wParam))) return FALSE;
    result = 0;
    return TRUE;
  }
  if (!IsForwardedEvent(message) || wParam == 0) return FALSE;
  auto* data = reinterpret_cast<SmartData::IData*>(wParam);
  int* answer = reinterpret_cast<int*>(lParam);
  BOOL handled = FALSE;
  switch (message) {
    case ChatMessage::kType:
      if (auto* chat = As<ChatMessage>(data)) result = OnMsgrData_ChatMessage(chat, handled);
      break;
    case ScreenCapImage::kType:
      if (auto* image = As<ScreenCapImage>(data)) result = OnMsgrData_ScreenCapImage(image, handled);
      break;
    case UI::PersonInfoChangedT<UI::UiData>::kType:
    case UI::ClientStateChangedT<UI::UiData>::kType:
      if (answer) *answer = 0;
      break;
    case UI::FriendInfoChangedT<UI::UiData>::kType:
      if (auto* changed = As<UI::FriendInfoChangedT<UI::UiData>>(data)) OnUiData_FriendInfoChanged(changed->friend_id);
      break;
    case UI::CloseQueryT<UI::UiData>::kType:
      // Already offered to the call window and by the forward rule: the answer is final.
      result = OnUiData_CloseQuery(data, handled);
      if (answer) *answer = handled ? 1 : 0;
      return handled;
    case UI::ChatStateChangedT<UI::UiData>::kType:
      if (auto* change = As<UI::ChatStateChangedT<UI::UiData>>(data))
        OnUiData_ChatStateChanged(change->new_state, change->old_state);
      break;
    case UI::NotifyMessageT<UI::UiData>::kType:
      if (auto* notice = As<UI::NotifyMessageT<UI::UiData>>(data)) {
        if (notice->user_id == friend_.friend_id) {
          handled = TRUE;
          AppendText(notice->text);
        }
      }
      break;
    case UI::TaskCompleteT<UI::UiData>::kType:
      handled = TRUE;
      result = 0;
      break;
    case MSGR::SendAckT<MSGR::MsgrData>::kType:
    case UI::MsgrTimeoutT<UI::UiData>::kType:
      handled = OnDelivery(data);
      break;
  }
  if (handled) {
    if (answer) *answer = 1;
    return TRUE;
  }
  int flag = 0;
  result = ForwardEvent(data, &flag);
  if (answer) *answer = flag;
  return flag != 0;
}

// The information page and the history page see no events; the control is asked first, then
// the invitation page.
LRESULT CChatView::ForwardEvent(SmartData::IData* data, int* answer) {
  *answer = 0;
  LRESULT result = 0;
  if (chat_.m_hWnd) result = Tessel::Instance()->PerformData(chat_.m_hWnd, data, answer);
  if (*answer || !invite_.m_hWnd) return result;
  return Tessel::Instance()->PerformData(invite_.m_hWnd, data, answer);
}

bool CChatView::OnOutcome(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kMsgCallEnded) {
    std::wstring text = GetLanguageTable().GetText(L"MSG_P2PSTATE_CLOSED");
    if (wParam == 1 || wParam == 2) {
      ReplaceAll(text, L"%NAME%", GetLanguageTable().GetText(wParam == 1 ? L"NAME_VOIP" : L"NAME_VIDEO"));
    }
    ReplaceAll(text, L"%TIME%", CTools::FormatDuration(static_cast<DWORD>(lParam)));
    AppendText(text);
    return true;
  }
  const wchar_t* key = OutcomeKey(message, wParam == 1);
  if (!key) return false;
  AppendText(GetLanguageTable().GetText(key));
  return true;
}

void CChatView::OnUiData_ChatStateChanged(int newState, int oldState) {
  if (newState == oldState) return;
  state_ = newState;
  element root = GetRootElement();
  element panel = root ? root.find_first("div[name='panel_right']") : element();
  if (!panel) return;
  HWND frame = GetFrameWnd();
  RECT client{0, 0, 0, 0};
  if (frame) ::GetClientRect(frame, &client);
  const int width = client.right - client.left, height = client.bottom - client.top;
  int w = width;
  const bool open = newState == kInvite || newState == kHistory || newState == kInfo;
  const wchar_t* view = newState == kInvite ? L"invite" : newState == kHistory ? L"history" : newState == kInfo ? L"info" : L"chat";
  if (element body = root.find_first("body")) {
    body.set_attribute("view", view);
    body.update();
  }
  const bool wasOpen = SameTextNoCase(panel.attribute("state"), L"open");
  if (open && !wasOpen) {
    panel.set_attribute("state", L"open");
    w += kPanelWidth;
  } else if (!open && wasOpen) {
    panel.set_attribute("state", L"close");
    w -= kPanelWidth;
  }
  panel.update();
  if (w != width && frame)
    ::SendMessageW(frame, htmlayout::WM_FRAME_CENTER, static_cast<WPARAM>(MAKELONG(w, height)), 0);
  DebugPrintf(L"[user:%d] chatstate change: %d -> %d\r\n", friend_.friend_id, oldState, newState);
}

void CChatView::OnUiData_FriendInfoChanged(int friendId) {
  if (friendId > 0 && friendId != friend_.friend_id) return;
  DB::tFriend row;
  row.friend_id = friend_.friend_id;
  if (CommonMgr::Instance()->funcDB_FindFriend(row, 0)) {
    friend_ = row;
    if (!friend_.online && state_ == kInvite) SetChatState(kChat);
  } else if (HWND frame = GetFrameWnd()) {
    Tessel::Instance()->CloseFrame(frame);
  }
  RefreshFriendInfo();
}

LRESULT CChatView::OnUiData_CloseQuery(SmartData::IData* query, BOOL& handled) {
  Tessel* core = Tessel::Instance();
  if (HWND call = core->QueryFrame(2003, friend_.friend_id, 0, nullptr)) {
    int agreed = 0;
    core->PerformData(call, query, &agreed);
    if (agreed) {
      core->CloseFrame(call);
      handled = TRUE;
      return 0;
    }
  }
  int flag = 0;
  const LRESULT result = ForwardEvent(query, &flag);
  // The invitation page keeps the window only while an invitation runs; without the page the
  // window may close.
  handled = flag != 0 || (!invite_.m_hWnd && state_ != kInvite);
  return result;
}
