#include "Tessel/ui/chat/ChatPageInvite.h"

#include <boost/make_shared.hpp>

#include <algorithm>

#include "Common/LanguageTable.h"
#include "Common/LogHelper.h"
#include "Common/Paths.h"
#include "Common/TextUtil.h"
#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"
#include "Tessel/core/FrameKinds.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/managers/DirectoryQueue.h"
#include "Tessel/managers/MeetMgr.h"
#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/ui/chat/InviteEvents.h"
#include "Tessel/ui/chat/P2PView.h"
#include "Tessel/ui/framework/HTMLHelper.h"

using htmlayout::dom::element;

namespace {

// The chat view's private messages about the outcome.
enum : UINT {
  kMsgCancelled = 4125,
  kMsgAccepted = 4126,
  kMsgRejected = 4127,
  kMsgTimeout = 4128,
  kMsgNetError = 4129,
  kMsgBusy = 4130,
};

const UINT kFrameFlash = 4015, kFrameToFront = 4016;

bool IsMeeting(int type) { return type == CChatPage_Invite::kMeeting || type == CChatPage_Invite::kWhiteboard; }
bool IsCall(int type) { return type == CChatPage_Invite::kVoice || type == CChatPage_Invite::kVideo; }

// Who sent a datagram is its header's sender as the server relayed it, never the id its body
// names.
int SenderOf(const MSGR::MsgrData& record) { return MSGR::HeaderOf(record).sender; }

std::wstring Text(const wchar_t* key) { return GetLanguageTable().GetText(key); }

template <class T>
T* As(SmartData::IData* data) {
  return dynamic_cast<T*>(data);
}

}  // namespace

CChatPage_Invite::~CChatPage_Invite() {
  if (IsWindow()) DestroyWindow();
}

