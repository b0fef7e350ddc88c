#include "Tessel/ui/meeting/MeetPage_PPTCastShare.h"

#include <boost/make_shared.hpp>
#include <cwctype>

#include "Common/LanguageTable.h"
#include "Common/LibKillProcDll.h"
#include "Common/LogHelper.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/Clock.h"
#include "Platform/office/DocHelper.h"
#include "Platform/user/ChildOfClass.h"
#include "Platform/user/User.h"
#include "Tessel/core/ScreenTools.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/ui/meeting/MeetShareBaseCtrl.h"

using htmlayout::dom::element;

namespace {

typedef MEET::CastScreenT<MEET::MeetData> CastScreen;
typedef MEET::StopCastScreenT<MEET::MeetData> StopCastScreen;
typedef MEET::MemberJoinT<MEET::MeetData> MemberJoin;
typedef UI::MeetChangedT<UI::UiData> MeetChanged;
typedef UI::ClosePageT<UI::UiData> ClosePage;

bool IsDeck(const std::wstring& path) {
  const size_t dot = path.rfind(L'.');
  if (dot == std::wstring::npos) return false;
  std::wstring extension = path.substr(dot + 1);
  for (wchar_t& c : extension) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return extension == L"ppt" || extension == L"pptx";
}

}  // namespace

CMeetPage_PPTCastShare::CMeetPage_PPTCastShare(MEET::CMeetClient& client) : CMeetPage(client), cast_(client) {
  Register();
}

CMeetPage_PPTCastShare::~CMeetPage_PPTCastShare() {
  Unregister();
  CloseAllPageCtrls();
}

BOOL CMeetPage_PPTCastShare::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                                  LRESULT& result, DWORD mapId) {
  if (mapId == 0 && window == m_hWnd) {
    if (message == WM_TIMER && wParam == kCastTimer) {
      OnCastTimer();
      result = 0;
      return TRUE;
    }
    if (message == WM_HTMLCOMMAND && wParam == HTMLCMD_BUTTON_CLICK && lParam &&
        std::wstring(reinterpret_cast<const HtmlCommandRecord*>(lParam)->id) == L"BTN_SHARE_PPT") {
      OnSharePpt();
      result = 0;
      return TRUE;
    }
    if (message == WM_DESTROY) {
      // Nothing may cast a window of a page that goes.
      KillTimer(m_hWnd, kCastTimer);
      cast_.CloseSession();
    }
  }
  return CMeetPage::ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
}

BOOL CMeetPage_PPTCastShare::OnMeetEvent(UINT, SmartData::IData* event, int* handled, LRESULT& result) {
  result = 0;
  if (const auto* close = dynamic_cast<const ClosePage*>(event)) {
    OnClosePage(static_cast<ULONG>(close->page));
    if (handled) *handled = 1;
    return TRUE;
  }
  if (const auto* cast = dynamic_cast<const CastScreen*>(event)) {
    OnCastScreen(*cast);
  } else if (const auto* stop = dynamic_cast<const StopCastScreen*>(event)) {
    if (cast_.HasSession() && stop->cast_session == cast_.SessionId()) CloseSession();
  } else if (const auto* join = dynamic_cast<const MemberJoin*>(event)) {
    OnMemberJoin(*join);
  } else if (const auto* changed = dynamic_cast<const MeetChanged*>(event)) {
    OnMeetChanged(*changed);
  } else {
    return FALSE;
  }
  // The other pages see these too.
  if (handled) *handled = 0;
  return TRUE;
}

LRESULT CMeetPage_PPTCastShare::OnCreateControl(LPNMHL_CREATE_CONTROL request) {
  element widget(request->helement);
  if (widget.attribute("id") == L"CTRL_CANVAS") {
    const ScreenTools& tools = GetScreenTools();
    if (::IsWindow(canvas_) || !tools.createCanvas) return 0;
    canvas_ = tools.createCanvas(request->inHwndParent, RECT{0, 0, 0, 0}, kCanvasControl);
    if (canvas_) SetWindowLongPtrW(canvas_, GWL_STYLE, kCanvasStyle);
    request->outControlHwnd = canvas_;
    return 0;
  }
  if (widget.attribute("type") != L"control") return 0;
  CMeetShareBaseCtrl* control = FindPageCtrl(static_cast<ULONG>(wcstoul(widget.attribute("page_id").c_str(), nullptr, 10)));
  if (control && !control->m_hWnd) control->Create(m_hWnd, RECT{0, 0, 0, 0}, nullptr, kViewStyle);
  if (control) request->outControlHwnd = control->m_hWnd;
  return 0;
}

