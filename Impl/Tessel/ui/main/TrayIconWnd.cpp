#include "Tessel/ui/main/TrayIconWnd.h"

#include <algorithm>
#include <cwchar>

#include "Common/LanguageTable.h"
#include "Common/LibResource.h"
#include "Common/LogHelper.h"
#include "Platform/comctl/CommCtrl.h"
#include "Platform/user/Dialogs.h"
#include "Platform/user/InputState.h"
#include "Platform/user/Menus.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/User.h"
#include "Platform/user/WindowIcon.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/events/UiEvents.h"

namespace {

const wchar_t* const kIconNames[] = {L"ONLINE", L"BUSY", L"LEAVE", L"OFFLINE"};
const int kOffline = 3;
const size_t kTipLength = sizeof(NOTIFYICONDATAW::szTip) / sizeof(WCHAR) - 1;

std::wstring Text(const wchar_t* key) { return GetLanguageTable().GetText(key); }

}  // namespace

TrayIconWnd::TrayIconWnd() { Create(nullptr, RECT{0, 0, 0, 0}); }

TrayIconWnd::~TrayIconWnd() {
  if (IsWindow()) DestroyWindow();
  for (HICON icon : statusIcons_) DestroyIcon(icon);
}

BOOL TrayIconWnd::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                       DWORD mapId) {
  if (mapId != 0) return FALSE;
  result = 0;
  switch (message) {
    case WM_CREATE:
      Tessel::Instance()->RegisterFrame(window);
      LoadStatusIcons();
      AddTray();
      return TRUE;
    case WM_DESTROY: {
      Tessel::Instance()->UnregisterFrame(window);
      NOTIFYICONDATAW gone{};
      gone.cbSize = NOTIFYICONDATAW_V3_SIZE;
      gone.hWnd = window;
      gone.uID = kIconId;
      Shell_NotifyIconW(NIM_DELETE, &gone);
      return TRUE;
    }
    case WM_COMMAND:
      OnCommand(static_cast<UINT>(wParam));
      return TRUE;
    case kMsgIcon:
      ShowMenu(static_cast<UINT>(lParam));
      return TRUE;
    // Not answered: every other frame hears these too.
    case UI::PersonInfoChangedT<UI::UiData>::kType:
    case UI::ClientStateChangedT<UI::UiData>::kType:
      Refresh();
      return TRUE;
    case UI::QueryFrameT<UI::UiData>::kType:
      result = OnQueryFrame(wParam, lParam);
      return TRUE;
  }
  return FALSE;
}

LRESULT TrayIconWnd::OnQueryFrame(WPARAM wParam, LPARAM lParam) {
  const auto* query = dynamic_cast<const UI::QueryFrameT<UI::UiData>*>(reinterpret_cast<SmartData::IData*>(wParam));
  const bool match = query && query->kind == kFrameKind;
  if (int* answer = reinterpret_cast<int*>(lParam)) *answer = match ? 1 : 0;
  return match ? reinterpret_cast<LRESULT>(m_hWnd) : 0;
}

void TrayIconWnd::LoadStatusIcons() {
  CLibResource* library = GetLibResource();
  HMODULE module = library ? library->GetModule() : nullptr;
  const int cx = GetSystemMetrics(SM_CXICON);
  const int cy = GetSystemMetrics(SM_CYICON);
  for (int status = 0; status < 4; ++status) {
    statusIcons_[status] = static_cast<HICON>(LoadImageW(module, kIconNames[status], IMAGE_ICON, cx, cy, 0));
  }
  iconData_.hIcon = statusIcons_[kOffline];
}

void TrayIconWnd::AddTray() {
  iconData_ = NOTIFYICONDATAW{};
  iconData_.cbSize = NOTIFYICONDATAW_V3_SIZE;
  iconData_.hWnd = m_hWnd;
  iconData_.uID = kIconId;
  iconData_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  iconData_.uCallbackMessage = kMsgIcon;
  iconData_.hIcon = statusIcons_[kOffline];
  const std::wstring tip = Text(L"KIVO").substr(0, kTipLength);
  std::wmemcpy(iconData_.szTip, tip.c_str(), tip.size() + 1);
  if (!Shell_NotifyIconW(NIM_ADD, &iconData_)) {
    CLogHelper::Log(8, L"TrayIconWnd::AddTray()", L"Shell_NotifyIcon Failed");
  }
}

void TrayIconWnd::Refresh() {
  const int status = Tessel::Instance()->GetMyStatus();
  if (status >= 0 && status <= kOffline) {
    currentStatus_ = status;
    iconData_.hIcon = statusIcons_[status];
    Shell_NotifyIconW(NIM_MODIFY, &iconData_);
  }
  UpdateTip();
}

