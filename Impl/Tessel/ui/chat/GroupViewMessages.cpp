// The road of group messages through the group window: what the user sends goes to the group at
// the messenger server and, for members who are away, to the directory; what members send is
// shown and stored by the conversation control. And the other events the window sees.
#include "Common/OleDate.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/managers/DirectoryQueue.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/ui/chat/GroupView.h"

namespace {

bool IsOffered(UINT message) { return (message >= 8601 && message <= 8726) || (message >= 7001 && message <= 7302); }

template <class T>
T* As(SmartData::IData* data) {
  return dynamic_cast<T*>(data);
}

}  // namespace

BOOL CGroupView::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                      DWORD mapId) {
  if (CHTMLViewBase::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (mapId != 0) return FALSE;
  if (message == WM_HTMLCOMMAND) {
    const auto* record = reinterpret_cast<const HtmlCommandRecord*>(lParam);
    if (!record || !OnCommand(record->id, static_cast<int>(wParam))) return FALSE;
    result = 0;
    return TRUE;
  }
  if (!IsOffered(message) || wParam == 0) return FALSE;
  auto* data = reinterpret_cast<SmartData::IData*>(wParam);
  int* answer = reinterpret_cast<int*>(lParam);
  result = 0;
  if (OnEvent(message, data, result)) {
    if (answer) *answer = 1;
    return TRUE;
  }
  // The rest is the conversation control's: its uploads report to it through the frame too.
  int flag = 0;
  if (chat_.m_hWnd) result = Tessel::Instance()->PerformData(chat_.m_hWnd, data, &flag);
  if (answer) *answer = flag;
  return flag != 0;
}

bool CGroupView::OnEvent(UINT message, SmartData::IData* data, LRESULT&) {
  switch (message) {
    case GroupMessage::kType:
      if (auto* received = As<GroupMessage>(data); received && received->group == group_.group_id) {
        OnMsgrData_GroupMessage(*received);
        return true;
      }
      return false;
    case UI::GroupInfoChangedT<UI::UiData>::kType:
      if (auto* changed = As<UI::GroupInfoChangedT<UI::UiData>>(data); changed && changed->group_id == group_.group_id) {
        OnGroupChanged();
        return true;
      }
      return false;
    case UI::FriendInfoChangedT<UI::UiData>::kType:
      // A member's presence or name; every window sees the change.
      if (auto* changed = As<UI::FriendInfoChangedT<UI::UiData>>(data); changed && members_.count(changed->friend_id)) {
        Load();
        ShowMembers();
      }
      return false;
    case UI::CloseQueryT<UI::UiData>::kType:
    case UI::TaskCompleteT<UI::UiData>::kType:
      return true;
  }
  return false;
}

// One datagram for the group: the messenger server hands it to the members who are online. The
// directory keeps it for the others, asked on the directory queue's thread, so a slow directory
// holds up no typing.
void CGroupView::OnSendMessage(int, const wchar_t* messageXml) {
  if (!messageXml || !*messageXml) return;
  Tessel* core = Tessel::Instance();
  GroupMessage message;
  message.sender = core->GetUserId();
  message.group = group_.group_id;
  message.body = messageXml;
  message.sent = NowAsOleDate();
  core->SendToServer(group_.group_id, &message);
  const int group = group_.group_id;
  const std::wstring body = messageXml;
  DirectoryQueue::Post([group, body] { MsgrMgr::Instance()->StoreGroupMessage(group, body.c_str()); });
}

// Who wrote is the header's sender as the server relayed it, and only the group's members speak
// in it; the user's own messages (written on another client, or fetched) show as the user's.
void CGroupView::OnMsgrData_GroupMessage(const GroupMessage& message) {
  const int sender = MSGR::HeaderOf(message).sender;
  const auto member = members_.find(sender);
  if (member == members_.end()) return;
  Tessel* core = Tessel::Instance();
  const bool own = sender == core->GetUserId();
  const std::wstring name = own ? core->GetFullname() : MemberName(member->second);
  const std::wstring avatar = own ? NVChatCtrl::OwnAvatarPath() : member->second.avatar;
  chat_.AppendMessage(sender, name, avatar, group_.group_id, group_.group_name, message.body,
                      CTools::VariantTimeToTime(message.sent));
  if (own) return;
  CTools::PlaySoundEx(4);
  if (HWND frame = ::GetParent(m_hWnd)) ::PostMessageW(frame, htmlayout::WM_FRAME_FLASH, 0, 0);
}
