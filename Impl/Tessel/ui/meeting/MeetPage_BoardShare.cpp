#include "Tessel/ui/meeting/MeetPage_BoardShare.h"

#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/User.h"
#include "Platform/kernel/Clock.h"
#include "Tessel/ui/meeting/MeetShareBaseCtrl.h"

CMeetPage_BoardShare::CMeetPage_BoardShare(MEET::CMeetClient& client)
    : CMeetSharePage(client, kListKind, L"share_wb") {}

LRESULT CMeetPage_BoardShare::OnCreatePage() {
  ::SetTimer(m_hWnd, kPageTimer, kPageTimerMs, nullptr);
  SetBodyAttribute("share", L"start");
  return 0;
}

LRESULT CMeetPage_BoardShare::OnDestoryPage() {
  SetBodyAttribute("share", L"stop");
  return CMeetSharePage::OnDestoryPage();
}

BOOL CMeetPage_BoardShare::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                                LRESULT& result, DWORD mapId) {
  if (CMeetSharePage::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (mapId != 0 || window != m_hWnd || message != WM_HTMLCOMMAND || !lParam) return FALSE;
  const std::wstring id = reinterpret_cast<const HtmlCommandRecord*>(lParam)->id;
  const bool add = (wParam == HTMLCMD_COMMAND && id == L"CMD_ADDPAGE") ||
                   (wParam == HTMLCMD_BUTTON_CLICK && id == L"BTN_ADDPAGE");
  if (!add) return FALSE;
  AddBoardPage();
  result = 0;
  return TRUE;
}

void CMeetPage_BoardShare::AddBoardPage() {
  if (!IsChairman(Self())) return;
  AddPage(NewPageId(), CMeetShareBaseCtrl::kBoard, static_cast<ULONG>(Self()), std::wstring(), std::wstring(),
          std::string());
}

CMeetShareBaseCtrl* CMeetPage_BoardShare::AddPage(ULONG id, int type, ULONG creator, const std::wstring&,
                                                  const std::wstring&, const std::string& pageInfo) {
  ShareCtrlParams params;
  params.pageId = id;
  params.shareType = type;
  params.creator = creator;
  params.hostId = MayOperate() ? static_cast<ULONG>(Self()) : 0;
  params.container = this;
  params.penMode = PenMode();
  return ShowPage(params, pageInfo, std::wstring());
}

void CMeetPage_BoardShare::OnPageTimer() {
  const DWORD now = GetTickCount();
  const bool chairman = IsChairman(Self());
  if (now - lastCacheSave_ > kCacheSaveMs && chairman && InDrawMode()) {
    SaveCache(std::wstring());
    lastCacheSave_ = now;
  }
  if (now - lastSend_ <= kSendWindowMs) return;
  lastSend_ = now;
  if (!SelectionChanged() || !chairman) return;
  SendPageList(0, SelectedPageId(), false);
  SetSelectionChanged(false);
}

// Only the new chairman tells the class its pages: every member sending its own list would
// overwrite the chairman's with whatever each happened to have.
void CMeetPage_BoardShare::OnMeetChanged(const UI::MeetChangedT<UI::UiData>& changed) {
  if (changed.chairman && IsChairman(Self())) SendPageList(0, SelectedPageId(), true);
  if (!changed.chairman && !changed.mic_position) return;
  const ULONG host = MayOperate() ? static_cast<ULONG>(Self()) : 0;
  SetHostAll(host);
  SetHost(static_cast<int>(host));
}

void CMeetPage_BoardShare::OnCacheLoaded(const std::string&) {
  if (IsChairman(Self())) SendPageList(0, SelectedPageId(), true);
}