void TrayIconWnd::UpdateTip() {
  const Tessel* core = Tessel::Instance();
  std::wstring tip = Text(L"KIVO") + L"(" + core->GetLocalVersionText() + L")\r\n";
  if (core->GetClientState() == Tessel::kOnline) {
    tip += core->GetFullname() + L"(" + core->GetMyStatusText() + L")\r\n" + core->GetAccount();
  } else {
    tip += core->GetMyStatusText();
  }
  // The field holds 127 characters and its zero.
  tip.resize(std::min(tip.size(), kTipLength));
  std::wmemcpy(iconData_.szTip, tip.c_str(), tip.size() + 1);
  Shell_NotifyIconW(NIM_MODIFY, &iconData_);
}

void TrayIconWnd::ShowMenu(UINT mouseMessage) {
  if (mouseMessage == WM_LBUTTONDBLCLK) {
    PostMessageW(Tessel::Instance()->GetHwnd(), Tessel::kMsgShowMainWindow, 0, 0);
  } else if (mouseMessage == WM_RBUTTONUP) {
    TrackMenu();
  }
}

void TrayIconWnd::TrackMenu() {
  POINT at{0, 0};
  GetCursorPos(&at);
  const Tessel* core = Tessel::Instance();
  const int state = core->GetClientState();
  HMENU menu = CreatePopupMenu();
  if (HMENU status = CreatePopupMenu()) {
    struct Item {
      UINT id;
      const wchar_t* key;
    };
    static const Item kItems[] = {{kCmdStatusOffline, L"TRAY_MENUITEM_STATUS_OFFLINE"},
                                  {kCmdStatusBusy, L"TRAY_MENUITEM_STATUS_BUSY"},
                                  {kCmdStatusLeave, L"TRAY_MENUITEM_STATUS_LEAVE"},
                                  {kCmdStatusOnline, L"TRAY_MENUITEM_STATUS_ONLINE"}};
    for (const Item& item : kItems) AppendMenuW(status, MF_STRING, item.id, Text(item.key).c_str());
    const int mine = core->GetMyStatus();
    const UINT checked = mine == 3 ? kCmdStatusOffline : mine == 1 ? kCmdStatusBusy : mine == 2 ? kCmdStatusLeave
                                                                                              : kCmdStatusOnline;
    CheckMenuItem(status, checked, MF_BYCOMMAND | MF_CHECKED);
    const UINT grey = state == Tessel::kOffline ? MF_GRAYED : 0;
    AppendMenuW(menu, MF_POPUP | grey, reinterpret_cast<UINT_PTR>(status), Text(L"TRAY_MENUITEM_STATUS_CHANGE").c_str());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  }
  AppendMenuW(menu, MF_STRING | (state == Tessel::kOnline ? 0 : MF_GRAYED), kCmdLogoff,
              Text(L"TRAY_MENUITEM_LOGOFF").c_str());
  AppendMenuW(menu, MF_STRING, kCmdExit, Text(L"TRAY_MENUITEM_EXIT").c_str());
  // A pointer on no monitor (a screen gone since) still gets its menu where it can be seen.
  if (!MonitorFromPoint(at, MONITOR_DEFAULTTONULL)) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (GetMonitorInfoW(MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST), &monitor)) {
      at.x = std::max(monitor.rcWork.left, std::min(at.x, monitor.rcWork.right));
    }
  }
  TrackPopupMenu(menu, 0, at.x, at.y, 0, m_hWnd, nullptr);
  DestroyMenu(menu);  // and the status menu with it
}

void TrayIconWnd::OnCommand(UINT id) {
  if (id >= kCmdStatusOnline && id <= kCmdStatusLast) {
    Tessel::Instance()->ChangeMyInfo(nullptr, nullptr, nullptr, static_cast<int>(id - kCmdStatusOnline), -1);
  } else if (id == kCmdLogoff) {
    ConfirmExit(L"MSGBOX_LOGOFFKIVO", Tessel::kExitLogoff);
  } else if (id == kCmdExit) {
    ConfirmExit(L"MSGBOX_EXITKIVO", Tessel::kExitEnd);
  }
}

void TrayIconWnd::ConfirmExit(const wchar_t* key, int code) {
  if (CTools::MsgBox(m_hWnd, Text(key).c_str(), nullptr, MB_OKCANCEL | MB_SYSTEMMODAL) != IDOK) return;
  PostMessageW(Tessel::Instance()->GetHwnd(), Tessel::kMsgExit, static_cast<WPARAM>(code), 0);
}
