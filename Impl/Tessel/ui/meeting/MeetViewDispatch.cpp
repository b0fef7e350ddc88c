// The meeting window's dispatcher: for each meeting record, client event, HTML command and timer
// whether the window acts itself, whether its pages see it afterwards, or both. A handler runs
// with the handled flag set; what it leaves at 0, and what has no handler, goes to the pages.
// Records that act on the meeting are obeyed only from the senders entitled to them.
#include "Common/LogHelper.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/meeting/MeetNetError.h"
#include "Platform/kernel/Clock.h"
#include "Platform/user/User.h"
#include "Tessel/ui/meeting/ElementIds.h"
#include "Tessel/ui/meeting/MeetRoles.h"
#include "Tessel/ui/meeting/MeetView.h"

namespace {

template <class Record>
Record RecordOf(LRESULT (CMeetView::*)(Record&, int&));

}  // namespace

template <class Record, LRESULT (CMeetView::*Handler)(Record&, int&)>
LRESULT CMeetView::Typed(SmartData::IData* event, int& handled) {
  // A record of another family under the same number is not the window's.
  auto* record = dynamic_cast<Record*>(event);
  if (!record) {
    handled = 0;
    return 0;
  }
  return (this->*Handler)(*record, handled);
}

template <auto Handler>
std::pair<const int, CMeetView::EventRow> CMeetView::On(Sender from) {
  using Record = decltype(RecordOf(Handler));
  return {Record::kType, EventRow{&CMeetView::Typed<Record, Handler>, from}};
}

const std::map<int, CMeetView::EventRow>& CMeetView::MeetRecords() {
  using namespace MEET;
  static const std::map<int, EventRow> table = {
      On<&CMeetView::OnMeetData_MemberJoin>(),
      On<&CMeetView::OnMeetData_MemberJoinAck>(Sender::kServer),
      On<&CMeetView::OnMeetData_MemberLeave>(),
      On<&CMeetView::OnMeetData_MeetChanged>(Sender::kServer),
      On<&CMeetView::OnMeetData_ApplyChairman>(),
      On<&CMeetView::OnMeetData_ForceLeave>(Sender::kChairmanOrStaff),
      On<&CMeetView::OnMeetData_MeetMessage>(),
      On<&CMeetView::OnMeetData_TimeStamp>(),
      On<&CMeetView::OnMeetData_Layout>(),
      Gate<CameraChangedT<MeetData>>(Sender::kChairmanOrSubject),
      Gate<BanTimeT<MeetData>>(Sender::kChairmanOrStaff),
      Gate<CastScreenT<MeetData>>(Sender::kChairmanOrSubject),
      Gate<MeetNotificationT<MeetData>>(Sender::kChairmanOrStaff),
      On<&CMeetView::OnMeetData_MeetQuestion>(),
      On<&CMeetView::OnMeetData_MeetQuestions>(),
      On<&CMeetView::OnMeetData_MeetContent>(Sender::kChairman),
      On<&CMeetView::OnMeetData_MediaServerList>(Sender::kServer),
      On<&CMeetView::OnMeetData_Vote>(Sender::kChairman),
      On<&CMeetView::OnMeetData_VoteRet>(),
  };
  return table;
}

const std::map<int, CMeetView::EventRow>& CMeetView::UiEvents() {
  static const std::map<int, EventRow> table = {
      On<&CMeetView::OnUiData_PersonInfoChanged>(),
      On<&CMeetView::OnUiData_CloseQuery>(),
      On<&CMeetView::OnUiData_MeetChanged>(),
      On<&CMeetView::OnUiData_MeetNetError>(),
      On<&CMeetView::OnUiData_DesktopShare>(),
      On<&CMeetView::OnUiData_StopShare>(),
      On<&CMeetView::OnUiData_UrlCommand>(),
  };
  return table;
}

