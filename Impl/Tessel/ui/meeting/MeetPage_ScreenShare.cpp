#include "Tessel/ui/meeting/MeetPage_ScreenShare.h"

#include <boost/make_shared.hpp>

#include "Common/LanguageTable.h"
#include "Common/LogHelper.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/User.h"
#include "Tessel/core/ScreenTools.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/meet/MeetMessages.h"
#include "Tessel/ui/meeting/MeetRoles.h"

using htmlayout::dom::element;

namespace {

const DWORD kCanvasStyle = 0x56000000;

typedef MEET::CastScreenT<MEET::MeetData> CastScreen;
typedef MEET::StopCastScreenT<MEET::MeetData> StopCastScreen;
typedef MEET::MemberJoinT<MEET::MeetData> MemberJoin;

}  // namespace

CMeetPage_ScreenShare::CMeetPage_ScreenShare(MEET::CMeetClient& client, const wchar_t* castLibrary)
    : CMeetPage(client), cast_(client, castLibrary) {
  Register();
}

CMeetPage_ScreenShare::~CMeetPage_ScreenShare() { Unregister(); }

BOOL CMeetPage_ScreenShare::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                                 LRESULT& result, DWORD mapId) {
  if (message == WM_HTMLCOMMAND && mapId == 0 && window == m_hWnd && wParam == HTMLCMD_BUTTON_CLICK) {
    const auto* command = reinterpret_cast<const HtmlCommandRecord*>(lParam);
    if (command && OnCommand(command->id)) {
      result = 0;
      return TRUE;
    }
  }
  return CMeetPage::ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
}

BOOL CMeetPage_ScreenShare::OnCommand(const std::wstring& id) {
  if (id == L"BTN_START" || id == L"BTN_DESKTOP") {
    PostShareEvent(boost::make_shared<UI::DesktopShareT<UI::UiData>>());
  } else if (id == L"BTN_APPLICATION") {
    PostShareEvent(boost::make_shared<UI::AppShareT<UI::UiData>>());
  } else if (id == L"BTN_STOP") {
    PostShareEvent(boost::make_shared<UI::StopShareT<UI::UiData>>());
  } else if (id == L"BTN_AUTOSIZE") {
    auto autosize = boost::make_shared<UI::AutosizeT<UI::UiData>>();
    autosize->value = autosize_ ? 0 : 1;
    PostShareEvent(autosize);
  } else {
    return FALSE;
  }
  return TRUE;
}

void CMeetPage_ScreenShare::PostShareEvent(const MEET::EventPtr& event) { client_.PostData(event); }

bool CMeetPage_ScreenShare::SelfIsChairman() const {
  const int self = MEET::SelfUserId();
  return self != 0 && static_cast<uint32_t>(self) == client_.GetConnectInfo().chairmanId;
}

LRESULT CMeetPage_ScreenShare::OnDestoryPage() {
  CloseSession();
  return CMeetPage::OnDestoryPage();
}

LRESULT CMeetPage_ScreenShare::OnCreateControl(LPNMHL_CREATE_CONTROL request) {
  if (element(request->helement).attribute("id") != L"CTRL_CANVAS" || ::IsWindow(canvas_)) return 0;
  const ScreenTools& tools = GetScreenTools();
  if (!tools.createCanvas) return 0;
  canvas_ = tools.createCanvas(request->inHwndParent, RECT{0, 0, 0, 0}, kCanvasControlId);
  if (canvas_) SetWindowLongPtrW(canvas_, GWL_STYLE, kCanvasStyle);
  request->outControlHwnd = canvas_;
  return 0;
}

LRESULT CMeetPage_ScreenShare::OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) {
  if (!notice->inoutControlHwnd || notice->inoutControlHwnd != canvas_) return 0;
  notice->inoutControlHwnd = nullptr;
  // A window the canvas holds goes back before the canvas goes.
  GiveBackShared();
  ::DestroyWindow(canvas_);
  canvas_ = nullptr;
  return 0;
}

BOOL CMeetPage_ScreenShare::OnMeetEvent(UINT type, SmartData::IData* event, int* handled, LRESULT& result) {
  bool consumed = true;
  switch (type) {
    case MemberJoin::kType: OnMemberJoin(event); return FALSE;
    case CastScreen::kType: OnCastScreen(event); return FALSE;
    case StopCastScreen::kType:
      OnStopCastScreen(event);
      result = 0;
      return FALSE;
    case UI::MeetChangedT<UI::UiData>::kType: OnMeetChanged(event); return FALSE;
    case UI::DesktopShareT<UI::UiData>::kType: OnDesktopShare(); break;
    case UI::AppShareT<UI::UiData>::kType: OnAppShare(); break;
    case UI::StopShareT<UI::UiData>::kType: CloseSession(); break;
    case UI::AutosizeT<UI::UiData>::kType:
      if (const auto* autosize = dynamic_cast<const UI::AutosizeT<UI::UiData>*>(event)) SetAutosize(autosize->value != 0);
      break;
    default: consumed = false;
  }
  if (!consumed) return FALSE;
  if (handled) *handled = 1;
  result = 0;
  return TRUE;
}

// The whole desktop goes to the class only from the chairman, and only once the user said so:
// everything on the screen is seen.
void CMeetPage_ScreenShare::OnDesktopShare() {
  if (cast_.HasSession() || !SelfIsChairman()) return;
  const std::wstring question = GetLanguageTable().GetText(L"MSGBOX_SHARE_DESKTOP");
  if (CTools::MsgBox(m_hWnd, question.c_str(), nullptr, MB_OKCANCEL) != IDOK) return;
  const int session = cast_.Startup(GetDesktopWindow());
  if (session <= 0) return;
  CLogHelper::Log(8, L"OnUiData_DesktopShare()", L"JOIN Session[%d] Success\r\n", session);
  cast_.SendCastScreen(0);
  SetBodyAttribute("share", L"start");
  client_.ShowMeetFrame(false);
  const ScreenTools& tools = GetScreenTools();
  recorderBar_ = tools.showRecorderBar ? tools.showRecorderBar() : nullptr;
}

