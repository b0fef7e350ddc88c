// The meeting window's life: opening, the page table, the start (connect) and end of the meeting,
// the leave question and the frame's close.
#include "Tessel/ui/meeting/MeetView.h"

#include <boost/make_shared.hpp>

#include "Common/LanguageTable.h"
#include "Common/LogHelper.h"
#include "Common/TextUtil.h"
#include "Platform/htmlayout/Dom.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/Sync.h"
#include "Platform/kernel/Threads.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/managers/CTask_StoreMeet.h"
#include "Tessel/managers/MeetMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/ui/framework/HTMLSkin.h"
#include "Tessel/ui/meeting/MeetRoles.h"

using htmlayout::dom::element;

namespace {

// The leave record gets this long on its way before the links close.
const DWORD kLeaveGraceMs = 100;

std::wstring Text(const wchar_t* key) { return GetLanguageTable().GetText(key); }

}  // namespace

CMeetView::CMeetView()
    : MEET::CVidoraImpl(RecorderLibrary()),
      memberVideo_(*this),
      chat_(*this),
      memberTree_(*this),
      cameraShare_(*this),
      screenShare_(*this),
      startPage_(*this, 1),
      questionPage_(*this),
      wavePage_(*this),
      pptCastPage_(*this),
      boardShare_(*this),
      docShare_(*this),
      pages_(MakePageTable()) {}

CMeetView::~CMeetView() {
  if (IsWindow()) DestroyWindow();
}

// In the order of the members: the order in which the pages see the meeting's events.
std::vector<CMeetView::PageRow> CMeetView::MakePageTable() {
  return {
      {"CTRL_CAST", &memberVideo_, kMemberVideoControl},
      {"CTRL_CHAT", &chat_, kChatControl},
      {"CTRL_MEMBERLIST", &memberTree_, kMemberListControl},
      {"CTRL_CAMERA", &cameraShare_, kCameraControl},
      {"CTRL_DESKTOP", &screenShare_, kDesktopControl},
      {"CTRL_STARTPAGE", &startPage_, kStartPageControl},
      {"CTRL_QUESTION", &questionPage_, kQuestionControl},
      {"CTRL_WAVE", &wavePage_, kWaveControl},
      {"CTRL_PPT", &pptCastPage_, kPptControl},
      {"CTRL_WHITEBOARD", &boardShare_, kWhiteboardControl},
      {"CTRL_DOCSHARE", &docShare_, kDocShareControl},
  };
}

BOOL CMeetView::Init(int meetingId, int, const wchar_t*) { return LoadMeetInfo(meetingId) ? TRUE : FALSE; }

bool CMeetView::LoadMeetInfo(int meetingId) {
  MeetConnectInfo connect;
  connect.meetId = static_cast<uint32_t>(meetingId);
  if (!MeetMgr::Instance()->GetMeetInfo(connect)) return false;
  SetConnectInfo(connect);
  return true;
}

HWND CMeetView::Frame() const { return m_hWnd ? ::GetParent(m_hWnd) : nullptr; }

std::wstring CMeetView::GetHtmlFile() const {
  switch (GetConnectInfo().meetKind) {
    case MeetRoles::kPrivate: return L"meet_private.htm";
    case MeetRoles::kPublic: return L"meet_public.htm";
  }
  return L"meet.htm";
}

std::wstring CMeetView::GetCaption() const {
  return Replaced(Text(L"CAPTION_MEET"), L"%MEETNAME%", GetConnectInfo().meetName);
}

void CMeetView::SetRole(int role) { SetBodyAttribute("role", MeetRoles::RoleName(role)); }

void CMeetView::SetHost(int userId) {
  const bool own = userId != 0 && userId == MEET::SelfUserId();
  SetBodyAttribute("host", own ? L"true" : L"false");
}

void CMeetView::SetNetState(int state) {
  element net = GetRootElement().find_first("[id='CTRL_NETSTATE']");
  if (!net.is_valid()) return;
  net.set_attribute("vl", std::to_wstring(state).c_str());
  net.update(true);
}

CMeetPage* CMeetView::FindPage(int type) const {
  for (MEET::IConfProcessor* processor : Processors()) {
    auto* page = dynamic_cast<CMeetPage*>(processor);
    if (page && page->GetPageType() == type && ::IsWindow(page->m_hWnd)) return page;
  }
  return nullptr;
}

LRESULT CMeetView::OnDocumentComplete() {
  SetRole(static_cast<int>(GetConnectInfo().role));
  return 0;
}

LRESULT CMeetView::OnCreateControl(LPNMHL_CREATE_CONTROL request) {
  const std::wstring id = element(request->helement).attribute("id");
  for (const PageRow& row : pages_) {
    if (id != Platform::Utf8ToWide(row.element)) continue;
    request->outControlHwnd =
        row.page->Create(request->inHwndParent, RECT{0, 0, 0, 0}, nullptr, kViewStyle, 0, row.controlId);
    return 0;
  }
  return 0;
}