LRESULT CMeetPage_PPTCastShare::OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) {
  HWND window = notice->inoutControlHwnd;
  if (!window) return 0;
  if (window == canvas_) {
    ::DestroyWindow(canvas_);
    canvas_ = nullptr;
  } else {
    ClosePageCtrl(window);
  }
  notice->inoutControlHwnd = nullptr;
  return 0;
}

CMeetShareBaseCtrl* CMeetPage_PPTCastShare::AddPage(ULONG id, int type, ULONG creator, const std::wstring& localPath,
                                                    const std::wstring& fileUrl, const std::string& pageInfo) {
  ShareCtrlParams params;
  params.pageId = id;
  params.shareType = type;
  params.creator = creator;
  params.hostId = client_.GetConnectInfo().chairmanId;
  params.localPath = localPath;
  params.fileUrl = fileUrl;
  params.uploadAddress = client_.GetConnectInfo().fileServer;
  params.container = this;
  params.penMode = PenMode();
  CMeetShareBaseCtrl* control = CreatePageCtrl(params);
  if (!control) return nullptr;
  if (!pageInfo.empty()) control->ParsePageInfo(pageInfo.data(), static_cast<int>(pageInfo.size()));
  element box = GetRootElement().find_first("[id='BOX_CONTROL']");
  if (box.is_valid()) {
    element widget = element::create("widget");
    const std::wstring number = std::to_wstring(id);
    widget.set_attribute("type", L"control");
    widget.set_attribute("page_id", number.c_str());
    widget.set_attribute("id", (L"control_" + number).c_str());
    box.append(widget);
    box.update();
  }
  SetTimer(m_hWnd, kCastTimer, kCastTimerMs, nullptr);
  SetBodyAttribute("share", L"start");
  return control;
}

void CMeetPage_PPTCastShare::RemovePage(ULONG id) {
  element box = GetRootElement().find_first("[id='BOX_CONTROL']");
  if (box.is_valid()) {
    element widget = box.find_first("[id='control_%lu']", static_cast<unsigned long>(id));
    if (widget.is_valid()) widget.destroy();
    box.update();
  }
  // A control whose element never made its window goes here.
  if (FindPageCtrl(id)) RemovePageCtrl(id);
  SetBodyAttribute("share", L"stop");
}

bool CMeetPage_PPTCastShare::IsChairman() const {
  const int self = MEET::SelfUserId();
  return self != 0 && static_cast<int>(client_.GetConnectInfo().chairmanId) == self;
}

void CMeetPage_PPTCastShare::OnSharePpt() {
  if (!IsChairman()) return;
  while (IsPresentationAppRunning()) {
    if (!StopPresentationApp(true)) return;
    if (IsPresentationAppRunning()) Sleep(1000);
  }
  std::wstring path;
  if (!CTools::FileDialog(m_hWnd, path, true, 0x02) || !IsDeck(path)) return;
  if (CMeetShareBaseCtrl* control = AddPage(NewPageId(), CMeetShareBaseCtrl::kSlides, MEET::SelfUserId(), path,
                                            std::wstring(), std::string())) {
    castPageId_ = control->PageId();
  }
}

HWND CMeetPage_PPTCastShare::FindSlideShowWindow() const {
  CMeetShareBaseCtrl* control = FindPageCtrl(castPageId_);
  if (!control || !control->PageWindow() || !::IsWindow(control->PageWindow())) return nullptr;
  HWND container = Platform::ChildOfClass(control->PageWindow(), L"PPT_AX_CONTAINER");
  return container ? Platform::ChildOfClass(container, L"screenClass") : nullptr;
}

