// The roster, the chair and the microphones: the members the meeting server names, the meeting's
// changes, the change events the pages follow and what the window shows of them, the mode, the
// layout and the volumes.
#include <algorithm>

#include <boost/make_shared.hpp>

#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Common/LogHelper.h"
#include "Common/TextUtil.h"
#include "Platform/htmlayout/Dom.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Platform/kernel/Clock.h"
#include "Platform/user/User.h"
#include "Tessel/ui/meeting/MeetRoles.h"
#include "Tessel/ui/meeting/MeetView.h"

using htmlayout::dom::element;

namespace {

std::wstring Text(const wchar_t* key) { return GetLanguageTable().GetText(key); }

std::wstring DisplayName(int role, const std::wstring& name) {
  if (role == MeetRoles::kAssistant) return L"[" + Text(L"MEMBERTREE_CATA_ASSIST") + L"]" + name;
  if (role == MeetRoles::kMaster) return L"[" + Text(L"MEMBERTREE_CATA_MASTER") + L"]" + name;
  return name;
}

// The user's own audio is on; the camera too when the settings ask for it.
int OwnMediaFlags() {
  const bool video = SameTextNoCase(GetAppConfig()->GetString(L"media", L"autovideo"), L"true");
  return video ? MEET::ConfMember::kOtherMemberMedia : MEET::ConfMember::kMicrophoneOn;
}

}  // namespace

MEET::ConfMemberPtr CMeetView::NewMember(const MEET::MeetMemberT<SmartData::IData>& record, int micPosition) const {
  auto member = boost::make_shared<MEET::ConfMember>();
  member->userId = record.user_id;
  member->role = record.role;
  member->micPosition = micPosition;
  member->level = record.roles;
  member->mediaFlags = record.user_id == MEET::SelfUserId() ? OwnMediaFlags() : MEET::ConfMember::kOtherMemberMedia;
  member->name = record.name;
  member->displayName = DisplayName(record.role, record.name);
  member->account = record.account;
  member->profileText = record.profile_text;
  member->address = record.address;
  return member;
}

// What the client sends follows the own member's media flags.
void CMeetView::ApplyOwnMediaFlags() {
  const MEET::ConfMemberPtr own = members_.Find(MEET::SelfUserId());
  if (!own) return;
  EnableAudioSend((own->mediaFlags & MEET::ConfMember::kMicrophoneOn) != 0);
  EnableVideoSend((own->mediaFlags & MEET::ConfMember::kCameraOn) != 0);
}

LRESULT CMeetView::OnMeetData_MemberJoinAck(MemberJoinAck& ack, int& handled) {
  InterlockedExchange(&joined_, 1);
  connectInfo_.chairmanId = static_cast<uint32_t>(ack.chairman);
  connectInfo_.micCount = static_cast<uint32_t>(ack.mic_count);
  connectInfo_.meetMode = static_cast<uint32_t>(ack.meet_mode);
  members_.Clear();
  micHolders_.clear();
  const int self = MEET::SelfUserId();
  for (const auto& record : ack.members) {
    members_.Insert(NewMember(record, record.mic_slot));
    if (record.mic_slot >= 0) micHolders_.push_back(record.user_id);
    if (GetConnectInfo().meetKind == MeetRoles::kPrivate && record.user_id != self) partnerId_ = record.user_id;
  }
  ApplyOwnMediaFlags();
  SetRole(static_cast<int>(GetConnectInfo().role));
  StartClassInfo();
  PostChangeEvents();
  SetTimer(m_hWnd, kPrivateChairTimer, kTickMs, nullptr);
  handled = 0;
  return 0;
}

LRESULT CMeetView::OnMeetData_MemberJoin(MemberJoin& join, int& handled) {
  const auto& record = join.member;
  if (MEET::ConfMemberPtr known = members_.Find(record.user_id)) {
    known->name = record.name;
    known->displayName = DisplayName(known->role, record.name);
    known->account = record.account;
    known->profileText = record.profile_text;
  } else {
    members_.Insert(NewMember(record, -1));
    if (record.user_id == MEET::SelfUserId()) ApplyOwnMediaFlags();
    if (GetConnectInfo().meetKind == MeetRoles::kPrivate && record.user_id != MEET::SelfUserId()) {
      partnerId_ = record.user_id;
    }
  }
  if (IsChairman() && record.user_id != MEET::SelfUserId()) SendMeetState(record.user_id);
  ShowMemberCount();
  handled = 0;
  return 0;
}

LRESULT CMeetView::OnMeetData_MemberLeave(MemberLeave& leave, int& handled) {
  handled = 0;
  if (!RemoveMember(MEET::HeaderSender(leave))) return 0;
  ShowMemberCount();
  if (GetConnectInfo().meetKind == MeetRoles::kPrivate) QueryCloseMeeting();
  return 0;
}

