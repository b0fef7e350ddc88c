#include "Tessel/ui/meeting/MeetPage_Chat.h"

#include "Common/LanguageTable.h"
#include "Common/TextUtil.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/net/meet/MeetMessages.h"
#include "Tessel/ui/meeting/MeetRoles.h"

namespace {

typedef MEET::MeetMessageT<MEET::MeetData> MeetMessage;
typedef MEET::BanTimeT<MEET::MeetData> BanTime;
typedef MEET::SwitchOnT<MEET::MeetData> SwitchOn;
typedef MEET::MeetNotificationT<MEET::MeetData> MeetNotification;
typedef UI::MeetChangedT<UI::UiData> MeetChanged;

std::wstring Text(const wchar_t* key) { return GetLanguageTable().GetText(key); }

template <class Record>
const Record* As(SmartData::IData* event) {
  return dynamic_cast<const Record*>(event);
}

}  // namespace

CMeetPage_Chat::CMeetPage_Chat(MEET::CMeetClient& client)
    : CMeetPage(client), chat_(NVChatCtrl::kMeeting, this) {
  Register();
}

CMeetPage_Chat::~CMeetPage_Chat() { Unregister(); }

BOOL CMeetPage_Chat::PreTranslateMessage(MSG* message) {
  HWND focus = ::GetFocus();
  if (!chat_.m_hWnd || !focus || (focus != chat_.m_hWnd && !::IsChild(chat_.m_hWnd, focus))) return FALSE;
  return chat_.PreTranslateMessage(message);
}

LRESULT CMeetPage_Chat::OnCreateControl(LPNMHL_CREATE_CONTROL request) {
  if (htmlayout::dom::element(request->helement).attribute("id") != L"CTRL_CHAT") return 0;
  request->outControlHwnd = chat_.Create(request->inHwndParent, RECT{0, 0, 0, 0}, nullptr, kViewStyle, 0,
                                         reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kChatControlId)));
  FillTargets();
  ShowSwitch();
  return 0;
}

LRESULT CMeetPage_Chat::OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) {
  if (!chat_.m_hWnd || notice->inoutControlHwnd != chat_.m_hWnd) return 0;
  chat_.DestroyWindow();
  notice->inoutControlHwnd = nullptr;
  return 0;
}

bool CMeetPage_Chat::IsChairman() const {
  const int self = MEET::SelfUserId();
  return self != 0 && static_cast<uint32_t>(self) == client_.GetConnectInfo().chairmanId;
}

// Staff and the chairman see the switch.
void CMeetPage_Chat::ShowSwitch() { chat_.SetSwitchAttr(MeetRoles::IsStaff(OwnRole()) || IsChairman()); }

// Everybody (0), then each other member of the roster by the name the class sees.
void CMeetPage_Chat::FillTargets() {
  const int self = MEET::SelfUserId();
  for (const auto& target : std::map<std::wstring, int, Utf16Less>(chat_.Targets())) {
    if (target.second != 0) chat_.RemoveMember(target.second);
  }
  chat_.SetMemberValue(0, Text(L"MEET_CHAT_ALL"));
  for (int id : client_.Members().Ids()) {
    const MEET::ConfMemberPtr member = client_.Members().Find(id);
    if (!member || id == self) continue;
    chat_.SetMemberValue(id, member->displayName.empty() ? member->name : member->displayName);
  }
}

BOOL CMeetPage_Chat::OnMeetEvent(UINT type, SmartData::IData* event, int* handled, LRESULT& result) {
  const int self = MEET::SelfUserId();
  bool consumed = false;
  if (const auto* message = type == MeetMessage::kType ? As<MeetMessage>(event) : nullptr) {
    ShowMessage(*message);
    consumed = true;
  } else if (const auto* ban = type == BanTime::kType ? As<BanTime>(event) : nullptr) {
    // Obeyed as it comes (the window takes bans only from staff or the chairman) and kept on the
    // own entry; never sent on again.
    if (ban->user_id == self) {
      chat_.SetBanTime(ban->seconds);
      if (const MEET::ConfMemberPtr own = client_.Members().Find(self)) own->banTime = ban->seconds;
    }
    consumed = true;
  } else if (const auto* change = type == SwitchOn::kType ? As<SwitchOn>(event) : nullptr) {
    if (change->feature != L"CHAT") return FALSE;
    if (static_cast<uint32_t>(MEET::HeaderSender(*change)) == client_.GetConnectInfo().chairmanId) {
      chat_.OnChatSwitch(change->on);
    }
    consumed = true;
  } else if (const auto* notice = type == MeetNotification::kType ? As<MeetNotification>(event) : nullptr) {
    const MEET::ConfMemberPtr sender = client_.Members().Find(MEET::HeaderSender(*notice));
    if (sender && MeetRoles::IsStaff(sender->role)) ShowNotice(notice->text);
  } else if (const auto* changed = type == MeetChanged::kType ? As<MeetChanged>(event) : nullptr) {
    if (changed->chairman) ShowSwitch();
    if (changed->member_count) FillTargets();
  }
  if (!consumed) return FALSE;
  if (handled) *handled = 1;
  result = 0;
  return TRUE;
}

// Who sent a line is the header's sender; a sender the roster does not know is not shown, and a
// line to one member only to that member.
void CMeetPage_Chat::ShowMessage(const MeetMessage& message) {
  const MEET::ConfMemberPtr sender = client_.Members().Find(MEET::HeaderSender(message));
  if (!sender) return;
  const std::wstring name = sender->displayName.empty() ? sender->name : sender->displayName;
  const __time64_t time = CTools::VariantTimeToTime(message.sent);
  if (message.receiver == 0) {
    chat_.AppendMessage(sender->userId, name, std::wstring(), 0, std::wstring(), message.text, time);
    return;
  }
  const int self = MEET::SelfUserId();
  if (self == 0 || message.receiver != self) return;
  chat_.AppendMessage(sender->userId, name, std::wstring(), self, MEET::OwnProfile().displayName, message.text, time);
}

void CMeetPage_Chat::OnSendMessage(int targetId, const wchar_t* messageXml) {
  if (!messageXml || !*messageXml) return;
  const int self = MEET::SelfUserId();
  MeetMessage message;
  message.sender = self;
  message.receiver = targetId;
  message.text = messageXml;
  message.sent = 0;
  FillMeetHeader(self, targetId, static_cast<int>(client_.GetConnectInfo().meetId), &message);
  client_.SendData(&message);
}

// Only the chairman of a class turns chatting on or off, and only when it changes: the switch the
// control applies from the chairman's own record or a late joiner's state goes out no further.
void CMeetPage_Chat::OnChatSwitch(bool on) {
  const MeetConnectInfo& info = client_.GetConnectInfo();
  if (info.meetKind == static_cast<uint32_t>(MeetRoles::kPrivate) || !IsChairman()) return;
  if ((info.chatOn != 0) == on) return;
  client_.SendChatSwitch(0, on);
}

void CMeetPage_Chat::ChatSwitch(bool on) {
  client_.SetChatSwitch(on);
  chat_.OnChatSwitch(on);
}

void CMeetPage_Chat::ShowNotice(const std::wstring& text) {
  std::wstring shown = Text(L"MSG_MEET_NOTIFICATION");
  ReplaceAll(shown, L"%CONTENT%", text);
  chat_.ShowAlert(shown.c_str());
}
