#include "Tessel/kivoshare_draw/CustomEdit.h"

#include <algorithm>
#include <string>

#include "Platform/gdi/Fonts.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/GlobalMemory.h"
#include "Platform/user/Clipboard.h"
#include "Platform/user/Edit.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/Window.h"
#include "Platform/user/WindowState.h"

namespace DRAW_SHAPE {
namespace {

const wchar_t kClassName[] = L"DrawShapeCustomEdit";
WNDPROC g_editProc = nullptr;

LRESULT CALLBACK CustomEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
      CCustomEdit::FitHeight(window);
      return 0;
    case WM_PASTE:
      CCustomEdit::AppendClipboardText(window);
      return 0;
    default:
      return CallWindowProcW(g_editProc, window, message, wParam, lParam);
  }
}

bool RegisterSuperclass() {
  static const bool registered = [] {
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    if (!GetClassInfoExW(nullptr, L"EDIT", &info)) return false;
    g_editProc = info.lpfnWndProc;
    info.lpfnWndProc = &CustomEditProc;
    info.lpszClassName = kClassName;
    return RegisterClassExW(&info) != 0;
  }();
  return registered;
}

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, &text[0], static_cast<int>(text.size()))));
  return text;
}

}  // namespace

HWND CCustomEdit::Create(HWND parent, int x, int y, int width, int height, DWORD style) {
  if (!RegisterSuperclass()) return nullptr;
  m_hWnd = CreateWindowExW(0, kClassName, L"", style, x, y, width, height, parent, nullptr, nullptr, nullptr);
  return m_hWnd;
}

void CCustomEdit::FitHeight(HWND window) {
  HDC dc = CreateCompatibleDC(nullptr);
  auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0));
  if (font) SelectObject(dc, font);
  TEXTMETRICW metrics{};
  const BOOL measured = GetTextMetricsW(dc, &metrics);
  DeleteDC(dc);
  if (!measured) return;
  const LONG lines = static_cast<LONG>(SendMessageW(window, EM_GETLINECOUNT, 0, 0));
  const int height = metrics.tmHeight * std::max<LONG>(1, lines) + 5;
  RECT r{};
  GetWindowRect(window, &r);
  if (r.bottom - r.top == height) return;
  POINT origin{r.left, r.top};
  ScreenToClient(GetParent(window), &origin);
  MoveWindow(window, origin.x, origin.y, r.right - r.left, height, TRUE);
}

// The clipboard's text goes after the last character wherever the caret stands; a selection is
// not replaced.
void CCustomEdit::AppendClipboardText(HWND window) {
  if (!OpenClipboard(window)) return;
  HANDLE block = GetClipboardData(CF_TEXT);
  const auto* chars = block ? static_cast<const char*>(GlobalLock(block)) : nullptr;
  const std::string text = chars ? std::string(chars) : std::string();
  if (chars) GlobalUnlock(block);
  CloseClipboard();
  if (text.empty()) return;
  const std::wstring joined = WindowText(window) + Platform::Utf8ToWide(text);
  SetWindowTextW(window, joined.c_str());
  FitHeight(window);
}

}  // namespace DRAW_SHAPE