// Keeps trying each second while the show's window exists: the directory, the table or the cast
// server may answer the next time.
void CMeetPage_PPTCastShare::OnCastTimer() {
  if (cast_.HasSession()) {
    KillTimer(m_hWnd, kCastTimer);
    return;
  }
  HWND show = FindSlideShowWindow();
  if (!show) return;
  const int session = cast_.Startup(show);
  if (session <= 0) return;
  SetBodyAttribute("share", L"start");
  cast_.SendCastScreen(0);
  CLogHelper::Log(8, L"CMeetPage_PPTCastShare::OnTimer()", L"Join Session[%d] success", session);
}

void CMeetPage_PPTCastShare::OnCastScreen(const CastScreen& record) {
  if (MeetMode() != kSlideCastMode) return;
  // Only the chairman casts, and only from a cast server the client knows: anyone else's record
  // would make every member connect wherever it names.
  const int sender = MEET::HeaderSender(record);
  if (sender == 0 || sender != static_cast<int>(client_.GetConnectInfo().chairmanId)) return;
  Netlib::SocketAddress address;
  if (!NetHelper::ParseAddressW(record.cast_address.c_str(), &address)) {
    CLogHelper::Log(1, L"CScreenCanvas::Startup()", L"CAST ADDR:%ls INVALID", record.cast_address.c_str());
    return;
  }
  if (!cast_.IsKnownServer(address)) {
    CLogHelper::Log(1, L"CScreenCanvas::Startup()", L"CAST ADDR:%ls UNKNOWN", record.cast_address.c_str());
    return;
  }
  CloseSession();
  if (cast_.JoinSession(record.cast_session, address, canvas_) > 0) SetBodyAttribute("share", L"start");
}

void CMeetPage_PPTCastShare::OnMemberJoin(const MemberJoin& record) {
  const int target = MEET::HeaderExtra(record);
  if (MeetMode() != kSlideCastMode || (target != 0 && target != MEET::SelfUserId()) || !IsChairman()) return;
  cast_.SendCastScreen(MEET::HeaderSender(record));
}

void CMeetPage_PPTCastShare::OnMeetChanged(const MeetChanged& changed) {
  if (changed.chairman) {
    const ULONG chairman = client_.GetConnectInfo().chairmanId;
    SetHostAll(chairman);
    if (!IsChairman()) PostClosePage();
  }
  if (!changed.mode) return;
  if (MeetMode() != kSlideCastMode) {
    PostClosePage();
  } else if (IsChairman()) {
    cast_.SendCastScreen(0);
    CheckPresentationApp();
  }
}

void CMeetPage_PPTCastShare::PostClosePage() {
  auto close = boost::make_shared<ClosePage>();
  close->page = static_cast<int32_t>(castPageId_);
  Tessel::Instance()->PostData(m_hWnd, close);
}

// The session ends first: the show's window goes with its page, and the class is told of the
// end only while that window is there. Also without a slide-show page of its own, so a member's
// cast ends with the mode as well.
void CMeetPage_PPTCastShare::OnClosePage(ULONG pageId) {
  castPageId_ = 0;
  // No show is left to wait for.
  KillTimer(m_hWnd, kCastTimer);
  CloseSession();
  if (pageId > 0) RemovePage(pageId);
}

void CMeetPage_PPTCastShare::CloseSession() {
  cast_.CloseSession();
  SetBodyAttribute("share", L"stop");
}

bool CMeetPage_PPTCastShare::IsPresentationAppRunning() {
  CLibKillProcDll library;
  return library.IsLoaded() && library.FindProcByName(kPresentationApp) == 1;
}

bool CMeetPage_PPTCastShare::StopPresentationApp(bool ask) {
  CLibKillProcDll library;
  if (!library.IsLoaded()) return false;
  if (ask && CTools::MsgBox(m_hWnd, GetLanguageTable().GetText(L"MSGBOX_STOPPPT").c_str(), nullptr, MB_OKCANCEL) !=
                 IDOK) {
    return false;
  }
  library.KillProcByName(kPresentationApp);
  return true;
}

void CMeetPage_PPTCastShare::CheckPresentationApp() {
  if (checked_) return;
  // Asked again next time when the user keeps his show running.
  if (IsPresentationAppRunning() && !StopPresentationApp(true)) return;
  const bool ready = DocHelper_API_Check_PPT() == kDocHelperReady;
  checkResult_ = ready ? 1 : 0;
  SetBodyAttribute("ppt", ready ? L"true" : L"false");
  checked_ = 1;
}