// Checked in this order; a code-1 command without a row is consumed (OnOtherCommand).
const std::vector<CMeetView::CommandRow>& CMeetView::Commands() {
  static const std::vector<CommandRow> table = {
      {HTMLCMD_COMMAND, L"CMD_APPLYCHAIRMAN", &CMeetView::OnCmd_Consumed, 0},
      {HTMLCMD_COMMAND, L"CMD_GRANTCHAIRMAN", &CMeetView::OnCmd_GiveUpChair, 0},
      {HTMLCMD_COMMAND, L"CMD_APPLYMIC", &CMeetView::OnCmd_ApplyMic, 0},
      {HTMLCMD_COMMAND, L"CMD_GIVEUPMIC", &CMeetView::OnCmd_GiveUpMic, 0},
      {HTMLCMD_COMMAND, L"CMD_EXIT", &CMeetView::OnCmd_Exit, 0},
      {HTMLCMD_COMMAND, L"CMD_RECORD_START", &CMeetView::OnCmd_RecordStart, 0},
      {HTMLCMD_BUTTON_CLICK, L"CMD_RECORD_START", &CMeetView::OnCmd_RecordStart, 0},
      {HTMLCMD_COMMAND, L"CMD_RECORD_PAUSE", &CMeetView::OnCmd_RecordPause, 0},
      {HTMLCMD_BUTTON_CLICK, L"CMD_RECORD_PAUSE", &CMeetView::OnCmd_RecordPause, 0},
      {HTMLCMD_COMMAND, L"CMD_RECORD_STOP", &CMeetView::OnCmd_RecordStop, 0},
      {HTMLCMD_BUTTON_CLICK, L"CMD_RECORD_STOP", &CMeetView::OnCmd_RecordStop, 0},
      {HTMLCMD_COMMAND, L"CMD_DRAW", &CMeetView::OnCmd_Mode, MeetRoles::kDraw},
      {HTMLCMD_COMMAND, L"CMD_DESKTOP", &CMeetView::OnCmd_Mode, MeetRoles::kDesktop},
      {HTMLCMD_COMMAND, L"CMD_CAMERA", &CMeetView::OnCmd_Mode, MeetRoles::kCamera},
      {HTMLCMD_COMMAND, L"CMD_PPT", &CMeetView::OnCmd_Mode, MeetRoles::kSlides},
      {HTMLCMD_COMMAND, L"CMD_PLAYER", &CMeetView::OnCmd_Mode, MeetRoles::kPlayer},
      {HTMLCMD_COMMAND, L"CMD_SHUTTER", &CMeetView::OnCmd_Consumed, 0},
      {HTMLCMD_COMMAND, L"CMD_INVITE", &CMeetView::OnCmd_Invite, 0},
      {HTMLCMD_COMMAND, L"CMD_LAUNCHVOTE", &CMeetView::OnCmd_LaunchVote, 0},
      {HTMLCMD_BUTTON_CLICK, L"BTN_START", &CMeetView::OnCmd_TakeChair, 0},
      {HTMLCMD_BUTTON_CLICK, L"BTN_STOP", &CMeetView::OnCmd_EndClass, 0},
      {HTMLCMD_BUTTON_CLICK, L"BTN_INVITE", &CMeetView::OnCmd_Invite, 0},
      {HTMLCMD_BUTTON_CLICK, L"CMD_DESKTOP_START", &CMeetView::OnCmd_PostShare, 1},
      {HTMLCMD_BUTTON_CLICK, L"CMD_DESKTOP_STOP", &CMeetView::OnCmd_PostShare, 0},
      {HTMLCMD_BUTTON_CLICK, L"CMD_DESKTOP_RESIZE", &CMeetView::OnCmd_DesktopResize, 0},
      {HTMLCMD_POPUP_REQUEST, L"MEET_MENU_GRANTCHAIRMAN", &CMeetView::OnCmd_ChairMenu, 0},
      {HTMLCMD_POPUP_REQUEST, L"MEET_MENU_VOLUME", &CMeetView::OnCmd_VolumeMenu, 0},
      {HTMLCMD_POPUP_REQUEST, L"MEET_MENU_LAYOUT", &CMeetView::OnCmd_Consumed, 0},
      {HTMLCMD_MENU_ITEM, L"MENUITEM_MODE_DRAW", &CMeetView::OnCmd_Mode, MeetRoles::kDraw},
      {HTMLCMD_MENU_ITEM, L"MENUITEM_MODE_PPT", &CMeetView::OnCmd_Mode, MeetRoles::kSlides},
      {HTMLCMD_MENU_ITEM, L"MENUITEM_MODE_PLAYER", &CMeetView::OnCmd_Mode, MeetRoles::kPlayer},
      {HTMLCMD_MENU_ITEM, L"MENUITEM_MODE_DESKTOP", &CMeetView::OnCmd_Mode, MeetRoles::kDesktop},
      {HTMLCMD_MENU_ITEM, L"MENUITEM_MODE_CAMERA", &CMeetView::OnCmd_Mode, MeetRoles::kCamera},
  };
  return table;
}