// A window that cannot be cast goes back where it was.
void CMeetPage_ScreenShare::OnAppShare() {
  if (cast_.HasSession() || !SelfIsChairman()) return;
  const ScreenTools& tools = GetScreenTools();
  if (!tools.pickWindow || !tools.attachToCanvas) return;
  client_.ShowMeetFrame(false);
  HWND picked = nullptr;
  const bool chosen = tools.pickWindow(&picked) && ::IsWindow(picked);
  if (chosen && tools.attachToCanvas(canvas_, picked)) shared_ = picked;
  client_.ShowMeetFrame(true);
  if (!shared_) return;
  const int session = cast_.Startup(shared_);
  if (session <= 0) {
    GiveBackShared();
    return;
  }
  CLogHelper::Log(8, L"OnUiData_AppShare()", L"JOIN Session[%d]", session);
  cast_.SendCastScreen(0);
  SetBodyAttribute("share", L"start");
}

void CMeetPage_ScreenShare::GiveBackShared() {
  if (!shared_) return;
  const ScreenTools& tools = GetScreenTools();
  if (tools.attachToCanvas && ::IsWindow(canvas_)) tools.attachToCanvas(canvas_, nullptr);
  shared_ = nullptr;
}

void CMeetPage_ScreenShare::CloseSession() {
  SetBodyAttribute("share", L"stop");
  cast_.CloseSession();
  GiveBackShared();
  if (recorderBar_ && ::IsWindow(recorderBar_)) ::DestroyWindow(recorderBar_);
  recorderBar_ = nullptr;
  client_.ShowMeetFrame(true);
}

// Only the chairman's cast at a server of the meeting is watched: a record from anyone else, or
// naming another server, would have every member connect where its sender likes.
void CMeetPage_ScreenShare::OnCastScreen(const SmartData::IData* event) {
  const auto* cast = dynamic_cast<const CastScreen*>(event);
  if (!cast) return;
  const int sender = MEET::HeaderSender(*cast);
  if (sender == 0 || sender == MEET::SelfUserId() ||
      static_cast<uint32_t>(sender) != client_.GetConnectInfo().chairmanId) {
    return;
  }
  Netlib::SocketAddress address;
  const bool parsed = NetHelper::ParseAddressW(cast->cast_address.c_str(), &address);
  if (!parsed || !cast_.IsKnownServer(address)) {
    CLogHelper::Log(1, L"CMeetPage_ScreenShare::OnMeetData_CastScreen()", L"CAST ADDR:%ls INVALID",
                    cast->cast_address.c_str());
    return;
  }
  CloseSession();
  if (cast_.JoinSession(cast->cast_session, address, canvas_) > 0) SetBodyAttribute("share", L"start");
}

void CMeetPage_ScreenShare::OnStopCastScreen(const SmartData::IData* event) {
  const auto* stop = dynamic_cast<const StopCastScreen*>(event);
  if (stop && cast_.HasSession() && stop->cast_session == cast_.SessionId()) CloseSession();
}

// A member who joins while the desktop is shown is told of the cast.
void CMeetPage_ScreenShare::OnMemberJoin(const SmartData::IData* event) {
  const auto* join = dynamic_cast<const MemberJoin*>(event);
  if (!join || !SelfIsChairman() || !cast_.HasSession()) return;
  const int target = MEET::HeaderExtra(*join);
  if (target != 0 && target != MEET::SelfUserId()) return;
  if (client_.GetConnectInfo().meetMode != MeetRoles::kDesktop) return;
  const int newcomer = join->member.user_id;
  if (newcomer != 0 && newcomer != MEET::SelfUserId()) cast_.SendCastScreen(newcomer);
}

// A share stops when the chair is lost or the desktop mode ends. Only a page with a session
// asks: a member's own join changes chairman and mode too, and must not end the cast it is
// about to watch.
void CMeetPage_ScreenShare::OnMeetChanged(const SmartData::IData* event) {
  const auto* changed = dynamic_cast<const UI::MeetChangedT<UI::UiData>*>(event);
  if (!changed || !cast_.HasSession()) return;
  const bool lostChair = changed->chairman && !SelfIsChairman();
  const bool leftMode = changed->mode && client_.GetConnectInfo().meetMode != MeetRoles::kDesktop;
  if (lostChair || leftMode) PostShareEvent(boost::make_shared<UI::StopShareT<UI::UiData>>());
}

void CMeetPage_ScreenShare::SetAutosize(bool on) {
  autosize_ = on;
  element canvas = GetRootElement().find_first("[id='CTRL_CANVAS']");
  if (!canvas.is_valid()) return;
  if (on) {
    canvas.set_style_attribute("width", L"100%");
    canvas.set_style_attribute("height", L"100%");
  } else {
    const RECT rect = cast_.GetCastRect();
    canvas.set_style_attribute("width", (std::to_wstring(rect.right - rect.left) + L"px").c_str());
    canvas.set_style_attribute("height", (std::to_wstring(rect.bottom - rect.top) + L"px").c_str());
  }
  SetBodyAttribute("autosize", on ? L"true" : L"false");
  GetRootElement().find_first("body").update(true);
}
