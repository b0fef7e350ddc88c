// The screen tools as the client's other windows reach them through the core (ScreenTools.h).
#include "Platform/user/User.h"
#include "Tessel/core/ScreenTools.h"
#include "Tessel/main/ClientWiring.h"
#include "Tessel/ui/main/ScreenCanvas.h"
#include "Tessel/ui/main/ScreenRecorderBar.h"
#include "Tessel/ui/main/ScreenShot.h"
#include "Tessel/ui/main/ScreenSpyDialog.h"

namespace {

// A canvas that goes with its window, taking windows in by a message of its own, so that the
// page holding it needs only the window.
class OwnedCanvas : public CScreenCanvas {
 public:
  static constexpr UINT kMsgAttach = WM_USER + 0x301;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override {
    if (mapId == 0 && message == kMsgAttach) {
      result = AttachWindow(reinterpret_cast<HWND>(wParam)) ? 1 : 0;
      return TRUE;
    }
    return CScreenCanvas::ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
  }
  void OnFinalMessage(HWND) override { delete this; }
};

HWND Shoot(HWND frame) {
  auto* tool = new CScreenShot();
  HWND window = tool->Create(frame);
  if (!window) delete tool;  // no window took it over
  return window;
}

HWND CreateCanvas(HWND parent, const RECT& rect, UINT controlId) {
  auto* canvas = new OwnedCanvas();
  RECT at = rect;
  HWND window = canvas->Create(parent, at, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(controlId)));
  if (!window) delete canvas;
  return window;
}

bool AttachToCanvas(HWND canvas, HWND target) {
  return ::IsWindow(canvas) && SendMessageW(canvas, OwnedCanvas::kMsgAttach, reinterpret_cast<WPARAM>(target), 0) != 0;
}

HWND ShowRecorderBar() {
  auto* bar = new CScreenRecorderBar();
  if (bar->Create()) return bar->m_hWnd;
  delete bar;
  return nullptr;
}

}  // namespace

void RegisterScreenTools() {
  ScreenTools& tools = GetScreenTools();
  tools.shoot = Shoot;
  tools.pickWindow = PickWindowOnScreen;
  tools.createCanvas = CreateCanvas;
  tools.attachToCanvas = AttachToCanvas;
  tools.showRecorderBar = ShowRecorderBar;
}
