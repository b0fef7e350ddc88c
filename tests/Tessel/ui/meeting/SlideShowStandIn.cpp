#include "SlideShowStandIn.h"

#include <cairo.h>

#include <new>

#include "Platform/user/User.h"
#include "Tessel/ui/meeting/ShareCtrlFactory.h"

namespace SlideCastTest {
namespace {

SlideShowStandIn* g_last = nullptr;

LRESULT CALLBACK ShowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
  if (cairo_t* cr = Platform::PaintContext()) {
    RECT client{};
    GetClientRect(window, &client);
    const uint32_t c = SlideShowStandIn::kSlideColour;
    cairo_set_source_rgb(cr, (c >> 16 & 0xff) / 255.0, (c >> 8 & 0xff) / 255.0, (c & 0xff) / 255.0);
    cairo_rectangle(cr, 0, 0, client.right, client.bottom);
    cairo_fill(cr);
  }
  return 0;
}

bool RegisterClasses() {
  static const bool registered = [] {
    WNDCLASSW page{}, container{}, show{};
    page.lpfnWndProc = container.lpfnWndProc = DefWindowProcW;
    page.lpszClassName = L"SlideStandInPage";
    container.lpszClassName = L"PPT_AX_CONTAINER";
    show.lpfnWndProc = ShowProc;
    show.lpszClassName = L"screenClass";
    return RegisterClassW(&page) && RegisterClassW(&container) && RegisterClassW(&show);
  }();
  return registered;
}

CMeetShareBaseCtrl* Make(CMeetShareContainer* owner) { return g_last = new (std::nothrow) SlideShowStandIn(owner); }

}  // namespace

LRESULT SlideShowStandIn::OnCreatePage() {
  if (!RegisterClasses()) return 0;
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
  pageWindow_ = CreateWindowExW(0, L"SlideStandInPage", L"", child, 0, 0, 320, 240, m_hWnd, nullptr, nullptr, nullptr);
  HWND container = CreateWindowExW(0, L"PPT_AX_CONTAINER", L"", child, 0, 0, 320, 240, pageWindow_, nullptr, nullptr,
                                   nullptr);
  show_ = MakeShowWindow(container, 320, 240);
  return 0;
}

HWND SlideShowStandIn::MakeShowWindow(HWND parent, int width, int height) {
  if (!RegisterClasses()) return nullptr;
  const DWORD style = (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE;
  return CreateWindowExW(0, L"screenClass", L"", style, 0, 0, width, height, parent, nullptr, nullptr, nullptr);
}

SlideShowStandIn* SlideShowStandIn::Last() { return g_last; }

SlideShowStandIn::Install::Install() {
  g_last = nullptr;
  SetShareCtrlMaker(kSlides, &Make);
}

SlideShowStandIn::Install::~Install() {
  SetShareCtrlMaker(kSlides, nullptr);
  g_last = nullptr;
}

}  // namespace SlideCastTest
