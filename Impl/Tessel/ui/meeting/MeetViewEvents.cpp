// The meeting window's handlers of the records and events that change neither roster nor state
// transfer: being forced out, the tab marks, the meeting's start time, the media servers, the
// own record after a profile change, the network error and the desktop share's attribute.
#include <boost/make_shared.hpp>

#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Common/LogHelper.h"
#include "Common/TextUtil.h"
#include "Platform/htmlayout/Dom.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/root/RootMessages.h"
#include "Tessel/ui/meeting/MeetRoles.h"
#include "Tessel/ui/meeting/MeetView.h"

using htmlayout::dom::element;

// A member (not staff) forced out is kept out of the meeting by the directory too.
LRESULT CMeetView::OnMeetData_ForceLeave(ForceLeave& force, int&) {
  const int self = MEET::SelfUserId();
  if (force.user_id != self) return 0;
  Tessel* core = Tessel::Instance();
  if (GetAppConfig()->GetInt(L"config", L"enableforceleave", 1) == 1 && !IsStaff()) {
    ROOT::AddMeetingDenyT<ROOT::RootData> deny;
    deny.value1 = static_cast<int32_t>(GetConnectInfo().meetId);
    deny.value2 = self;
    core->RootExecute(deny);
  }
  if (HWND frame = Frame()) core->CloseFrame(frame);
  CLogHelper::Log(8, L"CMeetView::OnMeetData_ForceLeave()", L"Reason: %ls", force.reason.c_str());
  return 0;
}

// The tab of a page the user does not look at shows that something new arrived.
void CMeetView::MarkTab(const char* id) {
  element tab = GetRootElement().find_first("[id='%s']", id);
  if (!tab.is_valid() || tab.attribute("selected") == L"true") return;
  tab.set_attribute("message", L"true");
  tab.update(true);
}

LRESULT CMeetView::OnMeetData_MeetMessage(MeetMessage&, int& handled) {
  MarkTab("TAB_CHAT");
  handled = 0;
  return 0;
}

LRESULT CMeetView::OnMeetData_MeetQuestion(MeetQuestion&, int& handled) {
  MarkTab("TAB_QUESTION");
  handled = 0;
  return 0;
}

LRESULT CMeetView::OnMeetData_MeetQuestions(MeetQuestions& questions, int& handled) {
  if (static_cast<uint32_t>(MEET::HeaderMeeting(questions)) == GetConnectInfo().meetId && !questions.questions.empty()) {
    MarkTab("TAB_QUESTION");
  }
  handled = 0;
  return 0;
}

int CMeetView::OnElementExpanded(HELEMENT target, BOOL expanded) {
  element tab(target);
  const std::wstring id = tab.attribute("id");
  if (expanded && (id == L"TAB_CHAT" || id == L"TAB_QUESTION")) {
    tab.set_attribute("message", L"false");
    tab.update(true);
  }
  return CHTMLView<CMeetView>::OnElementExpanded(target, expanded);
}

LRESULT CMeetView::OnMeetData_TimeStamp(TimeStamp& stamp, int& handled) {
  elapsedOffset_ = stamp.start_time;
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  CLogHelper::Log(8, L"CMeetView::OnMeetData_TimeStamp()", L"local start time: %d", static_cast<int>(now - stamp.start_time));
  handled = 0;
  return 0;
}

// Each parsable entry sets its slot (a later entry of the same slot wins); the links the list
// named an address for are connected again, so a list of the data server alone leaves the audio
// and video links as they are.
LRESULT CMeetView::OnMeetData_MediaServerList(MediaServerList& list, int& handled) {
  bool audio = false, video = false;
  for (const auto& server : list.servers) {
    Netlib::SocketAddress address;
    if (!NetHelper::ParseAddressW(server.address.c_str(), &address)) {
      CLogHelper::Log(8, L"CMeetView::OnMeetData_MediaServerList()", L"%ls Invalid Address!: %ls", server.kind.c_str(),
                      server.address.c_str());
      continue;
    }
    CLogHelper::Log(8, L"CMeetView::OnMeetData_MediaServerList()", L"%ls : %ls", server.kind.c_str(),
                    server.address.c_str());
    address.SetSecondPort(server.flag);
    const std::wstring& kind = server.kind;
    if (SameTextNoCase(kind, L"CAUD")) {
      connectInfo_.audioEndpoint = address;
      audio = true;
    } else if (SameTextNoCase(kind, L"TAUD")) {
      connectInfo_.audioTcpEndpoint = address;
      audio = true;
    } else if (SameTextNoCase(kind, L"CVID") || SameTextNoCase(kind, L"TVID")) {
      connectInfo_.videoEndpoint = address;
      video = true;
    } else if (SameTextNoCase(kind, L"CDAT") || SameTextNoCase(kind, L"TDAT")) {
      connectInfo_.dataEndpoint = address;
    }
  }
  const MeetConnectInfo& info = GetConnectInfo();
  if (audio && (info.audioEndpoint.NetPort() != 0 || info.audioTcpEndpoint.NetPort() != 0)) {
    Connect2MAUD(info.audioEndpoint, info.audioTcpEndpoint);
  }
  if (video && info.videoEndpoint.NetPort() != 0) Connect2MVID(info.videoEndpoint);
  handled = 0;
  return 0;
}

// The other members hear of the own changed record, and the own roster entry changes with it.
LRESULT CMeetView::OnUiData_PersonInfoChanged(UI::PersonInfoChangedT<UI::UiData>&, int& handled) {
  const int self = MEET::SelfUserId();
  const MEET::SelfProfile profile = MEET::OwnProfile();
  MemberJoin join;
  join.member.user_id = self;
  join.member.role = static_cast<int16_t>(GetConnectInfo().role);
  join.member.mic_slot = -1;
  join.member.name = profile.displayName;
  join.member.roles = 0;
  join.member.account = profile.account;
  join.member.profile_text = profile.profileText;
  const std::string server = profile.msgrServer.ToString();
  join.member.address.assign(server.begin(), server.end());
  FillMeetHeader(self, 0, static_cast<int>(GetConnectInfo().meetId), &join);
  SendData(&join);
  Tessel::Instance()->PerformDataTo(m_hWnd, &join);
  CLogHelper::Log(8, L"CMeetView::OnUiData_PersonInfoChanged()", L"User[%d]Do User Notify in meet[%d]", self,
                  GetConnectInfo().meetId);
  handled = 0;
  return 0;
}

LRESULT CMeetView::OnUiData_MeetNetError(UI::MeetNetErrorT<SmartData::IData>&, int&) {
  OnConnectResult(Connect() != 0, false);
  return 0;
}

LRESULT CMeetView::OnUiData_DesktopShare(UI::DesktopShareT<UI::UiData>&, int& handled) {
  SetBodyAttribute("desktop", L"start");
  handled = 0;
  return 0;
}

LRESULT CMeetView::OnUiData_StopShare(UI::StopShareT<UI::UiData>&, int& handled) {
  SetBodyAttribute("desktop", L"stop");
  handled = 0;
  return 0;
}
