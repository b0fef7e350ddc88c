#include "Platform/htmlayout/WindowLink.h"

namespace Platform {
namespace Html {

LRESULT NotifyParent(HWND, NMHDR&) { return 0; }
UINT_PTR ControlIdOf(HWND) { return 0; }
LRESULT SendToWindow(HWND, UINT, WPARAM, LPARAM) { return 0; }
void PlaceControl(HWND, const RECT&) {}
void DestroyControlWindow(HWND) {}
void WakeForPosted(HWND) {}

}  // namespace Html
}  // namespace Platform