BOOL CMeetView::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                     DWORD mapId) {
  if (CHTMLView<CMeetView>::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (mapId != 0) return FALSE;
  // The frame passes its own unhandled messages on too; timers and commands are the view's.
  if (message == WM_TIMER && window == m_hWnd) {
    OnTimer(wParam);
    result = 0;
    return TRUE;
  }
  if (message == WM_HTMLCOMMAND && window == m_hWnd && lParam) {
    return OnHtmlCommand(static_cast<int>(wParam), *reinterpret_cast<const HtmlCommandRecord*>(lParam), result);
  }
  if (message == kMsgAskFromTask && window == m_hWnd) {
    result = AskFromTask(reinterpret_cast<const wchar_t*>(wParam));
    return TRUE;
  }
  if (!IsMeetEventMessage(message) || wParam == 0) return FALSE;
  return OnEvent(message, reinterpret_cast<SmartData::IData*>(wParam), reinterpret_cast<int*>(lParam), result);
}

BOOL CMeetView::OnEvent(UINT message, SmartData::IData* event, int* answer, LRESULT& result) {
  const std::map<int, EventRow>& table = message < 8601 ? MeetRecords() : UiEvents();
  const auto row = table.find(static_cast<int>(message));
  if (row != table.end()) {
    const auto* record = dynamic_cast<const MEET::MeetData*>(event);
    if (row->second.from != Sender::kAnyone && record && !Entitled(row->second.from, *record)) {
      CLogHelper::Log(2, L"CMeetView::OnEvent()", L"Dropped %ls from user[%d]: not entitled", event->GetName(),
                      MEET::HeaderSender(*record));
      if (answer) *answer = 1;
      result = 0;
      return TRUE;
    }
    if (row->second.handler) {
      int handled = 1;
      result = (this->*(row->second.handler))(event, handled);
      if (answer) *answer = handled;
      if (handled) return TRUE;
    }
  }
  int handled = 0;
  result = BroadcastEvent(event, &handled);
  if (answer) *answer = handled;
  return TRUE;
}

int CMeetView::RightsOf(int userId) const {
  if (userId != 0 && userId == MEET::SelfUserId()) return static_cast<int>(GetConnectInfo().role);
  const MEET::ConfMemberPtr member = members_.Find(userId);
  return member ? member->role : 0;
}

bool CMeetView::IsChairman() const {
  const int self = MEET::SelfUserId();
  return self != 0 && static_cast<uint32_t>(self) == GetConnectInfo().chairmanId;
}

bool CMeetView::IsStaff() const { return MeetRoles::IsStaff(static_cast<int>(GetConnectInfo().role)); }

// The meeting's own state comes from the meeting server, which sends as nobody (0); what acts on
// the meeting from a member comes from the chairman, or from staff, or from the member it is about.
bool CMeetView::Entitled(Sender from, const MEET::MeetData& record) const {
  const int sender = MEET::HeaderSender(record);
  if (from == Sender::kServer) return sender == 0;
  if (sender != 0 && static_cast<uint32_t>(sender) == GetConnectInfo().chairmanId) return true;
  switch (from) {
    case Sender::kChairmanOrStaff:
      return MeetRoles::IsStaff(RightsOf(sender));
    case Sender::kChairmanOrSubject: {
      // A cast names its caster; a camera change is about the member it is sent to.
      const auto* cast = dynamic_cast<const MEET::CastScreenT<MEET::MeetData>*>(&record);
      const int subject = cast ? cast->user_id : MEET::HeaderExtra(record);
      return sender != 0 && sender == subject;
    }
    default:
      return false;
  }
}

BOOL CMeetView::OnHtmlCommand(int code, const HtmlCommandRecord& command, LRESULT& result) {
  const std::wstring id = command.id;
  for (const CommandRow& row : Commands()) {
    if (row.code != code || id != row.id) continue;
    result = (this->*(row.handler))(command, row.arg);
    return TRUE;
  }
  if (code != HTMLCMD_COMMAND) return FALSE;
  result = OnOtherCommand(id);
  return TRUE;
}

LRESULT CMeetView::OnOtherCommand(const std::wstring& id) {
  const int layout = ElementIds::PositiveAfter(id, L"CMD_LAYOUT_");
  if (layout < 1) return 0;
  SetLayout(layout);
  return 1;
}

int CMeetView::OnMenuItemClick(HELEMENT source, HELEMENT item) {
  const std::wstring id = htmlayout::dom::element(item).attribute("id");
  if (const int applicant = ElementIds::PositiveAfter(id, L"MENUITEM_APPLYER_")) {
    DodoSetchairman(applicant);
    return 0;
  }
  if (const int layout = ElementIds::PositiveAfter(id, L"MENUITEM_LAYOUT_")) {
    SetLayout(layout);
    return 0;
  }
  return CHTMLView<CMeetView>::OnMenuItemClick(source, item);
}

// The meeting window's own size choice sets the camera page's size.
int CMeetView::OnSelectSelectionChanged(HELEMENT source, HELEMENT target) {
  const int size = CMeetPage_CameraShare::SizeOfChoice(GetSelectValue(source));
  if (size != 0 && cameraShare_.IsWindow()) cameraShare_.SetVideoSize(size);
  return CHTMLView<CMeetView>::OnSelectSelectionChanged(source, target);
}

void CMeetView::OnTimer(UINT_PTR id) {
  LogTrafficStats();
  switch (id) {
    case kTickTimer:
      OnTickTimer();
      break;
    case kCloseTimer:
      KillTimer(m_hWnd, kCloseTimer);
      if (HWND frame = Frame()) Tessel::Instance()->CloseFrame(frame);
      break;
    case kConnectTimer:
      OnConnectTimer();
      break;
    case kClockTimer:
      OnClockTimer();
      break;
    case kPrivateChairTimer:
      OnPrivateChairTimer();
      break;
  }
}

// Joined, a private meeting keeps its links alive; not yet joined, or joined and the link to the
// meeting server lost (a server that is gone, which the link itself would only keep calling),
// the meeting server is asked again every 5 s.
void CMeetView::OnTickTimer() {
  ++ticks_;
  if (joined_ && GetConnectState() != 0) {
    if (GetConnectInfo().meetKind == MeetRoles::kPrivate && ticks_ % 45 == 1) {
      SendMcuHeartbeat();
      SendMediaHeartbeat();
    }
  } else if (ticks_ % 5 == 0) {
    PostData(MEET::EventPtr(new UI::MeetNetErrorT<SmartData::IData>));
  }
  SetNetState(GetConnectState());
}

void CMeetView::OnClockTimer() {
  const int seconds = ClassSeconds();
  if (seconds >= 1) ShowText("CTRL_STATUS", CTools::FormatDuration(static_cast<DWORD>(seconds)));
}

// The two members of a private meeting get the chair and a microphone without a click.
void CMeetView::OnPrivateChairTimer() {
  KillTimer(m_hWnd, kPrivateChairTimer);
  if (GetConnectInfo().meetKind != MeetRoles::kPrivate) return;
  if (GetConnectInfo().chairmanId != 0) {
    DoTryforMic(MEET::SelfUserId());
  } else {
    ApplyChairman();
  }
}
