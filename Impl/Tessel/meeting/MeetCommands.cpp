// The meeting commands: what a member asks of the meeting, each one message to the meeting
// server. The server's answers come back as events, and the meeting window, not these, changes
// the meeting state from them.
#include <algorithm>

#include "Common/LanguageTable.h"
#include "Common/LogHelper.h"
#include "Platform/user/UserTypes.h"
#include "Tessel/meeting/MeetClient.h"
#include "Tessel/net/meet/MeetMessages.h"

namespace MEET {
namespace {

const wchar_t kForbidKey[] = L"MSG_MEET_FORBID_SETCHAIRAMN";
// Shown when the language table lacks the key.
const wchar_t kForbidText[] = L"\u8BFE\u5802\u5F53\u524D\u7981\u6B62\u5207\u6362\u4E3B\u6301\u4EBA\u3002";
const uint32_t kViewMode = 3;
const uint32_t kAssistantBit = 2;

// Modes 2 to 5 keep the chairman.
bool ChairmanLocked(uint32_t mode) { return mode >= 2 && mode <= 5; }

const wchar_t* Text(const wchar_t* text) { return text ? text : L""; }

std::wstring OrOwnAccount(const wchar_t* name) {
  return name && *name ? std::wstring(name) : OwnProfile().account;
}

}  // namespace

void CMeetClient::SendCommand(MeetData& message, int target, int sender) {
  FillMeetHeader(sender, target, static_cast<int>(connectInfo_.meetId), &message);
  SendData(&message);
}

bool CMeetClient::HoldsMicrophone(int userId) const {
  return std::find(micHolders_.begin(), micHolders_.end(), userId) != micHolders_.end();
}

bool CMeetClient::MayManageMembers() const {
  const int self = SelfUserId();
  return (self != 0 && static_cast<uint32_t>(self) == connectInfo_.chairmanId) || (connectInfo_.role & kAssistantBit);
}

void CMeetClient::ApplyChairman() {
  const int self = SelfUserId();
  // Nobody holds the chair: take it.
  if (connectInfo_.chairmanId == 0) {
    DodoSetchairman(self);
    return;
  }
  ApplyChairmanT<MeetData> apply;
  CLogHelper::Log(8, L"CMeetView::ApplyChairman()", L"User[%d]Do Apply Chairman in meet[%d]", self, connectInfo_.meetId);
  SendCommand(apply, static_cast<int>(connectInfo_.chairmanId), self);
}

void CMeetClient::DoTryforMic(int userId) {
  if (static_cast<uint32_t>(userId) == connectInfo_.chairmanId || HoldsMicrophone(userId)) return;
  TryforMicT<MeetData> request;
  request.user_id = userId;
  CLogHelper::Log(8, L"IMeetClient::DoTryforMic()", L"User[%d]Do Apply Mic in meet[%d]", userId, connectInfo_.meetId);
  SendCommand(request, 0, SelfUserId());
}

void CMeetClient::DoGiveupMic(int userId) {
  if (static_cast<uint32_t>(userId) != connectInfo_.chairmanId && !HoldsMicrophone(userId)) return;
  GiveupMicT<MeetData> request;
  request.user_id = userId;
  CLogHelper::Log(8, L"IMeetClient::DoGiveupMic()", L"User[%d]Do giveip Mic in meet[%d]", userId, connectInfo_.meetId);
  SendCommand(request, 0, SelfUserId());
}

void CMeetClient::DodoSetchairman(int userId) {
  if (static_cast<uint32_t>(userId) == connectInfo_.chairmanId) return;
  if (ChairmanLocked(connectInfo_.meetMode)) {
    std::wstring text = GetLanguageTable().GetText(kForbidKey);
    if (text == kForbidKey) text = kForbidText;
    ShowNotice(text);
    return;
  }
  const int self = SelfUserId();
  SetChairmanT<MeetData> request;
  request.user_id = userId;
  CLogHelper::Log(8, L"IMeetClient::DodoSetchairman()", L"User[%d]Do Grant Chairman to user[%d] in meet[%d]", self,
                  userId, connectInfo_.meetId);
  SendCommand(request, 0, self);
}

void CMeetClient::doSetMeetmode(int mode) {
  if (static_cast<uint32_t>(mode) == connectInfo_.meetMode) return;
  if (connectInfo_.meetMode == kViewMode) {
    const std::wstring question = GetLanguageTable().GetText(L"MSGBOX_CLOSEVCRVIEW");
    if (AskMessageBox(GetNotifyWindow(), question.c_str(), L"", MB_OKCANCEL) != IDOK) return;
  }
  const int self = SelfUserId();
  SetMeetModeT<MeetData> request;
  request.meet_mode = mode;
  CLogHelper::Log(8, L"IMeetClient::doSetMeetmode()", L"User[%d]Do Change Mode [%d->%d] in meet[%d]", self,
                  connectInfo_.meetMode, mode, connectInfo_.meetId);
  // The mode itself changes when the server's answer arrives.
  SendCommand(request, 0, self);
}

void CMeetClient::doFeedBack(int code) {
  if (connectInfo_.chairmanId == 0 || code == lastFeedback_) return;
  lastFeedback_ = code;
  const int self = SelfUserId();
  FeedBackT<MeetData> feedback;
  feedback.user_id = self;
  feedback.code = code;
  CLogHelper::Log(8, L"IMeetClient::doFeedBack()", L"User[%d]Do Feedback(%d) in meet[%d]", self, code,
                  connectInfo_.meetId);
  SendCommand(feedback, static_cast<int>(connectInfo_.chairmanId), self);
  // The own window shows it as if it had come back.
  PerformDataTo(GetNotifyWindow(), &feedback);
}

void CMeetClient::DoForceLeave(int userId, const wchar_t* name) {
  const int self = SelfUserId();
  if (!MayManageMembers()) {
    CLogHelper::Log(2, L"CMeetView::DoForceLeave()", L"User[%d] may not force user[%d] out of meet[%d]", self, userId,
                    connectInfo_.meetId);
    return;
  }
  ForceLeaveT<MeetData> request;
  request.user_id = userId;
  request.reason = OrOwnAccount(name);
  CLogHelper::Log(8, L"CMeetView::DoForceLeave()", L"User[%d]Do Forceleave User[%d- %ls] in meet[%d]", self, userId,
                  Text(name), connectInfo_.meetId);
  SendCommand(request, userId, self);
}

void CMeetClient::Ban2Post(int userId, int banTime, const wchar_t* name) {
  const int self = SelfUserId();
  if (!MayManageMembers()) {
    CLogHelper::Log(2, L"CMeetView::Ban2Post()", L"User[%d] may not ban user[%d] in meet[%d]", self, userId,
                    connectInfo_.meetId);
    return;
  }
  if (ConfMemberPtr member = members_.Find(userId)) member->banTime = banTime;
  BanTimeT<MeetData> request;
  request.user_id = userId;
  request.seconds = banTime;
  request.name = OrOwnAccount(name);
  CLogHelper::Log(8, L"CMeetView::Ban2Post()", L"User[%d]Do Ban2Post User[%d- %ls] in meet[%d]", self, userId,
                  Text(name), connectInfo_.meetId);
  SendCommand(request, userId, self);
}

void CMeetClient::SendLayout(int layout) {
  layout_ = layout;
  LayoutT<MeetData> message;
  message.layout = layout;
  SendCommand(message, 0, SelfUserId());
}

void CMeetClient::SendCameraChanged(int target, int value) {
  CameraChangedT<MeetData> message;
  message.value = value;
  SendCommand(message, target, SelfUserId());
}

void CMeetClient::SendChatSwitch(int target, bool on) {
  connectInfo_.chatOn = on ? 1 : 0;
  SwitchOnT<MeetData> message;
  message.user_id = SelfUserId();
  message.feature = L"CHAT";
  message.on = on;
  SendCommand(message, target, message.user_id);
}

void CMeetClient::SendTreeSwitch(int target, bool on) {
  connectInfo_.treeOn = on ? 1 : 0;
  SwitchOnT<MeetData> message;
  message.user_id = SelfUserId();
  message.feature = L"TREE";
  message.on = on;
  SendCommand(message, target, message.user_id);
}

void CMeetClient::SendNotification(int target, const wchar_t* text) {
  if (!text || !*text) return;
  connectInfo_.notice = text;
  MeetNotificationT<MeetData> message;
  message.user_id = SelfUserId();
  message.text = text;
  // Under the own name like every record: a receiver takes a notice only from the chairman or
  // staff, whom it knows by the header's sender.
  SendCommand(message, target, message.user_id);
}

}  // namespace MEET