// The queue is rebuilt from the listed ids that are members, each at its index among them.
LRESULT CMeetView::OnMeetData_MeetChanged(MeetChanged& changed, int& handled) {
  if (static_cast<uint32_t>(MEET::HeaderMeeting(changed)) != GetConnectInfo().meetId) {
    handled = 0;
    return 0;
  }
  connectInfo_.chairmanId = static_cast<uint32_t>(changed.chairman);
  connectInfo_.micCount = static_cast<uint32_t>(changed.mic_count);
  connectInfo_.meetMode = static_cast<uint32_t>(changed.meet_mode);
  for (const MEET::ConfMemberPtr& member : members_.Snapshot()) member->micPosition = -1;
  micHolders_.clear();
  for (int id : changed.mic_holders) {
    const MEET::ConfMemberPtr member = members_.Find(id);
    if (!member) continue;
    member->micPosition = static_cast<int>(micHolders_.size());
    micHolders_.push_back(id);
  }
  PostChangeEvents();
  return 0;
}

int CMeetView::OwnMicPosition() const {
  if (IsChairman()) return 0;
  const auto held = std::find(micHolders_.begin(), micHolders_.end(), MEET::SelfUserId());
  return held == micHolders_.end() ? -1 : 1 + static_cast<int>(held - micHolders_.begin());
}

int CMeetView::SpeakerCount() const {
  return static_cast<int>(micHolders_.size()) + (GetConnectInfo().chairmanId != 0 ? 1 : 0);
}

// Both events carry the same flags, taken now; the pages see MeetChanging first.
void CMeetView::PostChangeEvents() {
  const MeetConnectInfo& info = GetConnectInfo();
  auto changing = boost::make_shared<UI::MeetChangingT<UI::UiData>>();
  changing->chairman = static_cast<int>(info.chairmanId) != lastChairman_;
  changing->mode = static_cast<int>(info.meetMode) != lastMode_;
  changing->mic_count = static_cast<int>(info.micCount) != lastMicCount_;
  changing->member_count = static_cast<int>(members_.Size()) != lastMemberCount_;
  changing->mic_position = OwnMicPosition() != lastMicPosition_;
  changing->speaker_count = SpeakerCount() != lastSpeakerCount_;
  auto changed = boost::make_shared<UI::MeetChangedT<UI::UiData>>();
  changed->chairman = changing->chairman;
  changed->mode = changing->mode;
  changed->mic_count = changing->mic_count;
  changed->member_count = changing->member_count;
  changed->mic_position = changing->mic_position;
  changed->speaker_count = changing->speaker_count;
  PostData(changing);
  PostData(changed);
}

LRESULT CMeetView::OnUiData_MeetChanged(UI::MeetChangedT<UI::UiData>& changed, int& handled) {
  if (changed.chairman) OnChairmanChanged();
  if (changed.mode) OnMeetModeChanged();
  if (changed.mic_count) OnMicCountChanged();
  if (changed.member_count) ShowMemberCount();
  if (changed.mic_position) OnMicHolderChanged();
  if (changed.speaker_count) lastSpeakerCount_ = SpeakerCount();
  handled = 0;
  return 0;
}

// A user who gets the chair of a class without a mode starts the whiteboard and the first layout.
void CMeetView::OnChairmanChanged() {
  const int chairman = static_cast<int>(GetConnectInfo().chairmanId);
  if (chairman == lastChairman_) return;
  CLogHelper::Log(8, L"CMeetView::OnChairmanChanged()", L"Chairman change[%d->%d]", lastChairman_, chairman);
  lastChairman_ = chairman;
  if (IsChairman() && (lastMode_ == MeetRoles::kNone || lastMode_ == MeetRoles::kEnded)) {
    doSetMeetmode(MeetRoles::kDraw);
    SendLayout(1);
  }
  SetHost(chairman);
}

void CMeetView::OnMeetModeChanged() {
  const int mode = static_cast<int>(GetConnectInfo().meetMode);
  if (mode == lastMode_) return;
  const int shown = lastMode_;
  lastMode_ = mode;
  if (mode == MeetRoles::kNone) {
    SetBodyAttribute("mode", L"none");
  } else if (const wchar_t* name = MeetRoles::ModeName(mode)) {
    SetMeetMode(name);
  } else if (mode == MeetRoles::kEnded) {
    QueryCloseMeeting();
  }
  CLogHelper::Log(8, L"CMeetView::OnMeetModeChanged()", L"MeetMode change [%d->%d]", shown, mode);
}

// The class clock starts with the first mode that shares something; the chairman then offers to
// reload the pages of an earlier class.
void CMeetView::SetMeetMode(const wchar_t* mode) {
  if (joinTick_ == 0) {
    joinTick_ = static_cast<int64_t>(GetTickCount64());
    SetTimer(m_hWnd, kClockTimer, kTickMs, nullptr);
    if (IsChairman()) StartReload();
  }
  SetBodyAttribute("mode", mode);
}

