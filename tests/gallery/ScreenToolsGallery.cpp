// The screen tools: the screenshot cutter over a sample screen (a notice and a page on the
// desktop) with no selection, while selecting and selected; the bar that stops a desktop share,
// alone and at its place at the top right of the work area; the window picker, before and after a
// pick; the empty share canvas.
#include "Gallery.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/User.h"
#include <memory>

#include "Tessel/ui/main/NotifyWnd.h"
#include "Tessel/ui/main/ScreenCanvas.h"
#include "Tessel/ui/main/ScreenSpyDialog.h"
#include "Tessel/ui/main/ScreenRecorderBar.h"
#include "Tessel/ui/main/ScreenShot.h"

namespace {

void Mouse(HWND window, UINT message, int x, int y) { SendMessageW(window, message, 0, MAKELPARAM(x, y)); }

// The cutter over a screen with windows on it; `select` drives the mouse.
HWND Shot(void (*select)(HWND)) {
  HWND page = Gallery::OpenPage(L"profile.htm", 520, 420);
  if (page) {
    MoveWindow(page, 360, 200, 520, 420, FALSE);
    ShowWindow(page, SW_SHOW);
  }
  HWND notice = (new CNotifyWnd)->Create(L"The class \"Physics 2\" starts in ten minutes.", L"Class reminder", nullptr, 0);
  Gallery::Settle();
  auto* tool = new CScreenShot;
  HWND window = tool->Create(nullptr);
  if (page) DestroyWindow(page);
  if (notice) DestroyWindow(notice);
  if (!window) {
    delete tool;
    return nullptr;
  }
  if (select) select(window);
  return window;
}

void Selecting(HWND window) {
  Mouse(window, WM_LBUTTONDOWN, 340, 180);
  Mouse(window, WM_MOUSEMOVE, 700, 460);
}

void Selected(HWND window) {
  Selecting(window);
  Mouse(window, WM_MOUSEMOVE, 900, 640);
  Mouse(window, WM_LBUTTONUP, 900, 640);
}

HWND Bar() {
  auto* bar = new CScreenRecorderBar;
  if (bar->Create()) return bar->m_hWnd;
  delete bar;
  return nullptr;
}

HWND BarInPlace() {
  HWND bar = Bar();
  if (!bar) return nullptr;
  Gallery::Settle();
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  HWND area = Gallery::OpenScreenArea(RECT{work.right - 420, 0, work.right, 160}, {bar});
  DestroyWindow(bar);
  return area;
}

// The picker, shown modeless for the picture; `title` is the picked window's.
HWND Picker(const wchar_t* title) {
  static std::unique_ptr<CScreenSpyDialog> dialog;
  dialog = std::make_unique<CScreenSpyDialog>();
  HWND window = dialog->Create(nullptr);
  if (!window) return nullptr;
  if (title) SetWindowTextW(GetDlgItem(window, CScreenSpyDialog::kTitleBox), title);
  ShowWindow(window, SW_SHOW);
  return window;
}

// The canvas as a share page holds it: a child of a window on the theme, inset from its edges.
HWND EmptyCanvas() {
  static CScreenCanvas canvas;
  HWND page = Gallery::OpenPage(L"skinempty.htm", 664, 424);
  if (!page) return nullptr;
  canvas.Create(page, RECT{12, 12, 652, 412}, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  return page;
}

const bool picker = Gallery::Register({"screenspy", {
    Gallery::Shown("none", [] { return Picker(nullptr); }),
    Gallery::Shown("picked", [] { return Picker(L"Physics 2 - Slides"); }),
}});

const bool canvas = Gallery::Register({"screencanvas", {
    Gallery::Shown("empty", EmptyCanvas),
}});

const bool shots = Gallery::Register({"screenshot", {
    Gallery::Shown("none", [] { return Shot(nullptr); }),
    Gallery::Shown("selecting", [] { return Shot(Selecting); }),
    Gallery::Shown("selected", [] { return Shot(Selected); }),
}});

const bool registered = Gallery::Register({"recorderbar", {
    Gallery::Shown("bar", Bar),
    Gallery::Shown("placed", BarInPlace),
}});

}  // namespace
