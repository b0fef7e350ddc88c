#include "Platform/user/Layered.h"

#include <cstdint>

#include "Platform/user/Animation.h"
#include "Platform/user/Window.h"

namespace {

const wchar_t kAlphaProperty[] = L"Platform.LayeredAlpha";

bool IsLayered(HWND window) { return (static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)) & WS_EX_LAYERED) != 0; }

}  // namespace

BOOL SetLayeredWindowAttributes(HWND window, COLORREF, BYTE alpha, DWORD flags) {
  if (!IsWindow(window) || !IsLayered(window)) return FALSE;
  // Stored one above the value, so that a window never given one reads as opaque.
  if (flags & LWA_ALPHA) SetPropW(window, kAlphaProperty, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(alpha) + 1));
  return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND window, COLORREF* key, BYTE* alpha, DWORD* flags) {
  if (!IsWindow(window) || !IsLayered(window)) return FALSE;
  const auto stored = reinterpret_cast<uintptr_t>(GetPropW(window, kAlphaProperty));
  if (key) *key = 0;
  if (alpha) *alpha = stored ? static_cast<BYTE>(stored - 1) : 255;
  if (flags) *flags = stored ? LWA_ALPHA : 0;
  return TRUE;
}

BYTE Platform::ShownOpacity(HWND window) {
  const user::AnimationFrame frame = Platform::user::CurrentFrame(window);
  BYTE alpha = frame.alpha;  // all a window that is gone but still leaving has
  GetLayeredWindowAttributes(window, nullptr, &alpha, nullptr);
  return static_cast<BYTE>(alpha * frame.opacity + 0.5);
}