LRESULT CMeetView::OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) {
  HWND window = notice->inoutControlHwnd;
  if (!window) return 0;
  for (const PageRow& row : pages_) {
    if (row.page->m_hWnd != window) continue;
    row.page->DestroyWindow();
    notice->inoutControlHwnd = nullptr;
    return 0;
  }
  return 0;
}

LRESULT CMeetView::OnCreatePage() {
  CTools::ClearPrinterFolders();
  OnConnectResult(Connect(), true);
  return 0;
}

// The first connect shows the window; a reconnect only restarts the upkeep. An attempt too soon
// after the last comes back from the connect timer. Failing either, the window says so once and
// closes itself 10 s later, trying nothing more.
void CMeetView::OnConnectResult(int result, bool first) {
  if (result == kConnectLater) {
    firstPending_ = first;
    SetTimer(m_hWnd, kConnectTimer, ConnectDelay(), nullptr);
    return;
  }
  if (result != 0) {
    if (first) OpenAudio();
    SetTimer(m_hWnd, kTickTimer, kTickMs, nullptr);
    if (first) ::PostMessageW(Frame(), htmlayout::WM_FRAME_TOFRONT, 1, 0);
    return;
  }
  closing_ = true;
  KillTimer(m_hWnd, kTickTimer);
  SetNetState(GetConnectState());
  MsgrMgr::Instance()->ShowNotify(Text(L"MSG_MEET_NETDOWN"), first ? 3 : 8);
  SetTimer(m_hWnd, kCloseTimer, kCloseMs, nullptr);
}

void CMeetView::OnConnectTimer() {
  KillTimer(m_hWnd, kConnectTimer);
  if (!closing_) OnConnectResult(Connect(), firstPending_);
}

LRESULT CMeetView::OnDestoryPage() {
  SendMemberLeave();
  Sleep(kLeaveGraceMs);
  for (UINT_PTR timer : {kTickTimer, kCloseTimer, kConnectTimer, kPrivateChairTimer, kClockTimer}) {
    KillTimer(m_hWnd, timer);
  }
  Tessel* core = Tessel::Instance();
  if (HWND invite = core->QueryFrame(FrameKind::kInviteSend, static_cast<int>(GetConnectInfo().meetId), 0, nullptr)) {
    core->CloseFrame(invite);
  }
  CloseAudio();
  StopRecord();
  PostMeetClosed();
  Disconnect();
  return 0;
}

void CMeetView::PostMeetClosed() {
  auto closed = boost::make_shared<UI::MeetClosedT<UI::UiData>>();
  const MeetConnectInfo& info = GetConnectInfo();
  closed->meet_id = static_cast<int32_t>(info.meetId);
  closed->kind = static_cast<int32_t>(info.meetKind);
  closed->peer_id = info.meetKind == MeetRoles::kPrivate ? partnerId_ : 0;
  closed->duration = ClassSeconds();
  closed->store_context = exitSaved_;
  Tessel::Instance()->PostDataToSelf(closed);
}

// Cancel leaves the question to the pages; OK lets the frame close, and the chairman's pages
// store the class's context first.
LRESULT CMeetView::OnUiData_CloseQuery(UI::CloseQueryT<UI::UiData>&, int& handled) {
  const MeetConnectInfo& info = GetConnectInfo();
  const bool chairman = IsChairman();
  const wchar_t* key = info.meetKind == MeetRoles::kPrivate ? L"MSGBOX_MEET_PRIVATE_EXIT"
                       : chairman                           ? L"MSGBOX_MEET_SAVEEXIT"
                                                            : L"MSGBOX_MEET_EXIT";
  if (CTools::MsgBox(Frame(), Text(key).c_str(), nullptr, MB_OKCANCEL) != IDOK) {
    handled = 0;
    return 0;
  }
  handled = 1;
  if (!chairman) return 0;
  exitSaved_ = true;
  UI::SaveContextT<UI::UiData> save;
  save.path = CTask_StoreMeet::ContextFolder(static_cast<int>(info.meetId));
  int answer = 0;
  Tessel::Instance()->PerformData(m_hWnd, &save, &answer);
  if (endClass_) doSetMeetmode(MeetRoles::kEnded);
  return 0;
}

void CMeetView::QueryCloseMeeting() {
  if (InterlockedExchange(&closeQuestion_, 1) != 0) return;
  HWND frame = Frame();
  if (CTools::MsgBox(frame, Text(L"MSGBOX_MODE_CLOSE").c_str(), nullptr, MB_OKCANCEL) == IDOK && ::IsWindow(frame)) {
    Tessel::Instance()->CloseFrame(frame);
  }
  InterlockedExchange(&closeQuestion_, 0);
}
