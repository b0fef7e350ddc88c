// The screen tools: the bar that stops a desktop share, alone and at its place at the top right of
// the work area.
#include "Gallery.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/User.h"
#include "Tessel/ui/main/ScreenRecorderBar.h"

namespace {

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

const bool registered = Gallery::Register({"recorderbar", {
    Gallery::Shown("bar", Bar),
    Gallery::Shown("placed", BarInPlace),
}});

}  // namespace