void CMeetView::OnMicCountChanged() {
  const int count = static_cast<int>(GetConnectInfo().micCount);
  CLogHelper::Log(8, L"CMeetView::OnMicCountChanged()", L"MicCount change [%d->%d]", lastMicCount_, count);
  lastMicCount_ = count;
  ShowText("TEXT_CAST", Replaced(Text(L"CAPTION_CAST"), L"%NUMBER%", std::to_wstring(count + 1)));
  ShowMicWait();
}

void CMeetView::ShowMemberCount() {
  lastMemberCount_ = static_cast<int>(members_.Size());
  ShowText("TEXT_MEMBERS", Replaced(Text(L"CAPTION_MEMBERS"), L"%NUMBER%", std::to_wstring(lastMemberCount_)));
}

void CMeetView::OnMicHolderChanged() {
  const int position = OwnMicPosition();
  SetBodyAttribute("mic", position >= 0 ? L"on" : L"off");
  CLogHelper::Log(8, L"CMeetView::OnMicHolderChanged()", L"My Own Mic change [%d->%d]", lastMicPosition_, position);
  lastMicPosition_ = position;
  ShowMicWait();
}

// A member queued behind the microphones waits for one.
void CMeetView::ShowMicWait() {
  const bool waiting = OwnMicPosition() > static_cast<int>(GetConnectInfo().micCount);
  SetBodyAttribute("micwait", waiting ? L"true" : L"false");
}

void CMeetView::ShowText(const char* id, const std::wstring& text) {
  element found = GetRootElement().find_first("[id='%s']", id);
  if (!found.is_valid()) return;
  found.set_text(text);
  found.update(true);
}

// Only the chairman hands out the chair; the applicants wait in the chairman menu.
LRESULT CMeetView::OnMeetData_ApplyChairman(ApplyChairmanRecord& apply, int&) {
  const int self = MEET::SelfUserId();
  if (!IsChairman()) {
    CLogHelper::Log(8, L"CMeetView::OnMeetData_ApplyChairman()",
                    L"No Access to Authorize Chairman Application:[curchairman: %d - MYID:%d]",
                    static_cast<int>(GetConnectInfo().chairmanId), self);
    return 0;
  }
  const int sender = MEET::HeaderSender(apply);
  if (std::find(applicants_.begin(), applicants_.end(), sender) == applicants_.end()) applicants_.push_back(sender);
  const MEET::ConfMemberPtr member = members_.Find(sender);
  const std::wstring name = member ? member->displayName : std::to_wstring(sender);
  MsgrMgr::Instance()->ShowNotify(Replaced(Text(L"MSG_MEET_APPLYCHAIRMAN"), L"%USERNAME%", name), 3);
  CLogHelper::Log(8, L"CMeetView::OnMeetData_ApplyChairman()", L"Request From ConfMember[%d]", sender);
  return 0;
}

LRESULT CMeetView::OnMeetData_Layout(LayoutRecord& layout, int&) {
  const int sender = MEET::HeaderSender(layout);
  if (sender != 0 && static_cast<uint32_t>(sender) == GetConnectInfo().chairmanId) SetLayout(layout.layout);
  return 0;
}

void CMeetView::SetLayout(int layout) {
  if (IsChairman()) SendLayout(layout);
  layoutNumber_ = layout;
  SetBodyAttribute("layout", layout);
}

void CMeetView::SetMicVolume(int level, bool mute) {
  micLevel_ = level;
  const int effective = mute ? 0 : level;
  ShowVolume("CMD_MIC_VOLUME", "CMD_MIC_MUTE", effective, effective != 0);
  SetAudioVolume(true, effective);
}

// An unmuted speaker at level 0 still shows as open.
void CMeetView::SetSpeakerVolume(int level, bool mute) {
  const int effective = mute ? 0 : level;
  ShowVolume("CMD_SPEAKER_VOLUME", "CMD_SPEAKER_MUTE", effective, !mute);
  SetAudioVolume(false, effective);
}

void CMeetView::ShowVolume(const char* levelId, const char* muteId, int level, bool open) {
  element root = GetRootElement();
  element volume = root.find_first("[id='%s']", levelId);
  element mute = root.find_first("[id='%s']", muteId);
  if (!volume.is_valid() || !mute.is_valid()) return;
  volume.set_attribute("vl", std::to_wstring(level).c_str());
  mute.set_attribute("st", open ? L"open" : L"close");
  root.update(true);
}

int CMeetView::OnButtonStateChanged(HELEMENT target) {
  const element slider(target);
  const std::wstring id = slider.attribute("id");
  if (id != L"SLIDER_MIC" && id != L"SLIDER_SPEAKER") return CHTMLView<CMeetView>::OnButtonStateChanged(target);
  std::wstring text = slider.get_value().to_string();
  if (text.empty()) text = slider.attribute("value");
  const int level = static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
  if (id == L"SLIDER_MIC") {
    SetMicVolume(level, level == 0);
  } else {
    SetSpeakerVolume(level, level == 0);
  }
  return 0;
}
