#include "Tessel/ui/main/TrayIconWnd.h"

#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"

TrayIconWnd::TrayIconWnd() { Create(nullptr, RECT{0, 0, 0, 0}); }

TrayIconWnd::~TrayIconWnd() {
  if (IsWindow()) DestroyWindow();
}

BOOL TrayIconWnd::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                       DWORD mapId) {
  if (mapId != 0) return FALSE;
  switch (message) {
    case WM_CREATE:
      Tessel::Instance()->RegisterFrame(window);
      result = 0;
      return TRUE;
    case WM_DESTROY:
      Tessel::Instance()->UnregisterFrame(window);
      result = 0;
      return TRUE;
    case UI::QueryFrameT<UI::UiData>::kType: {
      const auto* query = dynamic_cast<const UI::QueryFrameT<UI::UiData>*>(reinterpret_cast<SmartData::IData*>(wParam));
      const bool match = query && query->kind == kFrameKind;
      if (int* answer = reinterpret_cast<int*>(lParam)) *answer = match ? 1 : 0;
      result = match ? reinterpret_cast<LRESULT>(window) : 0;
      return TRUE;
    }
  }
  return FALSE;
}