BOOL CChatPage_Invite::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                            DWORD mapId) {
  if (mapId == 0 && message == WM_TIMER && wParam == kTimerId) {
    OnTimer();
    result = 0;
    return TRUE;
  }
  if (CHTMLViewBase::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (mapId != 0) return FALSE;
  if (message == WM_HTMLCOMMAND) {
    const auto* record = reinterpret_cast<const HtmlCommandRecord*>(lParam);
    if (!record || !OnCommand(record->id, wParam)) return FALSE;
    result = 0;
    return TRUE;
  }
  if (message < 7001 || message > 8726 || wParam == 0) return FALSE;
  const bool handled = OnEvent(message, reinterpret_cast<SmartData::IData*>(wParam));
  if (int* answer = reinterpret_cast<int*>(lParam)) *answer = handled ? 1 : 0;
  result = 0;
  return handled;
}

bool CChatPage_Invite::OnEvent(UINT message, SmartData::IData* data) {
  switch (message) {
    case InviteReq::kType:
      if (auto* request = As<InviteReq>(data)) return OnMsgrData_InviteReq(*request);
      return false;
    case InviteAck::kType:
      if (auto* answer = As<InviteAck>(data)) return OnMsgrData_InviteAck(*answer);
      return false;
    case InviteCancel::kType:
      if (auto* cancel = As<InviteCancel>(data)) return OnMsgrData_InviteCancel(*cancel);
      return false;
    case UI::MsgrNetErrorT<UI::UiData>::kType:
      if (auto* error = As<UI::MsgrNetErrorT<UI::UiData>>(data)) OnUiData_MsgrNetError(error->error);
      return true;
    case UI::MsgrTimeoutT<UI::UiData>::kType:
      if (auto* timeout = As<UI::MsgrTimeoutT<UI::UiData>>(data)) return OnUiData_MsgrTimeout(timeout->task);
      return false;
    case UI::FriendInfoChangedT<UI::UiData>::kType:
      if (auto* changed = As<UI::FriendInfoChangedT<UI::UiData>>(data)) OnUiData_FriendInfoChanged(changed->friend_id);
      return false;
    case UI::CloseQueryT<UI::UiData>::kType:
      return OnUiData_CloseQuery();
    case UI::ClientStateChangedT<UI::UiData>::kType:
      // Logging off still has the transport; once offline nothing can be sent any more.
      if (auto* changed = As<UI::ClientStateChangedT<UI::UiData>>(data); changed && changed->state == Tessel::kLoggingOff)
        CancelUnderWay();
      return false;
    case UI::MeetingCheckedT<UI::UiData>::kType:
      if (auto* checked = As<UI::MeetingCheckedT<UI::UiData>>(data))
        OnMeetingChecked(checked->meet_id, checked->found != 0, checked->kind, checked->name, checked->creator);
      return true;
    case UI::CmdInviteT<UI::UiData>::kType:
      if (auto* command = As<UI::CmdInviteT<UI::UiData>>(data)) OnUiData_CmdInvite(command->id, command->type, command->svrid);
      return true;
  }
  return false;
}

bool CChatPage_Invite::OnCommand(const std::wstring& id, WPARAM kind) {
  if (kind != HTMLCMD_BUTTON_CLICK) return false;
  if (id == L"BTN_ACCEPT") {
    AcceptInvite();
  } else if (id == L"BTN_REJECT") {
    OnBtnReject();
  } else if (id == L"BTN_CANCEL") {
    OnBtnCancel();
  } else {
    return false;
  }
  return true;
}

int CChatPage_Invite::OnButtonClick(HELEMENT target) {
  if (SameTextNoCase(element(target).attribute("name"), L"_close")) OnBtnCancel();
  return CHTMLView<CChatPage_Invite>::OnButtonClick(target);
}

LRESULT CChatPage_Invite::OnDocumentComplete() {
  UpdatePanel();
  return 0;
}

LRESULT CChatPage_Invite::OnDestoryPage() {
  CancelUnderWay();
  return CHTMLView<CChatPage_Invite>::OnDestoryPage();
}

void CChatPage_Invite::OnUiData_CmdInvite(int id, int type, int server) {
  if (record_.state != kIdle || record_.id > 0) return Notify(L"ERROR_INVITEEXIST");
  const int peer = client_.GetFriend().friend_id;
  CLogHelper::Log(8, L"CChatPage_Invite::OnUiData_CmdInvite", L"dstid=%d, type=%d id=%d svrid=%d", peer, type, id,
                  server);
  if (id > 0) {
    record_ = Record{peer, type, id, server, 1, kIdle, GetTickCount()};
    InviteReq request;
    request.sender = Tessel::Instance()->GetUserId();
    request.type = type;
    request.id = id;
    request.svrid = server;
    if (Send(request)) {
      SetState(kSent);
      CTools::PlaySoundEx(8);
      return;
    }
    // A request that never left names no invitation: keeping it would refuse every later one.
    record_ = Record();
    sent_.clear();
  }
  CLogHelper::Log(8, L"CChatPage_Invite::OnUiData_CmdInvite", L"Failed(dstid=%d, type=%d id=%d svrid=%d)", peer, type,
                  id, server);
  Notify(L"TEXT_INVITE_ERROR");
}

bool CChatPage_Invite::OnMsgrData_InviteReq(const InviteReq& request) {
  // Another user's request is not this window's business, busy or not.
  if (SenderOf(request) != client_.GetFriend().friend_id) return false;
  if (record_.state != kIdle || record_.id > 0) {
    Notify(L"ERROR_INVITEEXIST");
    return false;
  }
  Tessel* core = Tessel::Instance();
  if (IsMeeting(request.type) || IsCall(request.type)) {
    const int busyKind = IsMeeting(request.type) ? FrameKind::kMeeting : CChat_P2PView::kFrameKind;
    if (core->QueryFrame(busyKind, 0, 0, nullptr)) {
      SendInviteAck(request.id, 2);
      return true;
    }
    CTools::PlaySoundEx(IsMeeting(request.type) ? 16 : 32);
  } else {
    SendInviteAck(request.id, 0);
    return true;
  }
  std::wstring notice = Text(L"MSG_CHAT_INVITERECVED");
  ReplaceAll(notice, L"%USERNAME%", client_.GetShowName());
  ReplaceAll(notice, L"%DEVICE%", client_.GetDeviceName());
  MsgrMgr::Instance()->ShowNotify(notice, 3);
  record_ = Record{SenderOf(request), request.type, request.id, request.svrid, 2, kIdle, GetTickCount()};
  meeting_ = Meeting();
  SetState(kReceived);
  if (IsMeeting(request.type)) CheckMeeting(request.id);
  if (HWND frame = client_.GetFrameWnd(); frame && ::IsWindow(frame)) {
    ::SendMessageW(frame, kFrameFlash, 0, 0);
    ::SendMessageW(frame, kFrameToFront, 0, 0);
  }
  return true;
}

bool CChatPage_Invite::OnMsgrData_InviteAck(const InviteAck& answer) {
  if (record_.state != kSent || SenderOf(answer) != client_.GetFriend().friend_id || answer.id != record_.id) return false;
  if (answer.answer == 1) {
    Post(kMsgAccepted, 0);
    Notify(L"MSG_CHAT_INVITEACCEPT");
    const Record taken = record_;
    End(kAccepted);
    Start(taken.id, taken.type, taken.direction, taken.server);
  } else if (answer.answer == 2) {
    Post(kMsgBusy, 0);
    Notify(L"MSG_CHAT_INVITEBUSY");
    End(kBusy);
  } else {
    End(kAnswered);
    Notify(L"MSG_CHAT_INVITEREJECT");
    Post(kMsgRejected, 0);
  }
  return true;
}

bool CChatPage_Invite::OnMsgrData_InviteCancel(const InviteCancel& cancel) {
  if (record_.state != kReceived || SenderOf(cancel) != client_.GetFriend().friend_id || cancel.id != record_.id)
    return false;
  Notify(L"MSG_CHAT_INVITECANCEL");
  End(kCancelled);
  Post(kMsgCancelled, 0);
  if (HWND frame = client_.GetFrameWnd(); frame && ::IsWindow(frame)) {
    ::SendMessageW(frame, kFrameFlash, 0, 0);
    ::SendMessageW(frame, kFrameToFront, 0, 0);
  }
  return true;
}

void CChatPage_Invite::CheckMeeting(int meetingId) {
  HWND page = m_hWnd;
  DirectoryQueue::Post([page, meetingId] {
    MeetMgr::Made made;
    auto checked = boost::make_shared<UI::MeetingCheckedT<UI::UiData>>();
    checked->meet_id = meetingId;
    checked->found = MeetMgr::funcRoot_GetMeetingMade(meetingId, made) ? 1 : 0;
    checked->kind = made.kind;
    checked->name = made.name;
    checked->creator = made.creator;
    Tessel::Instance()->PostData(page, checked);
  });
}

// A meeting the directory does not hold, or one neither of the two made, is a third party's: the
// invitation is declined and the user told, and nobody joins it.
void CChatPage_Invite::OnMeetingChecked(int meetingId, bool found, int kind, const std::wstring& name,
                                        const std::wstring& creator) {
  // The first answer about the invitation's meeting decides.
  if (record_.state != kReceived || record_.id != meetingId || !IsMeeting(record_.type) || meeting_.checked) return;
  if (!found || kind != kPrivateMeeting || !IsOneOfUs(creator)) {
    CLogHelper::Log(1, L"CChatPage_Invite::OnMeetingChecked()", L"Meeting %d (kind %d, made by %ls) refused", meetingId,
                    kind, creator.c_str());
    Notify(L"ERROR_INVITE_BADMEETING");
    SendInviteAck(record_.id, 0);
    return;
  }
  meeting_ = Meeting{true, name, creator};
  UpdatePanel();
}

// The directory names the maker by user id or by account, in any case.
bool CChatPage_Invite::IsOneOfUs(const std::wstring& creator) {
  if (creator.empty()) return false;
  const std::wstring made = LowerText(creator);
  const DB::tFriend& peer = client_.GetFriend();
  Tessel* core = Tessel::Instance();
  return made == std::to_wstring(peer.friend_id) || (!peer.email.empty() && made == LowerText(peer.email)) ||
         made == std::to_wstring(core->GetUserId()) || made == LowerText(core->GetAccount());
}

bool CChatPage_Invite::OnUiData_MsgrTimeout(int sequence) {
  if (sequence == 0 || std::find(sent_.begin(), sent_.end(), sequence) == sent_.end()) return false;
  Post(kMsgTimeout, 0);
  End(kFailed);
  return true;
}

void CChatPage_Invite::OnUiData_MsgrNetError(int error) {
  Post(kMsgNetError, static_cast<WPARAM>(error));
  End(kFailed);
}

void CChatPage_Invite::OnUiData_FriendInfoChanged(int friendId) {
  if (record_.id <= 0 || friendId != record_.peer || client_.GetFriend().friend_id != friendId) return;
  if (client_.GetFriend().online) return;
  End(kCancelled);
}

// The question comes whatever panel shows: an invitation under way is withdrawn, not left to
// run out at the peer.
bool CChatPage_Invite::OnUiData_CloseQuery() {
  if (!IsUnderWay()) return true;
  if (CTools::MsgBox(m_hWnd, Text(L"MSGBOX_CHAT_CANCELINVITE").c_str(), nullptr, MB_OKCANCEL) != IDOK) return false;
  CancelInvite(record_.id);
  return true;
}

void CChatPage_Invite::CancelUnderWay() {
  if (record_.state == kSent) CancelInvite(record_.id);
  else if (record_.state == kReceived) SendInviteAck(record_.id, 0);
}

void CChatPage_Invite::OnTimer() {
  if (record_.state != kSent && record_.state != kReceived) return;
  const DWORD now = GetTickCount();
  if (now - record_.start <= kTimeout) return;
  if (record_.state == kSent) CancelInvite(record_.id);
  else SendInviteAck(record_.id, 0);
  // A send that failed is tried again after another period.
  record_.start = now;
  Post(kMsgTimeout, 0);
}

void CChatPage_Invite::AcceptInvite() {
  // A whiteboard's meeting is joined only once the directory said whose it is.
  if (record_.state != kReceived || (IsMeeting(record_.type) && !meeting_.checked)) return;
  InviteAck answer;
  answer.sender = Tessel::Instance()->GetUserId();
  answer.id = record_.id;
  answer.answer = 1;
  if (Send(answer)) {
    const Record taken = record_;
    End(kAccepted);
    Start(taken.id, taken.type, taken.direction, taken.server);
  }
  Post(kMsgAccepted, 1);
}

void CChatPage_Invite::OnBtnReject() {
  if (CTools::MsgBox(m_hWnd, Text(L"MSGBOX_CHAT_REJECTINVITE").c_str(), nullptr, MB_OKCANCEL) != IDOK) return;
  SendInviteAck(record_.id, 0);
}

void CChatPage_Invite::OnBtnCancel() {
  if (CTools::MsgBox(m_hWnd, Text(L"MSGBOX_CHAT_CANCELINVITE").c_str(), nullptr, MB_OKCANCEL) != IDOK) return;
  CancelInvite(record_.id);
}

void CChatPage_Invite::SendInviteAck(int id, int result) {
  InviteAck answer;
  answer.sender = Tessel::Instance()->GetUserId();
  answer.id = id;
  answer.answer = static_cast<uint8_t>(result);
  if (Send(answer)) End(kAnswered);
  Post(result == 2 ? kMsgBusy : kMsgRejected, 1);
}

void CChatPage_Invite::CancelInvite(int id) {
  InviteCancel cancel;
  cancel.sender = Tessel::Instance()->GetUserId();
  cancel.id = id;
  if (Send(cancel)) End(kCancelled);
  Post(kMsgCancelled, 1);
}

void CChatPage_Invite::Start(int id, int type, int direction, int server) {
  if (IsMeeting(type)) MeetMgr::Instance()->JoinMeeting(id);
  else if (IsCall(type)) OpenP2PView(id, direction, type, server);
}

void CChatPage_Invite::OpenP2PView(int id, int direction, int type, int server) {
  Tessel* core = Tessel::Instance();
  const int peer = client_.GetFriend().friend_id;
  HWND chat = core->QueryFrame(FrameKind::kChat, peer, 0, nullptr);
  if (!chat) return;
  HWND call = CP2PFrame::OpenFrame(chat, peer, 0, nullptr, SW_SHOW);
  if (!call) return;
  ::PostMessageW(call, kFrameToFront, 0, 0);
  auto connect = boost::make_shared<UI::CmdP2PConnectT<UI::UiData>>();
  connect->id = id;
  connect->type = type;
  connect->direction = direction;
  connect->svrid = server;
  core->PostData(call, connect);
}

void CChatPage_Invite::SetState(int state) {
  if (record_.state != state) {
    record_.state = state;
    client_.SetChatState(MSGR::IChatClient::kInvite);
    if (m_hWnd) ::SetTimer(m_hWnd, kTimerId, 1000, nullptr);
  }
  UpdatePanel();
}

void CChatPage_Invite::End(int outcome) {
  if (record_.state != outcome) {
    record_.state = outcome;
    if (m_hWnd) ::KillTimer(m_hWnd, kTimerId);
    record_.state = kIdle;
    record_.id = 0;
    // A late time-out of this invitation's datagrams must not end the next one.
    sent_.clear();
    client_.SetChatState(MSGR::IChatClient::kChat);
  }
  UpdatePanel();
}

int CChatPage_Invite::Send(MSGR::MsgrData& record) {
  const int sequence = Tessel::Instance()->SendToServer(client_.GetFriend().friend_id, &record);
  if (sequence) sent_.push_back(sequence);
  return sequence;
}

void CChatPage_Invite::Post(UINT message, WPARAM wParam) {
  if (HWND view = client_.GetViewWnd()) ::PostMessageW(view, message, wParam, 0);
}

void CChatPage_Invite::Notify(const wchar_t* key) { MsgrMgr::Instance()->ShowNotify(Text(key), 3); }

// A received whiteboard invitation says which meeting it is and who made it once the directory
// told, and is not to be accepted before.
void CChatPage_Invite::ShowMeeting(element& root) {
  element meeting = root.find_first("[id='invite_meeting']");
  element accept = root.find_first("[id='BTN_ACCEPT']");
  const bool waiting = record_.direction == 2 && IsMeeting(record_.type) && !meeting_.checked;
  const unsigned disabled = STATE_DISABLED;
  if (accept) accept.set_state(waiting ? disabled : 0u, waiting ? 0u : disabled, false);
  if (!meeting) return;
  std::wstring line;
  if (waiting) {
    line = Text(L"TEXT_INVITE_CHECKING");
  } else if (record_.direction == 2 && IsMeeting(record_.type)) {
    const std::wstring made = LowerText(meeting_.creator);
    const bool peers = made != std::to_wstring(Tessel::Instance()->GetUserId()) &&
                       made != LowerText(Tessel::Instance()->GetAccount());
    line = Text(L"TEXT_INVITE_MEETING");
    ReplaceAll(line, L"%MEETNAME%", meeting_.name);
    ReplaceAll(line, L"%CREATOR%", peers ? client_.GetShowName() : Tessel::Instance()->GetFullname());
  }
  meeting.set_text(line.c_str());
}

void CChatPage_Invite::UpdatePanel() {
  element root = GetRootElement();
  if (!root) return;
  element panel = root.find_first("[id='panel_invite']");
  element image = root.find_first("[id='invite_img']");
  element text = root.find_first("[id='invite_text']");
  if (panel && image && text) {
    std::wstring name = client_.GetShowName();
    const std::wstring device = client_.GetDeviceName();
    if (!device.empty()) name += L"(" + device + L")";
    const int type = record_.type;
    image.set_attribute("tp", IsMeeting(type) ? L"meet" : type == kVideo ? L"video" : L"voip");
    const std::wstring typeText = Text(IsMeeting(type) ? L"NAME_WHITEBOARD" : type == kVideo ? L"NAME_P2PVIDEO" : L"NAME_P2PVOIP");
    std::wstring line;
    if (record_.direction == 1 || record_.direction == 2) {
      panel.set_attribute("direct", record_.direction == 1 ? L"user1" : L"user2");
      line = Text(record_.direction == 1 ? L"TEXT_INVITE_SENT" : L"TEXT_INVITE_RECVED");
    }
    ReplaceAll(line, L"%NAME%", name);
    ReplaceAll(line, L"%TYPE%", typeText);
    text.set_text(line.c_str());
    ShowMeeting(root);
    if (element avatar = root.find_first("[id='invite_avatar']")) {
      const std::wstring& path = client_.GetFriend().avatar;
      const std::wstring url = !path.empty() && GetFileLength(path.c_str()) > 0 ? L"file://" + path : L"user_logo.png";
      avatar.set_style_attribute("background-image", htmlayout::CssUrl(url).c_str());
    }
  }
  root.update();
}
