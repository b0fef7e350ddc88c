#include "Tessel/ui/main/ScreenRecorderBar.h"

#include <boost/make_shared.hpp>

#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/Layered.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/User.h"
#include "Platform/user/WindowShape.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/core/events/UiMeetEvents.h"

namespace {

const DWORD kAnimationMs = 500;
const DWORD kShowAnimation = AW_BLEND | AW_CENTER | AW_ACTIVATE;
const DWORD kHideAnimation = AW_HIDE | AW_CENTER;
const int kOnline = 2;

}  // namespace

bool CScreenRecorderBar::Create() {
  if (m_hWnd && ::IsWindow(m_hWnd)) return false;
  RECT area{0, 0, 0, 0};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  // Measured from the work area's width alone, as the share has always placed it.
  const LONG left = (area.right - area.left) - kRightOffset;
  const RECT rect{left, kTop, left + kWidth, kTop + kHeight};
  HWND window = CHTMLViewBase::Create(nullptr, rect, nullptr, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
  return window && ::IsWindow(window);
}

BOOL CScreenRecorderBar::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                              LRESULT& result, DWORD mapId) {
  if (mapId != 0) return FALSE;
  if (message == WM_SIZE) RoundCorners();
  if (CHTMLView<CScreenRecorderBar>::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  switch (message) {
    case WM_CREATE:
      // Registered whether or not the fade ran, so the bar always hears the client go offline.
      if (AnimateWindow(window, kAnimationMs, kShowAnimation)) {
        SetWindowLongPtrW(window, GWL_EXSTYLE, GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_LAYERED);
      }
      Tessel::Instance()->RegisterFrame(window);
      result = 0;
      return TRUE;
    case WM_DESTROY:
      AnimateWindow(window, kAnimationMs, kHideAnimation);
      Tessel::Instance()->UnregisterFrame(window);
      return FALSE;
    case WM_NCHITTEST:
      result = OnNcHitTest(lParam);
      return TRUE;
    case WM_HTMLCOMMAND: {
      const auto* record = reinterpret_cast<const HtmlCommandRecord*>(lParam);
      if (!record) return FALSE;
      const std::wstring id = record->id;
      if (!(wParam == HTMLCMD_COMMAND && id == L"CMD_STOP") && !(wParam == HTMLCMD_BUTTON_CLICK && id == L"BTN_STOP")) {
        return FALSE;
      }
      OnStop();
      result = 0;
      return TRUE;
    }
    case UI::ClientStateChangedT<UI::UiData>::kType: {
      const auto* changed =
          dynamic_cast<const UI::ClientStateChangedT<UI::UiData>*>(reinterpret_cast<SmartData::IData*>(wParam));
      if (changed && changed->state != kOnline) OnStop();
      if (lParam) *reinterpret_cast<int*>(lParam) = 0;
      return FALSE;  // the other frames hear it too
    }
  }
  return FALSE;
}

// The client area in window co-ordinates, corners cut by a 2 by 2 ellipse; the region's right and
// bottom edges lie a pixel inside the rectangle given, hence the one added.
void CScreenRecorderBar::RoundCorners() {
  RECT client{}, frame{};
  ::GetClientRect(m_hWnd, &client);
  ::GetWindowRect(m_hWnd, &frame);
  POINT topLeft{client.left, client.top}, bottomRight{client.right, client.bottom};
  ::ClientToScreen(m_hWnd, &topLeft);
  ::ClientToScreen(m_hWnd, &bottomRight);
  const int left = topLeft.x - frame.left, top = topLeft.y - frame.top;
  const int right = bottomRight.x - frame.left, bottom = bottomRight.y - frame.top;
  SetWindowRgn(m_hWnd, CreateRoundRectRgn(left, top, right + 1, bottom + 1, 2, 2), TRUE);
}

// Any point but the stop button drags the bar.
LRESULT CScreenRecorderBar::OnNcHitTest(LPARAM lParam) const {
  POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  ::ScreenToClient(m_hWnd, &point);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  if (!PtInRect(&client, point)) return HTNOWHERE;
  if (!stop_.is_valid()) return HTCAPTION;
  const RECT button = stop_.get_location(ROOT_RELATIVE | BORDER_BOX);
  return PtInRect(&button, point) ? HTCLIENT : HTCAPTION;
}

void CScreenRecorderBar::OnStop() {
  Tessel::Instance()->PostDataToSelf(boost::make_shared<UI::StopShareT<UI::UiData>>());
}

LRESULT CScreenRecorderBar::OnDocumentComplete() {
  htmlayout::dom::element root = htmlayout::dom::element::root_element(m_hWnd);
  stop_ = root.is_valid() ? root.find_first("[id='BTN_STOP']") : htmlayout::dom::element();
  return 0;
}
