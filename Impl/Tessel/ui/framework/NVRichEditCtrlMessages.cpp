// The send box's message map: Enter, the mouse, the context menu, dropped files and links.
#include "Common/LanguageTable.h"
#include "Platform/user/DropFiles.h"
#include "Platform/user/InputState.h"
#include "Platform/user/Menus.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tools.h"
#include "Tessel/ui/framework/NVRichEditCtrl.h"

namespace {

bool Held(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

bool NVRichEditCtrl::SendOnEnter(WPARAM key) {
  if (key != VK_RETURN || Held(VK_SHIFT) || Held(VK_CONTROL)) return false;
  swallowReturn_ = true;
  ::SendMessageW(::GetParent(m_hWnd), kMsgSend, 0, 0);
  return true;
}

void NVRichEditCtrl::ShowContextMenu() {
  const CLanguageTable& texts = GetLanguageTable();
  const int selection = static_cast<int>(::SendMessageW(m_hWnd, EM_SELECTIONTYPE, 0, 0));
  const UINT selected = selection != SEL_EMPTY ? MF_ENABLED : MF_GRAYED;
  HMENU menu = CreatePopupMenu();
  auto item = [&](UINT enabled, UINT id, const wchar_t* key) {
    AppendMenuW(menu, MF_STRING | enabled, id, texts.GetText(key).c_str());
  };
  item(::SendMessageW(m_hWnd, EM_CANUNDO, 0, 0) ? MF_ENABLED : MF_GRAYED, kCmdUndo, L"RICHEDIT_MENUITEM_UNDO");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  item(selected, kCmdCut, L"RICHEDIT_MENUITEM_CUT");
  item(selected, kCmdCopy, L"RICHEDIT_MENUITEM_COPY");
  item(selected, kCmdClear, L"RICHEDIT_MENUITEM_CLEAR");
  item(::SendMessageW(m_hWnd, EM_CANPASTE, 0, 0) ? MF_ENABLED : MF_GRAYED, kCmdPaste, L"RICHEDIT_MENUITEM_PASTE");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  item(MF_ENABLED, kCmdSelectAll, L"RICHEDIT_MENUITEM_SELALL");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  item(MF_ENABLED, kCmdFonts, L"RICHEDIT_MENUITEM_SETFONTS");
  POINT at{};
  GetCursorPos(&at);
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, m_hWnd, nullptr);
  DestroyMenu(menu);
}

void NVRichEditCtrl::OnCommand(UINT id) {
  switch (id) {
    case kCmdUndo: ::SendMessageW(m_hWnd, EM_UNDO, 0, 0); break;
    case kCmdCut: ::SendMessageW(m_hWnd, WM_CUT, 0, 0); break;
    case kCmdCopy: ::SendMessageW(m_hWnd, WM_COPY, 0, 0); break;
    case kCmdClear: ::SendMessageW(m_hWnd, WM_CLEAR, 0, 0); break;
    case kCmdPaste: ::SendMessageW(m_hWnd, WM_PASTE, 0, 0); break;
    case kCmdSelectAll: ::SendMessageW(m_hWnd, EM_SETSEL, 0, -1); break;
    case kCmdFonts: SetFonts(); break;
    default: break;
  }
}

void NVRichEditCtrl::OnDropFiles(WPARAM wParam) {
  auto drop = reinterpret_cast<HDROP>(wParam);
  if (DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0) == 1) {
    wchar_t path[260] = {};
    DragQueryFileW(drop, 0, path, 260);
    ::SendMessageW(::GetParent(m_hWnd), kMsgDropFile, reinterpret_cast<WPARAM>(path), 0);
  }
  DragFinish(drop);
}

void NVRichEditCtrl::OnLink(const ENLINK& link) {
  if (link.msg != WM_LBUTTONDOWN) return;
  ::SendMessageW(m_hWnd, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&link.chrg));
  std::wstring address(static_cast<size_t>(link.chrg.cpMax - link.chrg.cpMin) + 1, L'\0');
  address.resize(static_cast<size_t>(::SendMessageW(m_hWnd, EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(&address[0]))));
  // Only web and mail addresses open: a file or another scheme in pasted text could start a
  // program or open a local document.
  CTools::OpenAddress(address);
}

BOOL NVRichEditCtrl::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                          DWORD mapId) {
  if (mapId != 0) return FALSE;
  result = 0;
  switch (message) {
    case WM_CREATE:
      result = DefWindowProc(message, wParam, lParam);
      ::SendMessageW(m_hWnd, EM_SETEVENTMASK, 0, ENM_LINK | ENM_DROPFILES | ENM_REQUESTRESIZE | ENM_SCROLL);
      ::SendMessageW(m_hWnd, EM_SETMODIFY, TRUE, 0);
      InitFormats();
      DragAcceptFiles(m_hWnd, TRUE);
      return TRUE;
    case WM_DESTROY:
      DragAcceptFiles(m_hWnd, FALSE);
      return FALSE;
    case WM_KEYDOWN:
      swallowReturn_ = false;
      return SendOnEnter(wParam) ? TRUE : FALSE;
    case WM_CHAR:
      if (!swallowReturn_ || wParam != L'\r') return FALSE;
      swallowReturn_ = false;
      return TRUE;
    case WM_FORWARDMSG: {
      // A key pre-translated for the box: the send key is taken here, the rest goes its way.
      const MSG* forwarded = reinterpret_cast<const MSG*>(lParam);
      result = forwarded && forwarded->message == WM_KEYDOWN && SendOnEnter(forwarded->wParam) ? 1 : 0;
      return TRUE;
    }
    case WM_LBUTTONDOWN:
      ::SetFocus(m_hWnd);
      return FALSE;
    case WM_RBUTTONDOWN:
      ShowContextMenu();
      return TRUE;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam));
      return TRUE;
    case WM_MOUSEWHEEL:
      ::SendMessageW(m_hWnd, WM_VSCROLL, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
      return FALSE;
    case WM_DROPFILES:
      OnDropFiles(wParam);
      return TRUE;
    case OCM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (!header || header->code != EN_LINK) return FALSE;
      OnLink(*reinterpret_cast<const ENLINK*>(lParam));
      return TRUE;
    }
    default:
      return FALSE;
  }
}
